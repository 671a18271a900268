// The page's state in the fragment: a link opens what was shown.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const { parseFragment, formatFragment } = require("../page/fragment.js");
const { belady, explorerDefaults } = require("../page/replacement-problems.js");

test("the explorer's state survives the fragment", () => {
    const states = [
        {
            refs: "1,2,3,4,1,2,5",
            frames: "4",
            policies: ["fifo", "lru"],
            seed: "0",
            tick: "",
            bits: "",
            tau: "",
            step: null,
            predict: null,
        },
        {
            refs: "7 0 1\n2*",
            frames: "3",
            policies: ["opt", "aging"],
            seed: "18446744073709551615",
            tick: "2",
            bits: "16",
            tau: "",
            step: 2,
            predict: "opt",
        },
        {
            refs: "a&b=c %d # é",
            frames: "x",
            policies: [],
            seed: "1",
            tick: "",
            bits: "",
            tau: "9",
            step: 0,
            predict: "a&b",
        },
    ];
    for (const explore of states) {
        const hash = formatFragment("explore", explore);
        assert.deepStrictEqual(
            parseFragment(hash, { explore: explorerDefaults() }),
            { view: "explore", explore },
            hash,
        );
    }
    // The settings left out are those that no chosen policy reads, or left to their default.
    assert.strictEqual(
        formatFragment("explore", states[0], ["tick", "bits", "tau"]),
        "#explore?refs=1,2,3,4,1,2,5&frames=4&policies=fifo,lru&seed=0",
    );
    assert.strictEqual(
        formatFragment("explore", states[1], ["tau"]),
        "#explore?refs=7%200%201%0A2*&frames=3&policies=opt,aging&seed=18446744073709551615&tick=2&bits=16&step=2&predict=opt",
    );
});

test("what a fragment leaves out or gets wrong is the default", () => {
    const defaults = {
        refs: belady,
        frames: "3",
        policies: ["fifo", "lru", "opt"],
        seed: "0",
        tick: "",
        bits: "",
        tau: "",
        predict: null,
    };
    // Each: the fragment, its view, the settings it gives, the parts it could not read.
    const cases = [
        ["", "", {}],
        ["#pagefifo", "pagefifo", {}],
        ["#explore", "explore", {}],
        ["#explore?frames=4", "explore", { frames: "4" }],
        [
            "#explore?refs=1,2%2C3&policies=clock,,random",
            "explore",
            { refs: "1,2,3", policies: ["clock", "random"] },
        ],
        [
            "#explore?refs=%E0%A4&step=-1&step=x&what=no&frames",
            "explore",
            { refs: "%E0%A4" },
            ["step=-1", "step=x", "what=no", "frames"],
        ],
        ["#explore?step=7", "explore", { step: 7 }],
        // A bare & in the references cuts them there, and what follows is not understood.
        ["#explore?refs=1,2&3,4&&frames=4", "explore", { refs: "1,2", frames: "4" }, ["3,4"]],
    ];
    for (const [hash, view, explore, unread] of cases) {
        const expected = { view, explore: { ...defaults, step: null, ...explore } };
        if (unread) expected.unread = unread;
        assert.deepStrictEqual(
            parseFragment(hash, { explore: explorerDefaults() }),
            expected,
            hash,
        );
    }
});

test("the allocation explorer's state survives the fragment, and a link typed by hand works", () => {
    const defaults = {
        blocks: "16",
        ops: "",
        policies: ["first"],
        step: null,
        predict: null,
        blocksShown: null,
    };
    const states = [
        {
            blocks: "16",
            ops: "A+3,B+2,A-,C+4",
            policies: ["first", "best"],
            step: 3,
            predict: null,
            blocksShown: null,
        },
        // Names that are markup, a fragment's own signs, a plus and a percent.
        {
            blocks: "8",
            ops: "&+1 #+2,=+1 ++3 %- <-",
            policies: ["worst"],
            step: null,
            predict: "worst",
            blocksShown: null,
        },
    ];
    for (const allocate of states) {
        const hash = formatFragment("allocate", allocate);
        assert.deepStrictEqual(
            parseFragment(hash, { allocate: defaults }),
            { view: "allocate", allocate },
            hash,
        );
    }
    const typed = "#allocate?blocks=16&ops=A+3,B+2,A-,C+4&policies=first,best&step=3";
    assert.strictEqual(
        formatFragment("allocate", parseFragment(typed, { allocate: defaults }).allocate),
        typed,
    );
    assert.strictEqual(
        formatFragment("allocate", states[1]),
        "#allocate?blocks=8&ops=%26+1%20%23+2,%3D+1%20++3%20%25-%20%3C-&policies=worst&predict=worst",
    );
    // The page replacement explorer's settings do not leak into the allocation explorer's, and
    // are not understood there.
    assert.deepStrictEqual(
        parseFragment("#allocate?refs=1,2&frames=4&blocks=9", {
            explore: explorerDefaults(),
            allocate: defaults,
        }),
        {
            view: "allocate",
            explore: explorerDefaults(),
            allocate: { ...defaults, blocks: "9" },
            unread: ["refs=1,2", "frames=4"],
        },
    );
});
