// The page replacement explorer: the shell (explorer-shell.js) with a grid per policy, the words
// of each step from the model, predict-then-check, the chart of faults against frames, and a trace
// file. It says only what differs from the allocation explorer.
(function (exports) {
    "use strict";

    const {
        createExplorerShell,
        createReplacementAsk,
        createTraceView,
        presets,
        gridOf,
        windowOf,
        windowNote,
        put,
        drawChart,
        drawLegend,
        drawChartTable,
    } = globalThis.osdemos;

    // root: the explorer's section; model: the model's calls; change(patch): as the shell's.
    function createReplacementExplorer(root, model, change) {
        let drawnWindow = null;
        let sections = [];

        const shell = createExplorerShell(
            root,
            {
                name: "explore",
                prefix: "",
                typed: "refs",
                drawn: "grids",
                noun: "reference",
                typedSetting: "refs",
                numbers: { frames: "frames", seed: "seed", tick: "tick", bits: "bits", tau: "tau" },
                settingsOf: { tick: "tick-field", bits: "bits-field", tau: "tau-field" },
                problemKeys: ["refs", "frames", "policies", "seed", "tick", "bits", "tau"],
                policies: model.replacementPolicies,
                presets,
                generator: {
                    boxes: ["count", "pages", "seed"],
                    draw: model.generate,
                    setting: "refs",
                    answer: "references",
                },
                solve: model.explore,
                steps: "references",
                why: model.replacementWhy,
                makeAsk: (events, find) => createReplacementAsk(find("predict"), events),
                drawProblem,
                drawStep,
            },
            change,
        );
        const element = shell.element;

        const trace = createTraceView(element("trace"), document.getElementById("model"), model, {
            opened: (first) => change({ refs: first, step: 0 }),
            chosen: () => shownState.explore,
        });
        let shownState = null;

        function drawProblem(replay) {
            drawnWindow = null;
            const titles = replay.policies.map((p) => p.title);
            const chart = replay.chart;
            drawChart(element("chart"), {
                xs: chart.frames,
                rows: chart.faults,
                titles,
                xName: "frames",
                yName: "faults",
            });
            drawLegend(element("legend"), titles);
            drawChartTable(element("chart-table"), chart, titles);
            element("anomalies").textContent = chart.anomalies.map((a) => `${a.text}.`).join(" ");
        }

        // The grids' columns: the window of references that holds the step shown.
        function drawGrids(replay, step) {
            const count = replay.references.length;
            const window = windowOf(step, count);
            if (window.first === drawnWindow) return window.first;
            drawnWindow = window.first;
            element("window").textContent = windowNote(window, count);
            shell.beforeRedraw();
            put(
                element("grids"),
                replay.policies.map((policy, p) => gridOf(replay, policy, p, window)),
            );
            sections = Array.from(element("grids").querySelectorAll(":scope > .policy"));
            return window.first;
        }

        function drawStep(replay, step, state, ahead, markStep) {
            shownState = state;
            const count = replay.references.length;
            const first = drawGrids(replay, step);
            // Columns are the row header and then one per reference of the window: column
            // step - first + 1 is the step.
            const column = step - first;
            let rules = `#grids tbody td:nth-child(n+${column + 2}) { visibility: hidden; }`;
            if (step > 0) {
                rules += `#grids tr > :nth-child(${column + 1}) { background: var(--now); }`;
                rules += `#grids thead th:nth-child(${column + 1}) { outline: 2px solid var(--accent); outline-offset: -2px; }`;
            }
            markStep(rules);
            const said = model.replacementStep(state.explore, step);
            element("step-said").textContent = said.said;
            sections.forEach((section, p) => {
                section.querySelector(".totals").textContent =
                    step === count
                        ? replay.policies[p].totals
                        : ahead
                          ? said.alone[p]
                          : said.withTotals[p];
            });
            // Each grid scrolled to the step's column: read where the columns are only once the
            // texts above are written, so that the page is laid out once, not once a grid.
            const scrolls = sections.map((section) => {
                const scroller = section.querySelector(".grid-scroll");
                const cell = section.querySelector(
                    `thead th:nth-child(${Math.max(column, 1) + 1})`,
                );
                return [scroller, cell ? cell.offsetLeft - scroller.clientWidth / 2 : 0];
            });
            for (const [scroller, left] of scrolls) scroller.scrollLeft = Math.max(0, left);
            trace.chart();
            return sections;
        }

        return { show: shell.show };
    }

    exports.createReplacementExplorer = createReplacementExplorer;
})(typeof module === "object" ? module.exports : (globalThis.osdemos ??= {}));
