// What a student waits for, in headless Chromium: the page's size, the time from loading it from
// disk to blockalloc's first prompt, the time to draw a Display of 100,000 blocks, the explorer's
// draws: 1,000 references under four policies, and the chart for frames 1 to 20, and the
// allocation explorer's first draw of 1,000 operations on 256 blocks under all five policies. Also
// takes screenshots of a short session and of the explorers, into OSDEMOS_SCREENSHOT,
// OSDEMOS_EXPLORER_SCREENSHOT and OSDEMOS_ALLOCATOR_SCREENSHOT (in the build tree; the
// web-screenshot target puts them where the README shows them, web/). A benchmark, not a test: it fails on nothing but an error.
//
//   cmake --build --preset web --target web-bench
"use strict";
const fs = require("node:fs");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const { launchChromium } = require("./chromium.js");

const pagePath = path.resolve(process.env.OSDEMOS_PAGE);
const runs = Number(process.env.RUNS || 5);

// What a person sees: the rows xterm.js has drawn. (The screen reader's copy of them follows a
// moment later, on a timer of its own, so the tests read that one and the timings this one.)
function drawn() {
    return Array.from(document.querySelectorAll(".xterm-rows > div"), (row) =>
        row.textContent.replace(/\u00a0/g, " "),
    ).join("\n");
}

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor((sorted.length - 1) / 2)];
}

// Resolves once the page has been drawn with what was done before the call.
function drawnFrame() {
    return new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
}

// An explorer opened on `hash` from another view: the time until its `policies` grids or strips
// (`drawn`, a selector) and its chart are drawn.
async function explorerDraw(page, hash, policies, drawn = "#grids .policy") {
    return page.evaluate(
        async ({ hash, policies, drawn }) => {
            const start = performance.now();
            location.hash = hash;
            while (document.querySelectorAll(drawn).length !== policies)
                await new Promise((resolve) => setTimeout(resolve, 0));
            await drawnFrame();
            return performance.now() - start;
        },
        { hash, policies, drawn },
    );
}

// The allocation explorer opened on `hash` from another view: the time until its five strips and
// charts are drawn (first), and until the table of every step's figures, made just after, is
// drawn too (whole).
async function allocatorDraw(page, hash) {
    return page.evaluate(async (hash) => {
        const start = performance.now();
        location.hash = hash;
        while (document.querySelectorAll("#strips .policy").length !== 5)
            await new Promise((resolve) => setTimeout(resolve, 0));
        await drawnFrame();
        const first = performance.now() - start;
        while (document.querySelectorAll("#a-chart-table tr").length < 2)
            await new Promise((resolve) => setTimeout(resolve, 0));
        await drawnFrame();
        return { first, whole: performance.now() - start };
    }, hash);
}

// A lackey trace of 10^6 accesses (a loop over 64 pages of code and a walk over 2,000 pages of
// data, with some locality), opened in the explorer for LRU and OPT: the time from the file
// chosen to its chart drawn.
async function traceChart(page) {
    await page.evaluate(() => {
        location.hash = "#explore?refs=1,2,3&frames=3&policies=lru,opt&seed=0";
    });
    await page.waitForSelector("#explorer:not([hidden]) #grids .policy");
    return page.evaluate(async () => {
        const lines = [];
        let data = 0;
        for (let i = 0; i < 1000000; ++i) {
            if (i % 2 === 0) {
                lines.push(`I  ${(0x400000 + ((i * 97) % 65536) * 4).toString(16)},4`);
            } else {
                data = (data + (i % 7 === 0 ? 40960 * ((i >> 3) % 50) : 64)) % (2000 * 4096);
                lines.push(` L ${(0x1ff000000 + data).toString(16)},8`);
            }
        }
        const file = new File([lines.join("\n")], "trace.txt");
        const transfer = new DataTransfer();
        transfer.items.add(file);
        const box = document.querySelector("#trace-file");
        const start = performance.now();
        box.files = transfer.files;
        box.dispatchEvent(new Event("change"));
        const status = document.querySelector("#trace-status");
        while (
            !document.querySelector("#trace-table tbody") ||
            status.textContent.includes("\u2026")
        )
            await new Promise((resolve) => setTimeout(resolve, 10));
        await drawnFrame();
        if (!status.textContent.includes("1,000,000 references"))
            throw new Error(`the trace was not read whole: ${status.textContent}`);
        return performance.now() - start;
    });
}

// The chart for frames 1 to 20: the model's faults for each frame count and policy, drawn.
async function chartDraw(page, refs) {
    return page.evaluate(async (refs) => {
        const model = await window.osdemos.loadExplorerModel();
        const svg = document.querySelector("#chart");
        const start = performance.now();
        const replay = model.explore({
            refs,
            frames: "20",
            policies: ["fifo", "lru", "opt", "clock"],
            seed: "0",
        });
        window.osdemos.drawChart(svg, {
            xs: replay.chart.frames,
            rows: replay.chart.faults,
            titles: replay.policies.map((p) => p.title),
            xName: "frames",
            yName: "faults",
        });
        await drawnFrame();
        if (replay.chart.frames.length !== 20)
            throw new Error("the chart is not for frames 1 to 20");
        return performance.now() - start;
    }, refs);
}

async function main() {
    const browser = await launchChromium();
    const firstPrompt = [];
    const display = [];
    const explorerFirst = [];
    const chart = [];
    const allocatorFirst = [];
    const allocatorWhole = [];
    const trace = [];
    for (let run = 0; run < runs; ++run) {
        const page = await browser.newPage({ viewport: { width: 1000, height: 860 } });
        await page.goto(pathToFileURL(pagePath).href);
        await page.addScriptTag({ content: drawn.toString() });
        await page.waitForFunction(() => drawn().includes("memory:"), null, { polling: "raf" });
        firstPrompt.push(await page.evaluate(() => performance.now()));

        await page.keyboard.type("100000");
        await page.keyboard.press("Enter");
        await page.waitForFunction(() => drawn().includes("4.End"), null, { polling: "raf" });
        const start = await page.evaluate(() => performance.now());
        await page.keyboard.type("3");
        await page.keyboard.press("Enter");
        await page.waitForFunction(
            () => {
                const text = drawn();
                return (
                    text.includes("99999.") &&
                    text.includes("file    start   lentgh") &&
                    text.trimEnd().endsWith("4.End")
                );
            },
            null,
            { polling: "raf", timeout: 60000 },
        );
        display.push((await page.evaluate(() => performance.now())) - start);

        // 1,000 references drawn from 50 pages, as pagesim -r 1000 -m 50 draws them.
        await page.addScriptTag({ content: drawnFrame.toString() });
        const refs = await page.evaluate(async () => {
            const model = await window.osdemos.loadExplorerModel();
            return model.generate(1000, 50, 1).references;
        });
        explorerFirst.push(
            await explorerDraw(
                page,
                `#explore?refs=${refs}&frames=4&policies=fifo,lru,opt,clock`,
                4,
            ),
        );
        chart.push(await chartDraw(page, refs));

        // 1,000 operations on 256 blocks, as blocksim -n 256 -r 1000 -s 1 draws them (adds of
        // up to 64 blocks), under every policy.
        const ops = await page.evaluate(async () => {
            const model = await window.osdemos.loadExplorerModel();
            return model.generateOperations(1000, 64, 1).operations;
        });
        const allocation = await allocatorDraw(
            page,
            `#allocate?blocks=256&ops=${encodeURIComponent(ops).replace(/%2C/g, ",")}&policies=lowest,first,next,best,worst`,
        );
        allocatorFirst.push(allocation.first);
        allocatorWhole.push(allocation.whole);
        trace.push(await traceChart(page));
        await page.close();
    }

    // The screenshot: a short blockalloc session, as a student would have it on the screen.
    const page = await browser.newPage({ viewport: { width: 1000, height: 860 } });
    await page.goto(pathToFileURL(pagePath).href);
    for (const line of ["6", "1", "A", "2", "1", "B", "3", "1", "A", "1", "3"]) {
        await page.keyboard.type(line);
        await page.keyboard.press("Enter");
    }
    await page.waitForFunction(
        () => document.querySelector(".xterm-accessibility-tree").textContent.includes("lentgh"),
        null,
        { polling: "raf" },
    );
    await page.waitForTimeout(300);
    await page.screenshot({ path: process.env.OSDEMOS_SCREENSHOT });
    await page.close();

    // The explorer as a teacher's link opens it: Belady's string, FIFO and LRU, a step in.
    const explorer = await browser.newPage({ viewport: { width: 1000, height: 860 } });
    await explorer.goto(
        `${pathToFileURL(pagePath).href}#explore?refs=1,2,3,4,1,2,5,1,2,3,4,5&frames=3&policies=fifo,lru&seed=0&step=7`,
    );
    await explorer.waitForSelector("#grids .policy");
    await explorer.click("#answers >> text=Hit");
    await explorer.waitForTimeout(300);
    await explorer
        .locator("#explorer")
        .screenshot({ path: process.env.OSDEMOS_EXPLORER_SCREENSHOT });

    // The allocation explorer as a teacher's link opens it: best fit against worst fit, with the
    // question under best fit's strip.
    await explorer.goto(
        `${pathToFileURL(pagePath).href}#allocate?blocks=16&ops=A+5,B+1,C+6,D+1,A-,C-,E+4,F+5,G+3,H+2&policies=best,worst&step=7`,
    );
    await explorer.waitForSelector("#strips .policy");
    await explorer.waitForTimeout(300);
    await explorer
        .locator("#strips")
        .screenshot({ path: process.env.OSDEMOS_ALLOCATOR_SCREENSHOT });
    await browser.close();

    const size = fs.statSync(pagePath).size;
    console.log(`osdemos.html: ${size} bytes (${(size / 1048576).toFixed(2)} MiB; budget 1.5 MiB)`);
    console.log(`medians of ${runs} runs in headless Chromium:`);
    console.log(
        `  load to blockalloc's first prompt  ${median(firstPrompt).toFixed(0)} ms (goal 1000)`,
    );
    console.log(
        `  Display of 100000 blocks drawn     ${median(display).toFixed(0)} ms (goal 2000)`,
    );
    console.log(
        `  explorer: 1000 references, 4 policies, first draw  ${median(explorerFirst).toFixed(0)} ms (goal 300)`,
    );
    console.log(
        `  explorer: chart for frames 1 to 20                 ${median(chart).toFixed(0)} ms (goal 300)`,
    );
    console.log(
        `  allocation: 1000 operations, 256 blocks, 5 policies, first draw  ${median(allocatorFirst).toFixed(0)} ms (goal 300)`,
    );
    console.log(
        `  allocation: the same with its table of 1001 steps' figures       ${median(allocatorWhole).toFixed(0)} ms`,
    );
    console.log(
        `  trace: 10^6 lackey accesses read and charted for LRU and OPT     ${median(trace).toFixed(0)} ms (goal 3000)`,
    );
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
