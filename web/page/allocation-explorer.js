// The allocation explorer: the shell (explorer-shell.js) with a strip per policy, each step's
// figures and file table, the words of each step from the model, predict-then-check, and the
// charts of fragmentation and the largest hole. It says only what differs from the page
// replacement explorer.
(function (exports) {
    "use strict";

    const {
        createExplorerShell,
        createAllocationAsk,
        html,
        put,
        allocationPresets,
        windowOf,
        stepsAtATime,
        storageAt,
        blockWindowOf,
        blockWindows,
        rangesOf,
        coloursOf,
        stripOf,
        rowOf,
        fileTable,
        drawChart,
        drawLegend,
        drawNumbersTable,
    } = globalThis.osdemos;

    // root: the explorer's section; model: the model's calls; change(patch): as the shell's.
    function createAllocationExplorer(root, model, change) {
        // What is drawn now: the colour of each file, the windows of the strips and the storage
        // of their steps for each policy, and the sections.
        let colourOf = null;
        let drawnWindows = null;
        let windowMaps = null;
        let sections = [];

        const shell = createExplorerShell(
            root,
            {
                name: "allocate",
                prefix: "a-",
                typed: "a-ops",
                drawn: "a-drawing",
                noun: "operation",
                typedSetting: "ops",
                numbers: { blocks: "a-blocks" },
                problemKeys: ["blocks", "ops", "policies"],
                policies: model.allocationPolicies,
                presets: allocationPresets,
                generator: {
                    boxes: ["a-count", "a-largest", "a-seed"],
                    draw: model.generateOperations,
                    setting: "ops",
                    answer: "operations",
                },
                solve: model.allocate,
                steps: "operations",
                why: model.allocationWhy,
                makeAsk: (events, find) => createAllocationAsk(find("a-predict"), events),
                drawProblem,
                drawStep,
            },
            change,
        );
        const element = shell.element;
        const windowChoice = element("a-blocks-shown");
        windowChoice.addEventListener("change", () =>
            change({ blocksShown: Number(windowChoice.value) }),
        );

        function drawProblem(replay) {
            drawnWindows = null;
            colourOf = coloursOf(replay);
            const windows = blockWindows(replay.blocks);
            element("a-blocks-shown-label").hidden = windows.length === 1;
            put(
                windowChoice,
                windows.map(
                    ({ first, last }) =>
                        html`<option value="${first}">${first} to ${last - 1}</option>`,
                ),
            );
            drawCharts(replay);
        }

        function drawCharts(replay) {
            const titles = replay.policies.map((p) => p.title);
            const steps = replay.chart.largest[0].map((_, i) => i);
            const percent = replay.chart.fragmentation.map((row) =>
                row.map((hundredths) => (hundredths === null ? null : hundredths / 100)),
            );
            drawChart(element("a-fragmentation-chart"), {
                xs: steps,
                rows: percent,
                titles,
                xName: "step",
                yName: "fragmentation",
                yUnit: "%",
                yTop: 100,
            });
            drawChart(element("a-largest-chart"), {
                xs: steps,
                rows: replay.chart.largest,
                titles,
                xName: "step",
                yName: "largest hole",
            });
            drawLegend(element("a-legend"), titles);
            // The table of every step's figures is below the charts, out of view: it is made
            // once the page has been drawn, so that a long workload's strips come first.
            requestAnimationFrame(() =>
                setTimeout(() => {
                    if (shell.current() === replay) drawFiguresTable(replay);
                }, 0),
            );
        }

        // The charts' numbers: each policy's fragmentation and largest hole at every step.
        function drawFiguresTable(replay) {
            const steps = replay.chart.largest[0].map((_, i) => i);
            drawNumbersTable(element("a-chart-table"), {
                caption: "Figures by step",
                captionId: "a-chart-table-caption",
                corner: "Step",
                xs: steps,
                columns: replay.policies.flatMap((policy, p) => [
                    {
                        title: `${policy.title}: fragmentation`,
                        values: steps.map((step) => storageAt(replay, policy, step).fragmentation),
                    },
                    { title: `${policy.title}: largest hole`, values: replay.chart.largest[p] },
                ]),
            });
        }

        // The strips' rows and cells: the window of steps that holds the step shown, and the
        // window of blocks chosen (blocksShown), or else the one that holds the first block the
        // step changed.
        function drawStrips(replay, step, problem) {
            const steps = windowOf(step, replay.operations.length, stepsAtATime);
            const chosen = problem.blocksShown;
            let blocks = blockWindowOf(chosen ?? 0, replay.blocks);
            if (chosen === null && step > 0) {
                const changed = replay.policies
                    .map((policy) => rangesOf(policy.steps[step - 1].blocks))
                    .find((ranges) => ranges.length > 0);
                if (changed) blocks = blockWindowOf(changed[0][0], replay.blocks);
            }
            windowChoice.value = String(blocks.first);
            const windows = JSON.stringify([steps, blocks]);
            if (windows === drawnWindows) return steps.first;
            drawnWindows = windows;
            windowMaps = model.allocationMaps(problem, steps.first, steps.last).maps;
            const n = replay.operations.length;
            element("a-window-note").textContent =
                n > stepsAtATime
                    ? `The strips show steps ${steps.first + 1} to ${steps.last} of ${n}; stepping moves them on.`
                    : "";
            shell.beforeRedraw();
            put(
                element("strips"),
                replay.policies.map((policy, p) =>
                    stripOf(replay, policy, p, steps, blocks, colourOf, windowMaps[p]),
                ),
            );
            sections = Array.from(element("strips").querySelectorAll(":scope > .policy"));
            return steps.first;
        }

        function drawStep(replay, step, state, ahead, markStep) {
            const problem = state.allocate;
            const first = drawStrips(replay, step, problem);
            const row = rowOf(step, first);
            markStep(
                `#strips tbody tr:nth-child(n+${row + 1}) { visibility: hidden; }` +
                    `#strips tbody tr:nth-child(${row}) > * { background: var(--now); }` +
                    `#strips tbody tr:nth-child(${row}) > th { outline: 2px solid var(--accent); outline-offset: -2px; }`,
            );
            const said = model.allocationStep(problem, step);
            element("a-step-said").textContent = said.said;
            const n = replay.operations.length;
            sections.forEach((section, p) => {
                const totals = section.querySelector(".totals");
                totals.textContent = step === n || !ahead ? replay.policies[p].totals : "";
                totals.hidden = step < n && ahead;
                section.querySelector(".figures").textContent = said.figures[p];
                put(section.querySelector(".files"), fileTable(windowMaps[p][step - first], step));
            });
            return sections;
        }

        return { show: shell.show };
    }

    exports.createAllocationExplorer = createAllocationExplorer;
})(typeof module === "object" ? module.exports : (globalThis.osdemos ??= {}));
