// osgrade's HTML report, in headless Chromium: one page that works from disk with no outside
// resource, the difference marked in place in the expected and the actual output, and axe-core
// finding nothing serious at a desktop's and a phone's width, nothing wider than the screen.
//
//   OSGRADE=build/dev/osgrade/osgrade NODE_PATH=build/web/web/npm/node_modules \
//       node --test web/test/osgrade-report.test.js        (.ci/run runs it)
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { execFileSync } = require("node:child_process");
const { pathToFileURL } = require("node:url");
const { launchChromium } = require("../chromium.js");

const axeSource = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
const osgrade = path.resolve(process.env.OSGRADE);
const built = path.dirname(path.dirname(osgrade));

// A class of three: the exact pagefifo, one with CR LF line ends, one that evicts the newest page.
function report() {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), "osgrade-report-"));
    const submissions = {
        exact: path.join(built, "pagefifo/pagefifo"),
        "windows <crlf>": path.join(built, "osgrade/test-submissions/crlf"),
        "fifo-newest": path.join(built, "osgrade/osgrade_fifo_newest"),
    };
    for (const [name, program] of Object.entries(submissions)) {
        fs.mkdirSync(path.join(folder, "class", name), { recursive: true });
        fs.copyFileSync(program, path.join(folder, "class", name, "pagefifo"));
        fs.chmodSync(path.join(folder, "class", name, "pagefifo"), 0o755);
    }
    const html = path.join(folder, "report.html");
    try {
        execFileSync(
            osgrade,
            ["pagefifo", `--each=${path.join(folder, "class")}`, "--random=3", `--html=${html}`],
            { stdio: "ignore" },
        );
    } catch (failed) {
        assert.strictEqual(failed.status, 1);
    }
    return { folder, html };
}

test("the report marks each difference in place and is accessible at any width", async () => {
    const { folder, html } = report();
    const text = fs.readFileSync(html, "utf8");
    assert.ok(!/\b(src|href)="(https?:)?\/\//.test(text), "an outside resource");
    assert.ok(text.includes("windows &lt;crlf&gt;"), "a name is text, not markup");
    const browser = await launchChromium();
    try {
        for (const viewport of [
            { width: 1280, height: 900 },
            { width: 360, height: 740 },
        ]) {
            const page = await browser.newPage({ viewport });
            await page.goto(pathToFileURL(html).href);
            await page.evaluate(() => {
                for (const details of document.querySelectorAll("details")) details.open = true;
            });
            const marks = await page.$$eval("#submission-2 ~ details mark", (found) =>
                found.map((mark) => mark.textContent),
            );
            assert.deepStrictEqual(marks.slice(0, 2), [
                "d        b        c",
                "a        b        d",
            ]);
            await page.addScriptTag({ content: axeSource });
            const found = await page.evaluate(async () => {
                const results = await window.axe.run(document);
                return results.violations
                    .filter((v) => v.impact === "serious" || v.impact === "critical")
                    .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
            });
            assert.deepStrictEqual(found, [], `at ${viewport.width} px`);
            const width = await page.evaluate(() => document.documentElement.scrollWidth);
            assert.ok(width <= viewport.width, `${width} px wide at ${viewport.width} px`);
            await page.close();
        }
    } finally {
        await browser.close();
        fs.rmSync(folder, { recursive: true, force: true });
    }
});
