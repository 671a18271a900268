// The allocation explorer as a person uses it, in headless Chromium: osdemos.html opened from disk
// with a fragment, the controls used by mouse and keyboard, the strips and figures read as they are
// shown, and every view checked by axe-core and at a phone's width.
//
//   OSDEMOS_PAGE=build/web/osdemos.html NODE_PATH=build/web/web/npm/node_modules \
//       node --test web/test/allocator.test.js        (cmake --workflow --preset web runs it)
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

// Two holes of 4 blocks, and an add of 6 refused: external fragmentation.
const fragmented = "A+4,B+4,C+4,D+4,A-,C-,E+6";
// Best fit leaves slivers and refuses H+2, which worst fit places.
const slivers = "A+5,B+1,C+6,D+1,A-,C-,E+4,F+5,G+3,H+2";

const totals = (page) =>
    page.$$eval("#strips .totals", (lines) => lines.map((line) => line.textContent));
const fragment = (page) => page.evaluate(() => decodeURIComponent(location.hash));
const position = (page) => text(page, "#a-stepper .position");
// The shown rows of the first strip, each as its heading, its blocks (a name, or "." for a free
// block) and its outcome.
const rowsShown = (page, strip = 1) =>
    page.$eval(`#strips .policy:nth-of-type(${strip}) tbody`, (body) =>
        Array.from(body.rows)
            .filter((row) => getComputedStyle(row).visibility !== "hidden")
            .map((row) => {
                const cells = Array.from(row.cells);
                const blocks = cells
                    .filter((cell) => cell.classList.contains("block"))
                    .map((cell) => cell.textContent || ".")
                    .join("");
                return `${cells[0].textContent}|${blocks}|${cells[cells.length - 1].textContent}`;
            }),
    );

test("the totals sentences of every policy, from links", async () => {
    const cases = [
        [
            `blocks=16&ops=${slivers}&policies=lowest,first,next,best,worst`,
            [
                "Lowest: 8 placed, 0 refused; 0 free in 0 holes, largest 0, fragmentation -",
                "First fit: 7 placed, 1 refused; 2 free in 2 holes, largest 1, fragmentation 50.00%",
                "Next fit: 7 placed, 1 refused; 2 free in 2 holes, largest 1, fragmentation 50.00%",
                "Best fit: 7 placed, 1 refused; 2 free in 2 holes, largest 1, fragmentation 50.00%",
                "Worst fit: 8 placed, 0 refused; 0 free in 0 holes, largest 0, fragmentation -",
            ],
        ],
        [
            `blocks=8&ops=${fragmented}&policies=lowest,first`,
            [
                "Lowest: 2 placed, 3 refused; 4 free in 1 hole, largest 4, fragmentation 0.00%",
                "First fit: 2 placed, 3 refused; 4 free in 1 hole, largest 4, fragmentation 0.00%",
            ],
        ],
    ];
    const page = await open("#allocate");
    for (const [query, expected] of cases) {
        await page.goto(`${pageUrl}#allocate?${query}`);
        await until(
            () => totals(page),
            (shown) => shown.length === expected.length,
        );
        assert.deepStrictEqual(await totals(page), expected, query);
    }
    await close(page);
});

test("a refusal is marked, with its reason, and said", async () => {
    const page = await open(`#allocate?blocks=16&ops=${fragmented}&policies=first`);
    const rows = await rowsShown(page);
    assert.strictEqual(rows.length, 8);
    assert.strictEqual(rows[0], "Start|................|");
    assert.strictEqual(rows[6], "Step 6C-|....BBBB....DDDD|freed 8-11");
    assert.strictEqual(
        rows[7],
        "Step 7E+6|....BBBB....DDDD|\u2717 refused: needs 6 contiguous blocks, 8 free, largest hole 4",
    );
    assert.strictEqual(
        await text(page, "#a-step-said"),
        "Step 7 of 7, E+6. First fit: refused: needs 6 contiguous blocks, 8 free, largest hole 4.",
    );
    assert.strictEqual(
        await text(page, "#strips .figures"),
        "After step 7: 8 free blocks in 2 holes, largest hole 4, external fragmentation 50.00%, 2 file runs.",
    );
    // The file table: a row per run, as blockalloc lists them.
    const files = await page.$$eval("#strips .files tbody tr", (rows) =>
        rows.map((row) => row.textContent),
    );
    assert.deepStrictEqual(files, ["B44", "D124"]);
    await close(page);
});

test("Blocks changes the numbers and the fragment; a wrong count is said", async () => {
    const page = await open(`#allocate?blocks=16&ops=${fragmented}&policies=first&step=3`);
    await page.fill("#a-blocks", "8");
    await until(
        () => totals(page),
        (shown) => shown[0] && shown[0].startsWith("First fit: 2 placed"),
    );
    assert.strictEqual(
        await fragment(page),
        `#allocate?blocks=8&ops=${fragmented}&policies=first&step=3`,
    );
    assert.strictEqual(
        (await rowsShown(page))[3],
        "Step 3C+4|AAAABBBB|\u2717 refused: needs 4 contiguous blocks, 0 free, largest hole 0",
    );
    await page.fill("#a-blocks", "1025");
    await until(
        () => text(page, "#a-problem-error"),
        (said) => said !== "",
    );
    assert.strictEqual(
        await text(page, "#a-problem-error"),
        "Blocks: a whole number from 1 to 1024.",
    );
    assert.ok(await page.$eval("#a-drawing", (drawing) => drawing.hidden));
    // A malformed operation is named with its place.
    await page.fill("#a-blocks", "16");
    await page.fill("#a-ops", "A+1 B+0");
    await until(
        () => text(page, "#a-problem-error"),
        (said) => said.startsWith("Operations"),
    );
    assert.strictEqual(
        await text(page, "#a-problem-error"),
        "Operations: 'B+0' (operation 2) is not one: NAME+SIZE, SIZE from 1 to 2147483647, or NAME-.",
    );
    await close(page);
});

// A result on screen is the result of what the controls say: while they hold a problem that cannot
// be solved, nothing of the last one is shown; a paste refused for its length is said so beside
// what is wrong with the problem the controls still hold.
test("under an error nothing of the last workload stays on screen", async () => {
    const page = await open(`#allocate?blocks=16&ops=${fragmented}&policies=first&step=3`);
    const shown = () =>
        page.evaluate(() =>
            ["a-drawing", "a-stepper", "a-step-said", "a-predict", "a-chart-section"].filter(
                (id) => !document.getElementById(id).closest("[hidden]"),
            ),
        );
    const error = () => text(page, "#a-problem-error");
    const tooMany = "A+1,A-,".repeat(1001);
    for (const [ops, said] of [
        ["A+1 B+0", /^Operations: 'B\+0' \(operation 2\) is not one/],
        [tooMany, /^Operations: the explorer draws up to 2000/],
    ]) {
        await page.fill("#a-ops", ops);
        await until(error, (text) => said.test(text));
        assert.deepStrictEqual(await shown(), []);
    }
    const wrong = await error();
    await page.fill("#a-ops", "A+1,".repeat(30000));
    await until(error, (text) => text !== wrong);
    assert.match(
        await error(),
        /^These operations were not taken: the page's address would be [0-9,]+ characters long, and it keeps 100,000 at most\. Operations: the explorer draws up to 2000/,
    );
    assert.deepStrictEqual(await shown(), []);
    await page.fill("#a-ops", fragmented);
    await until(error, (text) => text === "");
    assert.deepStrictEqual(await shown(), [
        "a-drawing",
        "a-stepper",
        "a-step-said",
        "a-predict",
        "a-chart-section",
    ]);
    await close(page);
});

// An answer that is no block of the storage is said so and not scored; a verdict is of the step
// just answered; after the last answer the focus stays off Start, so that Enter begins nothing.
test("predict, then check: answers that are no block, the verdict's step, the focus at the end", async () => {
    const page = await open(`#allocate?blocks=16&ops=${slivers}&policies=first&step=8`);
    const note = () => text(page, "#a-answer-note");
    for (const [typed, said] of [
        ["16", "16 is not a block of this storage: its blocks are 0 to 15."],
        ["99", "99 is not a block of this storage: its blocks are 0 to 15."],
        ["-1", "-1 is not a block: type a whole number from 0 to 15."],
        ["2.5", "2.5 is not a block: type a whole number from 0 to 15."],
        ["", "Type the first block, from 0 to 15, or choose Refused."],
    ]) {
        await page.fill("#a-answer-block", typed);
        await page.click("#a-check");
        await until(note, (text) => text === said);
        assert.strictEqual(await text(page, "#a-score"), "Score: 0 right of 0.");
        assert.strictEqual(await text(page, "#a-verdict"), "");
    }
    // Step 9, G+3, answered wrong: the next step follows with the verdict beside it.
    await page.fill("#a-answer-block", "0");
    await page.keyboard.press("Enter");
    await until(
        () => text(page, "#a-score"),
        (said) => said === "Score: 0 right of 1.",
    );
    assert.strictEqual(await note(), "");
    assert.notStrictEqual(await text(page, "#a-verdict"), "");
    assert.strictEqual(await position(page), "Step 9 of 10");
    // Stepping leaves the verdict behind, even back to where it was given.
    await page.click("#a-stepper [data-go='back']");
    await until(
        () => text(page, "#a-verdict"),
        (said) => said === "",
    );
    await page.click("#a-stepper [data-go='forward']");
    await until(
        () => position(page),
        (said) => said === "Step 9 of 10",
    );
    assert.strictEqual(await text(page, "#a-verdict"), "");
    // The last add answered: the focus goes to the question, and Enter starts nothing over.
    await page.click("#a-refused");
    await until(
        () => position(page),
        (said) => said === "Step 10 of 10",
    );
    assert.strictEqual(await page.evaluate(() => document.activeElement.id), "a-question");
    assert.strictEqual(
        await text(page, "#a-question"),
        "Every operation has been done. Go to the start to predict again.",
    );
    await page.keyboard.press("Enter");
    assert.strictEqual(await position(page), "Step 10 of 10");
    await close(page);
});

// A hand-written link with a bare & opens what it could read and says what it could not.
test("a link with a bare & says what it left out", async () => {
    const page = await open("#allocate?blocks=16&ops=A+2,B+1&C+3,A-&policies=first");
    assert.strictEqual(
        await text(page, "#a-problem-error"),
        "Left out of the link, not understood: 'C+3,A-'. In a link, & separates the settings; write it as %26 within one.",
    );
    assert.strictEqual(await position(page), "Step 2 of 2");
    // A problem of one's own takes its place.
    await page.fill("#a-ops", "A+1");
    await until(
        () => text(page, "#a-problem-error"),
        (said) => said === "",
    );
    await close(page);
});

test("stepping by keyboard shows a row at a time; the keys stay with the controls that use them", async () => {
    const page = await open(`#allocate?blocks=16&ops=${fragmented}&policies=lowest,first`);
    assert.strictEqual(await position(page), "Step 7 of 7");
    await page.focus("#a-stepper [data-go='back']");
    await page.keyboard.press("Home");
    assert.strictEqual(await position(page), "Start, 7 operations");
    assert.deepStrictEqual(await rowsShown(page), ["Start|................|"]);
    await page.keyboard.press("ArrowRight");
    await page.keyboard.press("ArrowRight");
    assert.strictEqual(await position(page), "Step 2 of 7");
    assert.strictEqual(
        await text(page, "#a-step-said"),
        "Step 2 of 7, B+4. Lowest: placed 4-7. First fit: placed 4-7.",
    );
    assert.strictEqual((await rowsShown(page)).length, 3);
    assert.strictEqual(
        await fragment(page),
        `#allocate?blocks=16&ops=${fragmented}&policies=lowest,first&step=2`,
    );
    // From a strip that scrolls sideways, the arrows scroll it; from the operations box they
    // move the caret.
    await page.focus("#strips .grid-scroll");
    await page.keyboard.press("ArrowRight");
    await page.focus("#a-ops");
    await page.keyboard.press("End");
    assert.strictEqual(await position(page), "Step 2 of 7");
    await page.focus("#a-stepper [data-go='forward']");
    await page.keyboard.press("End");
    assert.strictEqual(await position(page), "Step 7 of 7");
    // Lowest takes the lowest free blocks, contiguous or not; first fit refuses.
    assert.strictEqual((await rowsShown(page, 1))[7], "Step 7E+6|EEEEBBBBEE..DDDD|placed 0-3 8-9");
    await close(page);
});

test("predict, then check: right or wrong, why, and the score", async () => {
    const page = await open(
        `#allocate?blocks=16&ops=${slivers}&policies=best,worst&step=6&predict=worst`,
    );
    assert.strictEqual(
        await text(page, "#a-question"),
        "Step 7: E+4 comes next. Which block does Worst fit give it first, or does it refuse it?",
    );
    // The question sits under the strip it asks about.
    assert.ok(
        await page.$eval(
            "#a-predict",
            (box) => box.previousElementSibling.querySelector("h3").textContent === "Worst fit",
        ),
    );
    await page.fill("#a-answer-block", "6");
    await page.keyboard.press("Enter");
    await until(
        () => text(page, "#a-verdict"),
        (said) => said !== "",
    );
    assert.strictEqual(
        await text(page, "#a-verdict"),
        "Right: Worst fit takes the largest hole: the hole of 6 at block 6; the hole of 5 at block 0 and the hole of 3 at block 13 are smaller.",
    );
    assert.strictEqual(await text(page, "#a-score"), "Score: 1 right of 1.");
    assert.strictEqual(await position(page), "Step 7 of 10");
    // The answers keep the focus: the next answer is typed straight away.
    await page.fill("#a-answer-block", "10");
    await page.click("#a-check");
    await until(
        () => text(page, "#a-score"),
        (said) => said === "Score: 1 right of 2.",
    );
    assert.strictEqual(
        await text(page, "#a-verdict"),
        "Not quite: Worst fit takes the largest hole: the hole of 5 at block 0; the hole of 2 at block 10 and the hole of 3 at block 13 are smaller.",
    );
    // Best fit refuses H+2: two slivers of 1 are free.
    await page.goto(`${pageUrl}#allocate?blocks=16&ops=${slivers}&policies=best,worst&step=9`);
    await page.waitForSelector("#strips .policy");
    await page.click("#a-refused");
    await until(
        () => text(page, "#a-verdict"),
        (said) => said !== "",
    );
    assert.strictEqual(
        await text(page, "#a-verdict"),
        "Right: Best fit refuses it: it needs 2 contiguous blocks, 2 free, largest hole 1.",
    );
    // A free has nothing to predict.
    await page.goto(`${pageUrl}#allocate?blocks=16&ops=${slivers}&policies=best&step=4`);
    await page.waitForSelector("#strips .policy");
    assert.strictEqual(
        await text(page, "#a-question"),
        "Step 5, A-, frees a file: step forward to the next add.",
    );
    assert.ok(await page.$eval("#a-predict .answers", (answers) => answers.hidden));
    await close(page);
});

test("the charts and their table give the model's figures at every step", async () => {
    const page = await open(`#allocate?blocks=16&ops=${fragmented}&policies=lowest,first`);
    // The table is made just after the strips and charts are drawn.
    const rows = await until(
        () =>
            page.$$eval("#a-chart-table tr", (all) =>
                all.map((row) => Array.from(row.cells, (cell) => cell.textContent).join("|")),
            ),
        (shown) => shown.length > 1,
    );
    assert.strictEqual(
        rows[0],
        "Step|Lowest: fragmentation|Lowest: largest hole|First fit: fragmentation|First fit: largest hole",
    );
    assert.strictEqual(rows[5], "4|-|0|-|0");
    assert.strictEqual(rows[8], "7|0.00%|2|50.00%|4");
    // Each policy a line in each chart; no line through the step after which nothing was free.
    const lines = await page.$$eval("#a-fragmentation-chart .series", (series) =>
        series.map((s) => s.querySelectorAll("polyline").length),
    );
    assert.deepStrictEqual(lines, [2, 2]);
    await close(page);
});

test("a blockalloc session opens in the explorer as its Display showed it", async () => {
    const page = await open("#blockalloc");
    await answer(page, "Enter the number of blocks in the memory:", "10");
    const add = async (name, blocks) => {
        await answer(page, "4.End", "1");
        await answer(page, "please enter your file name with only one letter:", name);
        await answer(page, "Enter the number of blocks in the file:", blocks);
    };
    await add("A", "3");
    await add("B", "2");
    await add("C", "2");
    await answer(page, "4.End", "2");
    await answer(page, "please choose:", "2");
    await add("D", "4");
    await answer(page, "4.End", "3");
    await until(
        () => screen(page),
        (shown) => shown.includes("lentgh") && shown.endsWith("4.End"),
    );
    const shown = await screen(page);
    const display = shown
        .split("\n")
        .filter((line) => /^\d+\.\s+\S$/.test(line))
        .map((line) => line.slice(-1))
        .join("");
    await answer(page, "4.End", "4");
    await page.waitForSelector("#to-allocator:not([hidden])");
    await page.click("#to-allocator");
    await page.waitForSelector("#allocator:not([hidden]) #strips .policy");
    assert.strictEqual(
        await fragment(page),
        "#allocate?blocks=10&ops=A+3,B+2,C+2,B-,D+4&policies=lowest",
    );
    const rows = await rowsShown(page);
    assert.strictEqual(display, "AAADDCCDDH");
    assert.strictEqual(rows[rows.length - 1].split("|")[1], display.replace(/H/g, "."));
    await close(page);
});

test("a blockalloc session with a file named . cannot be opened, and the page says so", async () => {
    const page = await open("#blockalloc");
    await answer(page, "Enter the number of blocks in the memory:", "4");
    await answer(page, "4.End", "1");
    await answer(page, "please enter your file name with only one letter:", ".");
    await answer(page, "Enter the number of blocks in the file:", "2");
    await answer(page, "4.End", "4");
    await until(
        () => text(page, "#status"),
        (said) => said.includes("cannot be opened"),
    );
    assert.strictEqual(
        await text(page, "#status"),
        'blockalloc ended. It cannot be opened in the explorer: This session named a file ".", which the explorer cannot show as a name of its own.',
    );
    assert.ok(await page.$eval("#to-allocator", (link) => link.hidden));
    await close(page);
});

test("names that look like markup stay text", async () => {
    const ops = encodeURIComponent("<+1,&+2,\"+1,'+1").replace(/%2C/g, ",");
    const page = await open(`#allocate?blocks=8&ops=${ops}&policies=first&step=2&predict=first`);
    assert.strictEqual((await rowsShown(page))[2], "Step 2&+2|<&&.....|placed 1-2");
    assert.strictEqual(await page.$$eval("#allocator b", (bold) => bold.length), 0);
    assert.strictEqual(
        await text(page, "#a-question"),
        'Step 3: "+1 comes next. Which block does First fit give it first, or does it refuse it?',
    );
    await close(page);
});

test("a long workload and a wide storage are drawn a window at a time", async () => {
    const page = await open("#allocate?blocks=100&ops=&policies=first");
    await page.click("#allocator details summary");
    await page.fill("#a-count", "50");
    await page.fill("#a-largest", "20");
    await page.click("#a-generate");
    await until(
        () => position(page),
        (said) => said === "Step 50 of 50",
    );
    assert.strictEqual(
        await text(page, "#a-window-note"),
        "The strips show steps 41 to 50 of 50; stepping moves them on.",
    );
    const columns = await page.$$eval(
        "#strips .policy:first-of-type thead th",
        (all) => all.length,
    );
    assert.strictEqual(columns, 1 + 32 + 1);
    // Another window of blocks, chosen from the list.
    await page.selectOption("#a-blocks-shown", "96");
    const numbers = await page.$$eval("#strips .policy:first-of-type thead th", (all) =>
        all.map((th) => th.textContent),
    );
    assert.deepStrictEqual(numbers, ["Block", "96", "97", "98", "99", "Outcome"]);
    await close(page);
});

// axe-core on every new view, at a desktop's and a phone's width: no serious or critical finding,
// and nothing wider than the screen.
test("every view of the allocation explorer is accessible and fits a phone", async () => {
    const views = [
        "#allocate",
        `#allocate?blocks=64&ops=${slivers}&policies=lowest,first,next,best,worst&step=5`,
        "#allocate?blocks=0&ops=A+1&policies=first",
    ];
    for (const viewport of [
        { width: 1280, height: 900 },
        { width: 360, height: 740 },
    ]) {
        for (const view of views) {
            const page = await open(view.includes("blocks=0") ? "" : view, viewport);
            if (view.includes("blocks=0")) {
                await page.goto(pageUrl + view);
                await page.waitForSelector("#a-problem-error:not(:empty)");
            }
            const what = `${view} at ${viewport.width} px`;
            await assertAccessibleAndFits(page, what);
            await close(page);
        }
    }
});
