// What the tests in headless Chromium share: one browser for a test file, osdemos.html opened from
// disk with whatever the page reports as an error collected, and the terminal's screen read as a
// screen reader reads it (xterm.js's accessibility tree).
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const path = require("node:path");
const { pathToFileURL } = require("node:url");
const fs = require("node:fs");
const { launchChromium } = require("../chromium.js");

const axeSource = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");

const pageUrl = pathToFileURL(path.resolve(process.env.OSDEMOS_PAGE)).href;

let browser;
test.before(async () => {
    browser = await launchChromium();
});
test.after(async () => {
    await browser.close();
});

// The page opened at `fragment`; an explorer's fragment once its grids or strips are drawn.
async function open(fragment = "", viewport = { width: 1280, height: 900 }) {
    const page = await browser.newPage({ viewport });
    const problems = [];
    page.on("pageerror", (error) => problems.push(error.message));
    page.on("console", (message) => {
        if (message.type() === "error") problems.push(message.text());
    });
    page.problems = problems;
    await page.goto(pageUrl + fragment);
    if (fragment.startsWith("#explore")) await page.waitForSelector("#grids .policy");
    if (fragment.startsWith("#allocate")) await page.waitForSelector("#strips .policy");
    return page;
}

// Every test ends here: nothing went wrong on the page on the way.
async function close(page) {
    assert.deepStrictEqual(page.problems, []);
    await page.close();
}

// The terminal's rows as a screen reader has them, without blanks at their ends, and without the
// empty rows below the last one written.
async function screen(page) {
    const rows = await page.$$eval(".xterm-accessibility-tree > div", (divs) =>
        divs.map((div) => div.textContent.replace(/\u00a0/g, " ").replace(/\s+$/, "")),
    );
    while (rows.length > 0 && rows[rows.length - 1] === "") rows.pop();
    return rows.join("\n");
}

// what() again and again until condition() holds of its value or `timeout` ms have passed; the
// last value.
async function until(what, condition, timeout = 10000) {
    const end = Date.now() + timeout;
    for (;;) {
        const value = await what();
        if (condition(value)) return value;
        if (Date.now() > end) return value;
        await new Promise((resolve) => setTimeout(resolve, 20));
    }
}

// Waits until the program shows `prompt` at the end of the screen, then types the answer key by
// key and presses Enter.
async function answer(page, prompt, typed) {
    const shown = await until(
        () => screen(page),
        (s) => s.endsWith(prompt),
    );
    assert.ok(shown.endsWith(prompt), `waited for "${prompt}", the screen shows:\n${shown}`);
    await page.keyboard.type(typed);
    await page.keyboard.press("Enter");
}

// The page as it is now, checked by axe-core (no serious or critical finding) and for its width
// (nothing wider than the screen); `what` names it in a failure.
async function assertAccessibleAndFits(page, what) {
    await page.addScriptTag({ content: axeSource });
    const found = await page.evaluate(async () => {
        const results = await window.axe.run(document);
        return results.violations
            .filter((v) => v.impact === "serious" || v.impact === "critical")
            .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
    });
    assert.deepStrictEqual(found, [], what);
    const width = await page.evaluate(() => document.documentElement.scrollWidth);
    const screenWidth = page.viewportSize().width;
    assert.ok(width <= screenWidth, `${what} is ${width} px wide`);
}

// An element's text, trimmed, without the marks that set a typed name apart from the words
// around it (Unicode's first strong isolate and pop directional isolate).
const text = (page, selector) =>
    page.$eval(selector, (element) => element.textContent.replace(/[\u2068\u2069]/g, "").trim());

module.exports = { pageUrl, open, close, screen, until, answer, text, assertAccessibleAndFits };
