// The terminal's line editing under node: what each key does to the line, the screen and the
// program's input.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const { LineEditor } = require("../page/line-editor.js");

// Everything the editor says, in order, as [what, text].
function typed(...keys) {
    const editor = new LineEditor();
    const said = [];
    const to = {
        echo: (text) => said.push(["echo", text]),
        line: (text) => said.push(["line", text]),
        end: () => said.push(["end"]),
        interrupt: () => said.push(["interrupt"]),
    };
    for (const data of keys) editor.type(data, to);
    return said;
}

// The lines handed over, and the screen as echoed with each "\b \b" taken back.
function outcome(...keys) {
    const said = typed(...keys);
    let screen = "";
    for (const [what, text] of said) {
        if (what !== "echo") continue;
        // eslint-disable-next-line no-control-regex -- the erase that Backspace echoes
        for (const part of text.split(/(\x08 \x08)/)) {
            if (part === "\b \b") screen = Array.from(screen).slice(0, -1).join("");
            else screen += part;
        }
    }
    const lines = said.filter(([what]) => what === "line").map(([, text]) => text);
    return { lines, screen, ends: said.filter(([what]) => what === "end").length };
}

test("keys edit the line as a terminal does", () => {
    const cases = [
        { keys: ["ab\r"], lines: ["ab\n"], screen: "ab\r\n" },
        { keys: ["a", "b", "\x7f", "c\r"], lines: ["ac\n"], screen: "ac\r\n" },
        { keys: ["\x7f\x7fx\n"], lines: ["x\n"], screen: "x\r\n" }, // Backspace on nothing
        { keys: ["é😀\x7f\r"], lines: ["é\n"], screen: "é\r\n" }, // a character, not a code unit
        { keys: ["abc\x15d\r"], lines: ["d\n"], screen: "d\r\n" }, // Ctrl-U
        { keys: ["a\x1b[Ab\x1bOP\r"], lines: ["ab\n"], screen: "ab\r\n" }, // an arrow, a function key
        { keys: ["1\n2\n3"], lines: ["1\n", "2\n"], screen: "1\r\n2\r\n3" }, // a paste
        { keys: ["\x01a\tb\r"], lines: ["a\tb\n"], screen: "a\tb\r\n" }, // other controls dropped
    ];
    for (const { keys, lines, screen } of cases) {
        const got = outcome(...keys);
        assert.deepStrictEqual(got.lines, lines, JSON.stringify(keys));
        assert.strictEqual(got.screen, screen, JSON.stringify(keys));
        assert.strictEqual(got.ends, 0);
    }
});

test("Ctrl-D hands over the line so far, and on an empty line ends the input", () => {
    assert.deepStrictEqual(typed("ab\x04"), [
        ["echo", "a"],
        ["echo", "b"],
        ["line", "ab"],
    ]);
    assert.deepStrictEqual(typed("a\r\x04"), [
        ["echo", "a"],
        ["echo", "\r\n"],
        ["line", "a\n"],
        ["end"],
    ]);
});

test("Ctrl-C interrupts and drops the rest of what came with it", () => {
    assert.deepStrictEqual(typed("ab\x03cd\r"), [["echo", "a"], ["echo", "b"], ["interrupt"]]);
    // The line typed before it is gone.
    assert.deepStrictEqual(outcome("ab\x03", "c\r").lines, ["c\n"]);
});
