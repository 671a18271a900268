// The explorer and the page around it as a person uses them, in headless Chromium: osdemos.html
// opened from disk with a fragment, the controls used by mouse and keyboard, the numbers read as
// they are shown, and every view checked by axe-core and at a phone's width.
//
//   OSDEMOS_PAGE=build/web/osdemos.html NODE_PATH=build/web/web/npm/node_modules \
//       node --test web/test/explorer.test.js        (cmake --workflow --preset web runs it)
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const {
    pageUrl,
    open,
    close,
    screen,
    until,
    answer,
    text,
    assertAccessibleAndFits,
} = require("./browser.js");

const belady = "1,2,3,4,1,2,5,1,2,3,4,5";
const textbook = "7,0,1,2,0,3,0,4,2,3,0,3,2,1,2,0,1,7,0,1";

// A table's rows, each as its cells' texts joined by "|".
const rowsOf = (page, table) =>
    page.$$eval(`${table} tr`, (rows) =>
        rows.map((row) => Array.from(row.children, (cell) => cell.textContent).join("|")),
    );
// Whether each column of the first grid's first frame is shown: "visible" or "hidden".
const visibility = (page) =>
    page.$eval("#grids .grid", (grid) =>
        Array.from(
            grid.querySelectorAll("tbody tr:first-child td"),
            (cell) => getComputedStyle(cell).visibility,
        ),
    );
const totals = (page) =>
    page.$$eval("#grids .totals", (lines) => lines.map((line) => line.textContent));
const fragment = (page) => page.evaluate(() => decodeURIComponent(location.hash));

test("the textbook figures, from links", async () => {
    const cases = [
        [`refs=${belady}&frames=3&policies=fifo`, ["FIFO: 9 faults, 3 hits, hit ratio 25.00%"]],
        [`refs=${belady}&frames=4&policies=fifo`, ["FIFO: 10 faults, 2 hits, hit ratio 16.67%"]],
        [
            `refs=${textbook}&frames=3&policies=fifo,lru,opt`,
            [
                "FIFO: 15 faults, 5 hits, hit ratio 25.00%",
                "LRU: 12 faults, 8 hits, hit ratio 40.00%",
                "OPT: 9 faults, 11 hits, hit ratio 55.00%",
            ],
        ],
        // Clock: a use bit per frame, the hand clearing them as it passes.
        [`refs=${belady}&frames=3&policies=clock`, ["Clock: 9 faults, 3 hits, hit ratio 25.00%"]],
        [`refs=${belady}&frames=4&policies=clock`, ["Clock: 10 faults, 2 hits, hit ratio 16.67%"]],
    ];
    const page = await open("#explore");
    for (const [query, expected] of cases) {
        await page.goto(`${pageUrl}#explore?${query}`);
        await page.waitForSelector("#grids .policy");
        assert.deepStrictEqual(await totals(page), expected, query);
    }
    await close(page);
});

test("a grid shows each frame, each fault and hit by a symbol, and each victim", async () => {
    const page = await open(`#explore?refs=${belady}&frames=3&policies=fifo`);
    assert.deepStrictEqual(await rowsOf(page, "#grids .grid"), [
        "Step|1|2|3|4|5|6|7|8|9|10|11|12",
        "Page|1|2|3|4|1|2|5|1|2|3|4|5",
        "Frame 1|1|1|1|4|4|4|5|5|5|5|5|5",
        "Frame 2||2|2|2|1|1|1|1|1|3|3|3",
        "Frame 3|||3|3|3|2|2|2|2|2|4|4",
        "Result|✗fault|✗fault|✗fault|✗fault|✗fault|✗fault|✗fault|✓hit|✓hit|✗fault|✗fault|✓hit",
        "Victim||||1|2|3|4|||1|2|",
    ]);
    // The page that came in at each fault is marked by more than colour: a frame around it.
    const marked = await page.$$eval("#grids td.in", (cells) => cells.length);
    assert.strictEqual(marked, 9);
    await close(page);
});

test("Clock's grid gives the use bits and the hand, and predicting it says why", async () => {
    const page = await open("#explore?refs=1,2,3,2,4&frames=2&policies=clock&step=4");
    assert.deepStrictEqual(await rowsOf(page, "#grids .grid tbody"), [
        "Frame 1|1, R=1|1, R=1|3, R=1|3, R=1|3, R=0",
        "Frame 2||2, R=1|2, R=0|2, R=1|4, R=1",
        "Hand|1|1|2|2|1",
        "Result|✗fault|✗fault|✗fault|✓hit|✗fault",
        "Victim|||1||2",
    ]);
    await page.click("#answers >> text=Fault: 3 goes");
    assert.strictEqual(
        await text(page, "#verdict"),
        "Not quite: 4 is in no frame, and every frame is taken: Clock replaces 2 in frame 2, because the hand, starting at frame 2, clears each use bit that is set as it passes and stops at 2, whose bit is clear.",
    );
    await close(page);
});

test("Frames changes the numbers and the fragment", async () => {
    const page = await open(`#explore?refs=${belady}&frames=3&policies=fifo,lru`);
    await page.fill("#frames", "4");
    await page.waitForFunction(() =>
        document.querySelector("#grids .totals").textContent.includes("10 faults"),
    );
    assert.deepStrictEqual(await totals(page), [
        "FIFO: 10 faults, 2 hits, hit ratio 16.67%",
        "LRU: 8 faults, 4 hits, hit ratio 33.33%",
    ]);
    assert.strictEqual(
        await fragment(page),
        `#explore?refs=${belady}&frames=4&policies=fifo,lru&seed=0`,
    );
    assert.strictEqual(
        await page.$$eval("#grids .policy:first-child tbody tr", (r) => r.length),
        6,
    );

    // A policy added, and what cannot be drawn said in words.
    await page.check('#policies input[value="opt"]');
    await page.waitForFunction(() => document.querySelectorAll("#grids .policy").length === 3);
    assert.match(await fragment(page), /policies=fifo,lru,opt&/);
    await page.fill("#frames", "40");
    assert.strictEqual(await text(page, "#problem-error"), "Frames: a whole number from 1 to 32.");
    assert.ok(await page.isHidden("#grids"));
    await page.fill("#frames", "3");
    assert.strictEqual(await text(page, "#problem-error"), "");

    // References typed, a preset, and references generated from a seed as pagesim draws them.
    await page.fill("#refs", "a b a c");
    await page.waitForFunction(() => location.hash.includes("refs=a%20b%20a%20c"));
    assert.strictEqual((await totals(page))[0], "FIFO: 3 faults, 1 hit, hit ratio 25.00%");
    await page.click("#problem details summary");
    await page.click("text=The textbook string");
    await page.waitForFunction(() => location.hash.includes("refs=7,0,1,2"));
    // A count that cannot be drawn is said, until the problem changes.
    await page.fill("#count", "0");
    await page.click("#generate");
    assert.strictEqual(await text(page, "#problem-error"), "Count: a whole number from 1 to 2000.");
    await page.fill("#count", "12");
    await page.fill("#seed", "7");
    await page.click("#generate");
    await page.waitForFunction(() => location.hash.includes("seed=7"));
    assert.strictEqual(await page.inputValue("#refs"), "7,4,6,3,4,5,8,2,5,5,3,6");
    assert.strictEqual(await text(page, "#problem-error"), "");
    await close(page);
});

test("stepping by keyboard reveals a column at a time and says what happened", async () => {
    const page = await open(`#explore?refs=${belady}&frames=3&policies=fifo,lru`);
    // In a grid the arrows scroll it; they step on the stepper.
    await page.focus("#grids .grid-scroll");
    await page.keyboard.press("Home");
    assert.strictEqual(await text(page, "#position"), "Step 12 of 12");
    await page.focus("#back");
    await page.keyboard.press("Home");
    assert.strictEqual(await text(page, "#position"), "Start, 12 references");
    assert.match(await fragment(page), /&step=0$/);
    for (let i = 0; i < 4; ++i) await page.keyboard.press("ArrowRight");
    assert.strictEqual(await text(page, "#position"), "Step 4 of 12");
    assert.strictEqual(
        await text(page, "#step-said"),
        "Step 4 of 12, page 4. FIFO: fault, 1 replaced in frame 1. LRU: fault, 1 replaced in frame 1.",
    );
    // Columns 1 to 4 are shown, the rest hidden, the pages of the references always shown.
    const shown = await visibility(page);
    assert.deepStrictEqual(shown.slice(0, 5), [
        "visible",
        "visible",
        "visible",
        "visible",
        "hidden",
    ]);
    assert.match(await text(page, "#grids .totals"), /after step 4: 4 faults, 0 hits$/);
    await page.keyboard.press("ArrowLeft");
    assert.strictEqual(await text(page, "#position"), "Step 3 of 12");
    assert.match(await fragment(page), /&step=3$/);
    await page.keyboard.press("End");
    assert.strictEqual(await text(page, "#position"), "Step 12 of 12");
    assert.doesNotMatch(await fragment(page), /step/);
    // End disabled the buttons that go on; the focus stays on the stepper, and so do the keys.
    await page.keyboard.press("ArrowLeft");
    assert.strictEqual(await text(page, "#position"), "Step 11 of 12");
    await page.keyboard.press("End");
    // The buttons do the same.
    await page.click("#to-start");
    await page.click("#forward");
    assert.strictEqual(await text(page, "#position"), "Step 1 of 12");
    // A link with a step opens at that step.
    await page.goto(`${pageUrl}#explore?refs=${belady}&frames=3&policies=fifo&step=6`);
    await page.waitForSelector("#grids .policy");
    assert.strictEqual(await text(page, "#position"), "Step 6 of 12");
    await close(page);
});

// The keys step from any focus in the explorer, across the grids' windows, except in a control
// that uses them itself.
test("the stepping keys work anywhere in the explorer but in the controls that use them", async () => {
    const refs = Array.from({ length: 120 }, (_, i) => i % 9).join(",");
    const page = await open(`#explore?refs=${refs}&frames=3&policies=fifo,lru&step=0`);
    const position = () => text(page, "#position");
    await page.click("#problem details summary");
    await page.focus("#generate");
    for (let i = 0; i < 60; ++i) await page.keyboard.press("ArrowRight");
    assert.strictEqual(await position(), "Step 60 of 120");
    assert.strictEqual(await page.evaluate(() => document.activeElement.id), "generate");
    // From an answer: the answers are made anew and the focus stays among them.
    await page.focus("#answers button");
    await page.keyboard.press("ArrowRight");
    assert.strictEqual(await position(), "Step 61 of 120");
    const answering = () =>
        page.evaluate(() => document.activeElement.closest("#answers") !== null);
    assert.ok(await answering());
    // An answer that moves the grids on to their next window keeps the focus among the answers.
    await page.keyboard.press("End");
    await page.focus("#back");
    for (let i = 0; i < 20; ++i) await page.keyboard.press("ArrowLeft");
    assert.strictEqual(await position(), "Step 100 of 120");
    await page.focus("#answers button");
    await page.keyboard.press("Enter");
    assert.strictEqual(await position(), "Step 101 of 120");
    assert.ok(await answering());
    await page.focus('#policies input[value="lru"]');
    await page.keyboard.press("End");
    assert.strictEqual(await position(), "Step 120 of 120");
    // A box being typed in, a list and a grid that scrolls keep their keys.
    for (const control of ["#refs", "#frames", "#predict-policy", "#grids .grid-scroll"]) {
        await page.focus(control);
        await page.keyboard.press("Home");
        assert.strictEqual(await position(), "Step 120 of 120", control);
    }
    await close(page);
});

// A student stepping or predicting sees the figures so far; the totals and the chart, which tell
// what comes next, wait for the last step or for the student to ask.
test("what comes after the step shown is hidden until the end or until asked for", async () => {
    const page = await open(`#explore?refs=${belady}&frames=3&policies=fifo,lru`);
    const chartShown = () => page.isVisible("#chart-table");
    assert.deepStrictEqual(await totals(page), [
        "FIFO: 9 faults, 3 hits, hit ratio 25.00%",
        "LRU: 10 faults, 2 hits, hit ratio 16.67%",
    ]);
    assert.ok(await chartShown());
    await page.focus("#back");
    await page.keyboard.press("ArrowLeft");
    assert.deepStrictEqual(await totals(page), [
        "FIFO, after step 11: 9 faults, 2 hits",
        "LRU, after step 11: 9 faults, 2 hits",
    ]);
    assert.ok(!(await chartShown()));
    const said = await page.$eval("#explorer", (explorer) => explorer.innerText);
    assert.doesNotMatch(said, /hit ratio|Belady's anomaly/);
    await page.click("#reveal");
    assert.strictEqual(
        (await totals(page))[0],
        "FIFO: 9 faults, 3 hits, hit ratio 25.00%; after step 11: 9 faults, 2 hits",
    );
    assert.ok(await chartShown());
    // Another problem is a new question: hidden again until its end.
    await page.fill("#frames", "4");
    await page.waitForFunction(() =>
        document.querySelector("#grids .totals").textContent.includes("after"),
    );
    assert.ok(!(await chartShown()));
    await page.click("#to-end");
    assert.strictEqual((await totals(page))[0], "FIFO: 10 faults, 2 hits, hit ratio 16.67%");
    assert.ok(await chartShown());
    await close(page);
});

test("the question sits right below the grid it asks about", async () => {
    const page = await open(
        `#explore?refs=${textbook}&frames=3&policies=fifo,lru,opt,clock,random&step=2`,
    );
    const below = () =>
        page.$eval("#predict", (box) => ({
            grid: box.previousElementSibling.querySelector("h3").textContent,
            gap:
                box.getBoundingClientRect().top -
                box.previousElementSibling.getBoundingClientRect().bottom,
        }));
    assert.deepStrictEqual((await below()).grid, "FIFO");
    await page.focus("#predict-policy");
    await page.selectOption("#predict-policy", "clock");
    const { grid, gap } = await below();
    assert.deepStrictEqual(grid, "Clock");
    assert.ok(gap >= 0 && gap < 40, `the question is ${gap} px below its grid`);
    // Still there, and still focused, once the grids move on to their next window.
    assert.strictEqual(await page.evaluate(() => document.activeElement.id), "predict-policy");
    await page.click("#answers button");
    assert.strictEqual((await below()).grid, "Clock");
    await close(page);
});

// The address holds the problem shown, so that a reload brings it back: references too long for
// it are refused, and the page says why.
test("references too long for the address are refused and said so", async () => {
    const page = await open(`#explore?refs=${belady}&frames=3&policies=fifo`);
    const before = await fragment(page);
    await page.fill("#refs", "12 ".repeat(40000));
    await page.waitForFunction(() => document.querySelector("#problem-error").textContent !== "");
    assert.strictEqual(
        await text(page, "#problem-error"),
        "These references were not taken: the page's address would be 200,044 characters long, and it keeps 100,000 at most.",
    );
    assert.strictEqual(await fragment(page), before);
    assert.strictEqual(await page.inputValue("#refs"), belady);
    assert.deepStrictEqual(await totals(page), ["FIFO: 9 faults, 3 hits, hit ratio 25.00%"]);
    await page.reload();
    await page.waitForSelector("#grids .policy");
    assert.strictEqual(await page.inputValue("#refs"), belady);
    await close(page);
});

test("a long string is drawn fifty references at a time, around the step", async () => {
    const refs = Array.from({ length: 250 }, (_, i) => i % 7).join(",");
    const page = await open(`#explore?refs=${refs}&frames=3&policies=fifo,lru`);
    const columns = () =>
        page.$$eval("#grids .policy:first-child thead th[scope=col]", (th) =>
            th.map((c) => c.textContent),
        );
    assert.strictEqual(
        await text(page, "#window"),
        "The grids show references 201 to 250 of 250; stepping moves them on.",
    );
    assert.deepStrictEqual((await columns()).slice(0, 2), ["201", "202"]);
    await page.goto(`${pageUrl}#explore?refs=${refs}&frames=3&policies=fifo,lru&step=201`);
    await page.waitForSelector("#grids .policy");
    await page.focus("#to-end");
    await page.keyboard.press("ArrowLeft");
    assert.strictEqual(
        await text(page, "#window"),
        "The grids show references 151 to 200 of 250; stepping moves them on.",
    );
    const shown = await visibility(page);
    assert.deepStrictEqual([shown.length, shown[49], shown.indexOf("hidden")], [50, "visible", -1]);
    // The grids are scrolled to show the step's column.
    await page.goto(`${pageUrl}#explore?refs=${refs}&frames=3&policies=fifo,lru&step=180`);
    await page.waitForSelector("#grids .policy");
    const inView = await page.$$eval("#grids .grid-scroll", (scrollers) =>
        scrollers.map((scroller) => {
            const cell = Array.from(scroller.querySelectorAll("thead th")).find(
                (th) => th.textContent === "180",
            );
            const left = cell.offsetLeft - scroller.scrollLeft;
            return left >= 0 && left + cell.offsetWidth <= scroller.clientWidth;
        }),
    );
    assert.deepStrictEqual(inView, [true, true]);
    await page.focus("#to-end");
    await page.keyboard.press("Home");
    assert.deepStrictEqual((await columns()).length, 50);
    assert.strictEqual(
        await text(page, "#window"),
        "The grids show references 1 to 50 of 250; stepping moves them on.",
    );
    await close(page);
});

test("predict, then check: right or wrong, why, and the score", async () => {
    const page = await open(`#explore?refs=${belady}&frames=3&policies=fifo,lru&step=3`);
    assert.strictEqual(
        await text(page, "#question"),
        "Step 4: page 4 comes next. What does FIFO do?",
    );
    const answers = await page.$$eval("#answers button", (buttons) =>
        buttons.map((b) => b.textContent),
    );
    assert.deepStrictEqual(answers, ["Hit", "Fault: 1 goes", "Fault: 2 goes", "Fault: 3 goes"]);
    await page.click("text=Fault: 1 goes");
    assert.strictEqual(
        await text(page, "#verdict"),
        "Right: 4 is in no frame, and every frame is taken: FIFO replaces 1 in frame 1, because 1 has been in memory longest (loaded at step 1).",
    );
    assert.strictEqual(await text(page, "#score"), "Score: 1 right of 1.");
    assert.strictEqual(await text(page, "#position"), "Step 4 of 12");

    // By keyboard: the answers are made anew, and the focus stays among them.
    assert.strictEqual(await page.evaluate(() => document.activeElement.textContent), "Hit");
    await page.selectOption("#predict-policy", "lru");
    assert.strictEqual(
        await text(page, "#question"),
        "Step 5: page 1 comes next. What does LRU do?",
    );
    await page.click("#answers >> text=Hit");
    assert.strictEqual(
        await text(page, "#verdict"),
        "Not quite: 1 is in no frame, and every frame is taken: LRU replaces 2 in frame 2, because 2 was used least recently (last at step 2).",
    );
    assert.strictEqual(await text(page, "#score"), "Score: 1 right of 2.");

    // At the start the frames are free; a new problem starts a new score.
    await page.click("#to-start");
    const first = await page.$$eval("#answers button", (buttons) =>
        buttons.map((b) => b.textContent),
    );
    assert.deepStrictEqual(first, ["Hit", "Fault: into a free frame"]);
    await page.click("text=Fault: into a free frame");
    assert.match(await text(page, "#verdict"), /^Right: 1 is in no frame, and frame 1 is free/);
    // The policy asked about is in the link, and a link brings it back.
    assert.match(await fragment(page), /&step=1&predict=lru$/);
    await page.goto(
        `${pageUrl}#explore?refs=${belady}&frames=3&policies=fifo,lru&step=0&predict=lru`,
    );
    await page.waitForSelector("#grids .policy");
    assert.strictEqual(await page.inputValue("#predict-policy"), "lru");
    assert.strictEqual(
        await text(page, "#question"),
        "Step 1: page 1 comes next. What does LRU do?",
    );
    await page.click("text=Fault: into a free frame");
    // A new problem starts a new score, and the last verdict goes with the old one; other frames
    // keep the step shown.
    await page.fill("#frames", "4");
    await page.waitForFunction(
        () => document.querySelector("#score").textContent === "Score: 0 right of 0.",
    );
    assert.strictEqual(await text(page, "#verdict"), "");
    assert.strictEqual(await text(page, "#position"), "Step 1 of 12");
    await close(page);
});

test("the chart and its table give the model's faults for each frame count", async () => {
    const page = await open(`#explore?refs=${belady}&frames=3&policies=fifo,opt`);
    assert.deepStrictEqual(await rowsOf(page, "#chart-table"), [
        "Frames|FIFO|OPT",
        "1|12|12",
        "2|12|9",
        "3|9|7",
        "4|10 ↑|6",
        "5|5|5",
        "6|5|5",
        "7|5|5",
    ]);
    assert.strictEqual(
        await text(page, "#anomalies"),
        "FIFO faults more with 4 frames (10) than with 3 (9): Belady's anomaly.",
    );
    // The chart draws the same numbers: a marker for each, higher for more faults.
    const points = await page.$$eval("#chart .series", (series) =>
        series.map((line) =>
            Array.from(line.querySelectorAll("title"), (title) => ({
                said: title.textContent,
                y: title.parentElement.getBBox().y,
            })),
        ),
    );
    assert.deepStrictEqual(
        points[0].map((point) => point.said),
        [12, 12, 9, 10, 5, 5, 5].map((faults, k) => `FIFO, frames ${k + 1}: faults ${faults}`),
    );
    assert.ok(points[0][3].y < points[0][2].y, "4 frames is drawn above 3");
    assert.ok(points[1][3].y > points[1][2].y, "OPT falls from 3 to 4 frames");
    await close(page);
});

test("pagefifo's references open in the explorer", async () => {
    const page = await open("#pagefifo");
    await answer(page, "please enter your number of input :", "7");
    await answer(page, "Enter the values for the page :", "a b c a d b e");
    await page.waitForSelector("#to-explorer:not([hidden])");
    await page.click("#to-explorer");
    await page.waitForSelector("#explorer:not([hidden]) #grids .policy");
    assert.strictEqual(
        await fragment(page),
        "#explore?refs=a,b,c,a,d,b,e&frames=3&policies=fifo&seed=0",
    );
    assert.deepStrictEqual(await totals(page), ["FIFO: 5 faults, 2 hits, hit ratio 28.57%"]);
    // The rows pagefifo printed are the grid's faults: 1, 2, 3, 5 and 7.
    const results = await page.$$eval("#grids .result td", (cells) =>
        cells.map((cell) => cell.className),
    );
    assert.deepStrictEqual(results, ["fault", "fault", "fault", "hit", "fault", "hit", "fault"]);
    // Back to the terminal: the session is as it was left.
    await page.click("#choose-pagefifo");
    assert.strictEqual(await text(page, "#status"), "pagefifo ended.");
    await close(page);
});

// A page name with a right-to-left override turns around only itself: wherever it is shown, in
// the grid, the narration, the question, the answers and the verdict, it is isolated: in a <bdi>
// where the page shows it, between a first strong isolate and its pop where the model's words do.
test("names that turn text around are isolated from the words around them", async () => {
    const page = await open(
        "#explore?refs=a%20b%20%E2%80%AEabc%20d%20a&frames=2&policies=fifo&step=3",
    );
    await page.click("#answers >> text=Hit");
    const loose = await page.evaluate(() => {
        const found = [];
        const walker = document.createTreeWalker(
            document.querySelector("#explorer"),
            NodeFilter.SHOW_TEXT,
        );
        for (let node = walker.nextNode(); node; node = walker.nextNode()) {
            if (node.parentElement.closest("bdi, textarea")) continue;
            const outside = node.textContent.replace(/\u2068[^\u2068\u2069]*\u2069/g, "");
            if (outside.includes("\u202e"))
                found.push(node.parentElement.id || node.parentElement.tagName);
        }
        return found;
    });
    assert.deepStrictEqual(loose, []);
    assert.match(await text(page, "#verdict"), /^Not quite: d is in no frame/);
    assert.match(await page.$eval("#step-said", (said) => said.textContent), /page \u2068d\u2069/);
    await close(page);
});

// On a phone the grids scroll under their row headers, which stay: nothing of the cells beneath may
// show beside a header. The strip of 2 px inside each header's right edge is looked at as drawn,
// at scroll positions that put digits and framed cells under it.
test("cells scrolled under the row headers do not show through", async () => {
    const page = await open(`#explore?refs=${textbook}&frames=3&policies=fifo`, {
        width: 360,
        height: 740,
    });
    const darkPixels = async (scroll) => {
        const strip = await page.$eval(
            "#grids .grid-scroll",
            (scroller, left) => {
                scroller.scrollIntoView({ block: "center" });
                scroller.scrollLeft = left;
                const header = scroller.querySelector("tbody th").getBoundingClientRect();
                const body = scroller.querySelector("tbody").getBoundingClientRect();
                return { x: header.right - 2, y: body.top, width: 2, height: body.height };
            },
            scroll,
        );
        const shot = (await page.screenshot({ clip: strip })).toString("base64");
        return page.evaluate(async (png) => {
            const image = new Image();
            image.src = `data:image/png;base64,${png}`;
            await image.decode();
            const canvas = document.createElement("canvas");
            Object.assign(canvas, { width: image.width, height: image.height });
            const context = canvas.getContext("2d");
            context.drawImage(image, 0, 0);
            const { data } = context.getImageData(0, 0, image.width, image.height);
            let dark = 0;
            for (let i = 0; i < data.length; i += 4) if (data[i] < 150 || data[i + 2] < 150) ++dark;
            return dark;
        }, shot);
    };
    for (const scroll of [3, 21, 39, 60])
        assert.strictEqual(await darkPixels(scroll), 0, `scrolled by ${scroll} px`);
    await close(page);
});

// Chosen from the page's start, an explorer shows its picture first: at 1280 x 800 the first rows
// of its first grid or strip are on the first screen, on a phone within the second.
test("an explorer shows its picture first", async () => {
    for (const [viewport, screens] of [
        [{ width: 1280, height: 800 }, 1],
        [{ width: 360, height: 740 }, 2],
    ]) {
        for (const [choice, row] of [
            ["#choose-explore", "#grids .policy tbody tr:nth-child(2)"],
            ["#choose-allocate", "#strips .policy tbody tr:nth-child(2)"],
        ]) {
            const page = await open("", viewport);
            await page.click(choice);
            await page.waitForSelector(row);
            const bottom = await page.$eval(row, (tr) => tr.getBoundingClientRect().bottom);
            assert.ok(
                bottom <= screens * viewport.height,
                `${choice} at ${viewport.width} px: its first rows end at ${bottom} px`,
            );
            await close(page);
        }
    }
});

// The policies of R and M: their settings shown where a chosen policy reads them and carried in
// the link; the grid shows R, M, counters, the hand and the ages, a write and a dirty page by "*",
// a page written back by a mark; predicting says why in the model's words.
test("the policies of R and M: settings, what decides, write-backs, and why", async () => {
    const refs = "1,2*,3,1,4*,2,5,1*,2,3,4,5*";
    const page = await open(`#explore?refs=${refs}&frames=3&policies=nru&tick=2&step=4`);
    assert.ok(await page.isVisible("#tick"));
    assert.ok(await page.isHidden("#tau"));
    assert.ok(await page.isHidden("#bits"));
    assert.strictEqual(await page.inputValue("#tick"), "2");
    const rows = await rowsOf(page, "#grids .grid");
    assert.deepStrictEqual(rows.slice(1, 5), [
        "Page|1|2*, written|3|1|4*, written|2|5|1*, written|2|3|4|5*, written",
        "Frame 1|1, R=1 M=0|1, R=0 M=0|1, R=0 M=0|1, R=0 M=0|4*, dirty, R=1 M=1|4*, dirty, R=0 M=1|4*, dirty, R=0 M=1|4*, dirty, R=0 M=1|4*, dirty, R=0 M=1|3, R=0 M=0|3, R=0 M=0|5*, dirty, R=0 M=1",
        "Frame 2||2*, dirty, R=0 M=1|2*, dirty, R=0 M=1|2*, dirty, R=0 M=1|2*, dirty, R=0 M=1|2*, dirty, R=0 M=1|2*, dirty, R=0 M=1|1*, dirty, R=0 M=1|1*, dirty, R=0 M=1|1*, dirty, R=0 M=1|1*, dirty, R=0 M=1|1*, dirty, R=0 M=1",
        "Frame 3|||3, R=1 M=0|3, R=0 M=0|3, R=0 M=0|3, R=0 M=0|5, R=1 M=0|5, R=0 M=0|2, R=1 M=0|2, R=0 M=0|4, R=1 M=0|4, R=0 M=0",
    ]);
    const victims = await page.$$eval("#grids .victim td", (cells) =>
        cells.map((cell) => cell.textContent),
    );
    assert.deepStrictEqual(victims.slice(4, 8), ["1", "", "3", "2 \u21e9, written back"]);
    await page.click("#answers >> text=Fault: 1 goes");
    assert.strictEqual(
        await text(page, "#verdict"),
        "Right: 4 is in no frame, and every frame is taken: NRU replaces 1 in frame 1, because 1 is in class 0, the lowest class held: not referenced since the last tick, and clean; of the 2 pages in that class it was loaded earliest (at step 1).",
    );
    // Another policy that reads tau shows its box; the link carries what is read.
    await page.check('#policies input[value="wsclock"]');
    await page.waitForFunction(() => document.querySelectorAll("#grids .policy").length === 2);
    assert.ok(await page.isVisible("#tau"));
    await page.fill("#tau", "3");
    await page.waitForFunction(() => location.hash.includes("tau=3"));
    assert.match(await fragment(page), /&policies=nru,wsclock&seed=0&tick=2&tau=3/);
    assert.deepStrictEqual(
        await page.$$eval("#grids .policy", (sections) =>
            Array.from(sections[1].querySelectorAll(".hand td"), (cell) => cell.textContent).slice(
                0,
                6,
            ),
        ),
        ["1", "1", "1", "1", "2", "2"],
    );
    // A setting out of range is said in the model's words.
    await page.fill("#tick", "0");
    await page.waitForFunction(() => document.querySelector("#problem-error").textContent !== "");
    assert.strictEqual(
        await text(page, "#problem-error"),
        "Tick: a whole number from 1 to 1,000,000.".replace("1,000,000", "1000000"),
    );
    await close(page);
});

// axe-core on every view, at a desktop's and a phone's width: no serious or critical finding, and
// nothing wider than the screen.
test("every view is accessible and fits a phone", async () => {
    const views = [
        "#blockalloc",
        "#pagefifo",
        "#arraydel",
        `#explore?refs=${textbook}&frames=4&policies=fifo,lru,opt,clock,random`,
        "#explore?refs=1,2*,3,1,4*,2,5&frames=3&policies=eclock,aging,ws,wsclock&tick=2",
    ];
    for (const viewport of [
        { width: 1280, height: 900 },
        { width: 360, height: 740 },
    ]) {
        for (const view of views) {
            const page = await open(view, viewport);
            // A program's view is ready once its first prompt is on the screen.
            if (!view.startsWith("#explore"))
                await until(
                    () => screen(page),
                    (shown) => shown.length > 0,
                );
            const what = `${view} at ${viewport.width} px`;
            await assertAccessibleAndFits(page, what);
            if (view.startsWith("#explore")) {
                // The chart is scaled to its box; its words must stay readable on a phone too.
                const smallest = await page.$$eval("#chart text", (texts) =>
                    Math.min(...texts.map((t) => t.getBoundingClientRect().height)),
                );
                assert.ok(smallest >= 10, `${what}: the chart's words are ${smallest} px high`);
            }
            await close(page);
        }
    }
});
