// A trace file in the page replacement explorer, in headless Chromium: chosen or dropped, read and
// charted by the model in a worker, its numbers against pagesim's, its progress and Stop, and
// axe-core on its view at a desktop's and a phone's width.
//
//   OSDEMOS_PAGE=build/web/osdemos.html NODE_PATH=build/web/web/npm/node_modules \
//       node --test web/test/trace.test.js        (cmake --workflow --preset web runs it)
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const path = require("node:path");
const { open, close, until, text, assertAccessibleAndFits } = require("./browser.js");

// A trace valgrind made of /bin/true, kept in the tree for the targets that cannot run valgrind.
const lackeyTrace = path.join(__dirname, "../../pagesim/transcripts/lackey.in");
const fragment = (page) => page.evaluate(() => decodeURIComponent(location.hash));
const tableRows = (page) =>
    page.$$eval("#trace-table tr", (rows) =>
        rows.map((row) => Array.from(row.cells, (cell) => cell.textContent).join("|")),
    );
// The trace's status once the work is done (no "…" in it).
const settled = (page) =>
    until(
        () => text(page, "#trace-status"),
        (said) => said !== "" && !said.includes("\u2026"),
        60000,
    );

// Drops a file of `content` named `name` on the trace's box, as a person drags one there.
async function drop(page, name, content) {
    const transfer = await page.evaluateHandle(
        ([name, content]) => {
            const transfer = new DataTransfer();
            transfer.items.add(new File([content], name, { type: "text/plain" }));
            return transfer;
        },
        [name, content],
    );
    await page.dispatchEvent("#trace", "dragover", { dataTransfer: transfer });
    await page.dispatchEvent("#trace", "drop", { dataTransfer: transfer });
}

test("a lackey trace chosen is charted as pagesim --compare gives it, and its start is in the grids", async () => {
    const page = await open("#explore?refs=1,2&frames=3&policies=fifo,lru,opt&seed=0");
    await page.setInputFiles("#trace-file", lackeyTrace);
    assert.strictEqual(
        await settled(page),
        "lackey.in: 2,494 references (a valgrind lackey trace, pages of 4096 bytes), 12 distinct pages.",
    );
    // pagesim --input=lackey -p fifo,lru,opt --compare=1-12 < pagesim/transcripts/lackey.in
    const rows = await tableRows(page);
    assert.deepStrictEqual(rows.slice(0, 6), [
        "Frames|FIFO|LRU|OPT",
        "1|1111|1111|1111",
        "2|257|180|179",
        "3|69|54|41",
        "4|40|32|25",
        "5|30|21|18",
    ]);
    assert.strictEqual(rows[12], "12|12|12|12");
    assert.ok(
        (await fragment(page)).startsWith("#explore?refs=0x401a,0x401a,0x1fff000*,0x401b,"),
        await fragment(page),
    );
    assert.strictEqual(await text(page, "#position"), "Start, 2000 references");
    // Other policies chart the trace the worker holds, without reading it again.
    await page.uncheck('#policies input[value="opt"]');
    await until(
        () => tableRows(page),
        (shown) => shown[0] === "Frames|FIFO|LRU",
    );
    // Another page size reads it again: with pages of 1 MiB the program has fewer of them.
    await page.fill("#trace-page-size", "1048576");
    await page.dispatchEvent("#trace-page-size", "change");
    assert.match(await settled(page), /pages of 1048576 bytes\), [1-9] distinct pages\.$/);
    await close(page);
});

test("a file of words dropped on the box is charted, Belady's anomaly and all", async () => {
    const page = await open("#explore?refs=1&frames=3&policies=fifo&seed=0");
    await drop(page, "belady.txt", "1 2 3 4 1 2 5 1 2 3 4 5\n");
    assert.strictEqual(await settled(page), "belady.txt: 12 references (words), 5 distinct pages.");
    assert.deepStrictEqual((await tableRows(page)).slice(3, 5), ["3|9", "4|10"]);
    await close(page);
});

test("a file that is no trace is refused with what it looks like, and nothing is charted", async () => {
    const page = await open("#explore?refs=1,2&frames=3&policies=fifo&seed=0");
    await drop(page, "belady.txt", "1 2 3 4 1 2 5 1 2 3 4 5\n");
    await settled(page);
    const opened = await fragment(page);
    const refused = [
        ["true", "\x7fELF\x02\x01\x01\x00", "true: binary (a NUL byte at byte 7), not a trace."],
        [
            "true.log",
            "==5== Lackey, an example Valgrind tool\n==5== Command: /bin/true\n",
            "true.log: a valgrind log without memory accesses: run lackey with --trace-mem=yes.",
        ],
        ["empty.txt", "", "empty.txt: no page reference."],
    ];
    for (const [name, content, said] of refused) {
        await drop(page, name, content);
        assert.strictEqual(await settled(page), said);
        assert.ok(await page.$eval("#trace-chart-body", (chart) => chart.hidden));
        assert.strictEqual(await fragment(page), opened);
    }
    await close(page);
});

test("a long trace shows its progress and can be stopped, the page staying responsive", async () => {
    const page = await open("#explore?refs=1,2,3&frames=3&policies=fifo,clock&seed=0");
    // Three million references over 20,000 pages: FIFO and Clock take a run per frame count.
    const content = await page.evaluate(() => {
        const words = [];
        for (let i = 0; i < 3000000; ++i) words.push((i * 7919) % 20000);
        return words.join(" ");
    });
    await drop(page, "long.txt", content);
    await until(
        () => text(page, "#trace-status"),
        (said) => said.includes("frame counts"),
        60000,
    );
    assert.ok(await page.$eval("#trace-progress", (bar) => !bar.hidden));
    // Stepping still answers while the worker works.
    await page.click("#forward");
    assert.strictEqual(await text(page, "#position"), "Step 1 of 2000");
    await page.click("#trace-stop");
    assert.strictEqual(
        await text(page, "#trace-status"),
        "Stopped. The chart shows the policies charted so far.",
    );
    assert.ok(await page.$eval("#trace-progress", (bar) => bar.hidden));
    assert.ok(await page.$eval("#trace-stop", (button) => button.hidden));
    await close(page);
});

test("a trace with many pages is charted on a logarithmic axis, and its view is accessible", async () => {
    for (const viewport of [
        { width: 1280, height: 900 },
        { width: 360, height: 740 },
    ]) {
        const page = await open("#explore?refs=1&frames=3&policies=lru,opt&seed=0", viewport);
        const words = [];
        for (let i = 0; i < 5000; ++i) words.push((i * 37) % 700);
        await drop(page, "wide.txt", words.join(","));
        assert.strictEqual(
            await settled(page),
            "wide.txt: 5,000 references (words), 700 distinct pages.",
        );
        assert.match(
            await page.$eval("#trace-chart", (svg) => svg.textContent),
            /frames \(logarithmic scale\)/,
        );
        const rows = await tableRows(page);
        assert.strictEqual(rows[rows.length - 1], "700|700|700");
        await assertAccessibleAndFits(page, `at ${viewport.width} px`);
        await close(page);
    }
});
