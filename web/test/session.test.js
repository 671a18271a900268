// A program's session under node, with a terminal that draws at once: what the program reads of
// what is typed, and how it is stopped.
"use strict";
const test = require("node:test");
const assert = require("node:assert");

globalThis.osdemos = {
    ...require("../page/line-editor.js"),
    ...require("../page/screen.js"),
};
const { Session } = require("../page/terminal.js");

const decoder = new TextDecoder();

// A terminal that has drawn everything at once, or (later) only when told to.
function terminal({ drawLater = false } = {}) {
    const drawn = [];
    const waiting = [];
    return {
        drawn,
        write(bytes, done) {
            drawn.push(decoder.decode(bytes));
            if (drawLater) waiting.push(done);
            else done();
        },
        drawWaiting() {
            for (const done of waiting.splice(0)) done();
        },
    };
}

async function readText(session, size = 100) {
    const read = await session.read(size);
    return typeof read === "string" ? read : decoder.decode(read);
}

test("the program reads the lines typed, in pieces as large as it asks for", async () => {
    const session = new Session("pagefifo", terminal());
    session.type("3\r", () => {});
    session.type("a b c\r", () => {});
    assert.strictEqual(await readText(session), "3\n");
    assert.strictEqual(await readText(session, 4), "a b ");
    assert.strictEqual(await readText(session), "c\n");
    assert.strictEqual(decoder.decode(session.input()), "3\na b c\n");
});

test("a read waits for a line; Ctrl-D on an empty line is one end of input", async () => {
    const session = new Session("pagefifo", terminal());
    const reading = readText(session);
    session.type("x", () => {});
    session.type("\x04", () => {}); // hands "x" over without a line end
    assert.strictEqual(await reading, "x");
    const ending = readText(session);
    session.type("\x04", () => {});
    assert.strictEqual(await ending, "");
    // And the next read waits again, as on a terminal.
    const again = readText(session);
    session.type("y\r", () => {});
    assert.strictEqual(await again, "y\n");
});

// A program waiting at a prompt must not be left waiting for ever when it is stopped (Ctrl-C, or
// another program started): its read fails, and so it ends.
test(
    "stopping settles a waiting read, and later reads and writes fail",
    { timeout: 5000 },
    async () => {
        for (const stop of [
            (session) => session.stop(),
            (session) => session.type("\x03", () => session.stop()),
        ]) {
            const session = new Session("blockalloc", terminal());
            const reading = session.read(100);
            stop(session);
            assert.strictEqual(await reading, "EIO");
            assert.strictEqual(await session.read(100), "EIO");
            assert.strictEqual(session.write(1, new Uint8Array([65])), "EPIPE");
        }
    },
);

test("a program that writes ahead of the screen waits until it catches up", async () => {
    const screen = terminal({ drawLater: true });
    const session = new Session("blockalloc", screen);
    const row = new Uint8Array(1024).fill(65);
    let written = 0;
    while (session.write(1, row) !== "EAGAIN") written += 1;
    assert.ok(written >= 24 && written <= 26, `${written} KiB taken before EAGAIN`);
    let room = false;
    const waiting = session.writable().then(() => (room = true));
    await new Promise((resolve) => setImmediate(resolve));
    assert.strictEqual(room, false);
    for (let i = 0; i < 10 && !room; ++i) {
        screen.drawWaiting();
        await new Promise((resolve) => setImmediate(resolve));
    }
    await waiting;
    assert.strictEqual(session.write(1, row), 1024);
});
