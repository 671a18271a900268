// The page's state in the fragment: a link opens what was shown.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const { parseFragment, formatFragment } = require("../page/fragment.js");
const { belady, explorerDefaults } = require("../page/problems.js");

test("the explorer's state survives the fragment", () => {
    const states = [
        {
            refs: "1,2,3,4,1,2,5",
            frames: "4",
            policies: ["fifo", "lru"],
            seed: "0",
            step: null,
            predict: null,
        },
        {
            refs: "7 0 1\n2",
            frames: "3",
            policies: ["opt"],
            seed: "18446744073709551615",
            step: 2,
            predict: "opt",
        },
        { refs: "a&b=c %d # é", frames: "x", policies: [], seed: "1", step: 0, predict: "a&b" },
    ];
    for (const explore of states) {
        const hash = formatFragment("explore", explore);
        assert.deepStrictEqual(
            parseFragment(hash, explorerDefaults()),
            { view: "explore", explore },
            hash,
        );
    }
    assert.strictEqual(
        formatFragment("explore", states[0]),
        "#explore?refs=1,2,3,4,1,2,5&frames=4&policies=fifo,lru&seed=0",
    );
});

test("what a fragment leaves out or gets wrong is the default", () => {
    const defaults = {
        refs: belady,
        frames: "3",
        policies: ["fifo", "lru", "opt"],
        seed: "0",
        predict: null,
    };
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
        ["#explore?refs=%E0%A4&step=-1&step=x&what=no&frames", "explore", { refs: "%E0%A4" }],
        ["#explore?step=7", "explore", { step: 7 }],
    ];
    for (const [hash, view, explore] of cases) {
        assert.deepStrictEqual(
            parseFragment(hash, explorerDefaults()),
            { view, explore: { ...defaults, step: null, ...explore } },
            hash,
        );
    }
});
