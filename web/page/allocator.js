// The allocation explorer, put together: the problem's controls, a strip per policy, the stepper,
// predict-then-check and the charts, each drawn by its own module from the model's answer. It
// draws what the page's state says and tells the page what the person changed; it keeps only
// what it last drew.
(function (exports) {
    "use strict";

    const {
        put,
        html,
        isolated,
        counted,
        allocationPresets,
        windowOf,
        createStepper,
        createAllocationPredict,
        moveKeepingFocus,
        createPolicyBoxes,
        answeredChange,
        stepsAtATime,
        storageAt,
        blockWindowOf,
        blockWindows,
        rangesOf,
        coloursOf,
        stripOf,
        rowOf,
        figuresText,
        fileTable,
        drawChart,
        drawLegend,
        drawNumbersTable,
    } = globalThis.osdemos;

    // root: the explorer's section; model: the model's calls; change(patch): the person changed
    // the problem or the step (blocks, ops, policies, step, predict), or answered (score,
    // verdict), or the problem could not be made (problemError), or asked to see what is ahead of
    // the step (reveal).
    function createAllocator(root, model, change) {
        const $ = (id) => root.querySelector(`#${id}`);
        const opsBox = $("a-ops");
        const blocksBox = $("a-blocks");
        const seedBox = $("a-seed");
        const windowChoice = $("a-blocks-shown");
        const stepStyle = document.createElement("style");
        document.head.appendChild(stepStyle);

        // What is drawn now: the problem it was drawn for, the model's answer, the windows of the
        // strips, and the page's state.
        let drawnFor = null;
        let replay = null;
        let colourOf = null;
        let drawnWindows = null;
        let windowMaps = null; // the storage of the window's steps, for each policy
        let blocksShown = null; // the first block of the window chosen in the list, if any
        let shown = null;

        const count = () => (replay && !replay.error ? replay.operations.length : 0);
        const position = () =>
            shown.allocate.step === null ? count() : Math.min(shown.allocate.step, count());
        const goTo = (step) => {
            if (!replay || replay.error) return;
            if (step !== null && (step < 0 || step > count())) return;
            change({ step: step === count() ? null : step });
        };
        const stepper = createStepper($("a-stepper"), root, goTo, position, "operation");
        const predict = createAllocationPredict($("a-predict"), {
            chose: (name) => change({ predict: name }),
            answered: (verdict) => change(answeredChange(shown.score, verdict, count())),
            leave: () => $("a-stepper").querySelector('[data-go="start"]').focus(),
            why: (policy, step) => model.allocationWhy(shown.allocate, policy, step),
        });

        const policyBoxes = createPolicyBoxes(
            $("a-policies"),
            model.allocationPolicies(),
            "allocation-policy",
            (chosen) => change({ policies: chosen }),
        );
        for (const preset of allocationPresets) {
            const button = document.createElement("button");
            button.type = "button";
            button.textContent = preset.label;
            button.addEventListener("click", () =>
                change({
                    blocks: preset.blocks,
                    ops: preset.ops,
                    policies: [...preset.policies],
                    step: null,
                }),
            );
            $("a-presets").appendChild(button);
        }

        // Controls -> the page.
        $("a-reveal").addEventListener("click", () => change({ reveal: true }));
        let typing = null;
        opsBox.addEventListener("input", () => {
            clearTimeout(typing);
            typing = setTimeout(() => change({ ops: opsBox.value, step: null }), 150);
        });
        blocksBox.addEventListener("input", () => change({ blocks: blocksBox.value }));
        $("a-generate").addEventListener("click", () => {
            const drawn = model.generateOperations(
                $("a-count").value,
                $("a-largest").value,
                seedBox.value.trim(),
            );
            change(
                drawn.error ? { problemError: drawn.error } : { ops: drawn.operations, step: null },
            );
        });
        windowChoice.addEventListener("change", () => {
            blocksShown = Number(windowChoice.value);
            drawStep();
        });

        // Page state -> what is drawn. state: {allocate, score, verdict, problemError, reveal};
        // said.refused: the operations just typed were not taken, and the box shows the
        // problem's again.
        function show(state, said = {}) {
            shown = state;
            const allocate = state.allocate;
            fillControls(allocate, Boolean(said.refused));
            const problem = JSON.stringify([allocate.blocks, allocate.ops, allocate.policies]);
            if (problem !== drawnFor) {
                drawnFor = problem;
                replay = model.allocate(allocate);
                drawProblem();
            }
            $("a-problem-error").textContent = replay.error || state.problemError || "";
            if (!replay.error) drawStep();
        }

        // A box being typed in keeps what is typed, unless the page refused it.
        function fillControls(allocate, opsRefused) {
            const typedIn = document.activeElement === opsBox && !opsRefused;
            if (!typedIn && opsBox.value !== allocate.ops) opsBox.value = allocate.ops;
            if (document.activeElement !== blocksBox && blocksBox.value !== allocate.blocks)
                blocksBox.value = allocate.blocks;
            policyBoxes.show(allocate.policies);
        }

        function drawProblem() {
            const failed = Boolean(replay.error);
            for (const id of ["a-stepper", "a-window", "strips", "a-predict"])
                $(id).hidden = failed;
            root.querySelector(".chart").hidden = failed;
            if (failed) return;
            drawnWindows = null;
            blocksShown = null;
            colourOf = coloursOf(replay);
            predict.offer(replay);
            const windows = blockWindows(replay.blocks);
            $("a-blocks-shown-label").hidden = windows.length === 1;
            put(
                windowChoice,
                windows.map(
                    ({ first, last }) =>
                        html`<option value="${first}">${first} to ${last - 1}</option>`,
                ),
            );
            drawCharts();
        }

        function drawCharts() {
            const titles = replay.policies.map((p) => p.title);
            const steps = replay.chart.largest[0].map((_, i) => i);
            const percent = replay.chart.fragmentation.map((row) =>
                row.map((hundredths) => (hundredths === null ? null : hundredths / 100)),
            );
            const words = (value, unit) => (value === null ? "nothing free" : `${value}${unit}`);
            drawChart($("a-fragmentation-chart"), {
                xs: steps,
                rows: percent,
                xName: "step",
                yName: "percent",
                yTop: 100,
                describe: (p, i) =>
                    `${titles[p]}, step ${i}: fragmentation ${words(percent[p][i], "%")}`,
            });
            drawChart($("a-largest-chart"), {
                xs: steps,
                rows: replay.chart.largest,
                xName: "step",
                yName: "blocks",
                describe: (p, i) =>
                    `${titles[p]}, step ${i}: largest hole ${replay.chart.largest[p][i]}`,
            });
            drawLegend($("a-legend"), titles);
            // The table of every step's figures is below the charts, out of view: it is made
            // once the page has been drawn, so that a long workload's strips come first.
            const drawn = replay;
            requestAnimationFrame(() =>
                setTimeout(() => {
                    if (replay === drawn) drawFiguresTable();
                }, 0),
            );
        }

        // The charts' numbers: each policy's fragmentation and largest hole at every step.
        function drawFiguresTable() {
            const steps = replay.chart.largest[0].map((_, i) => i);
            const fragmentationOf = (policy, step) => storageAt(replay, policy, step).fragmentation;
            drawNumbersTable($("a-chart-table"), {
                caption: "Figures by step",
                captionId: "a-chart-table-caption",
                corner: "Step",
                xs: steps,
                columns: replay.policies.flatMap((policy, p) => [
                    {
                        title: `${policy.title}: fragmentation`,
                        values: steps.map((step) => fragmentationOf(policy, step)),
                    },
                    {
                        title: `${policy.title}: largest hole`,
                        values: replay.chart.largest[p],
                    },
                ]),
            });
        }

        // The strips' rows and cells: the window of steps that holds the step shown, and the
        // window of blocks chosen, or else the one that holds the first block the step changed.
        function drawStrips(step) {
            const steps = windowOf(step, count(), stepsAtATime);
            let blocks = blockWindowOf(blocksShown ?? 0, replay.blocks);
            if (blocksShown === null && step > 0) {
                const changed = replay.policies
                    .map((policy) => rangesOf(policy.steps[step - 1].blocks))
                    .find((ranges) => ranges.length > 0);
                if (changed) blocks = blockWindowOf(changed[0][0], replay.blocks);
            }
            windowChoice.value = String(blocks.first);
            const windows = JSON.stringify([steps, blocks]);
            if (windows === drawnWindows) return steps.first;
            drawnWindows = windows;
            windowMaps = model.allocationMaps(shown.allocate, steps.first, steps.last).maps;
            const n = count();
            $("a-window-note").textContent =
                n > stepsAtATime
                    ? `The strips show steps ${steps.first + 1} to ${steps.last} of ${n}; stepping moves them on.`
                    : "";
            movePredict((box) => $("strips").after(box));
            put(
                $("strips"),
                replay.policies.map((policy, p) =>
                    stripOf(replay, policy, p, steps, blocks, colourOf, windowMaps[p]),
                ),
            );
            return steps.first;
        }

        function drawStep() {
            const n = count();
            const step = position();
            const first = drawStrips(step);
            const row = rowOf(step, first);
            stepStyle.textContent =
                `#strips tbody tr:nth-child(n+${row + 1}) { visibility: hidden; }` +
                `#strips tbody tr:nth-child(${row}) > * { background: var(--now); }` +
                `#strips tbody tr:nth-child(${row}) > th { outline: 2px solid var(--accent); outline-offset: -2px; }`;
            stepper.draw(step, n);
            const ahead = step < n && !shown.reveal;
            $("a-ahead").hidden = !ahead;
            $("a-chart-body").hidden = ahead;
            const sections = Array.from($("strips").querySelectorAll(":scope > .policy"));
            sections.forEach((section, p) => {
                const policy = replay.policies[p];
                const storage = storageAt(replay, policy, step);
                section.querySelector(".totals").textContent =
                    step === n || !ahead ? policy.totals : "";
                section.querySelector(".totals").hidden = step < n && ahead;
                section.querySelector(".figures").textContent = figuresText(storage, step);
                put(section.querySelector(".files"), fileTable(windowMaps[p][step - first], step));
            });
            // Each strip scrolled to its current row's first cell, read once the texts above are
            // written so that the page is laid out once.
            put($("a-step-said"), narration(step));
            predict.draw(replay, step, shown.allocate.predict, shown.score, shown.verdict);
            placePredict(sections);
        }

        // What a screen reader announces at a step: what each policy did.
        function narration(step) {
            const n = count();
            if (step === 0) return html`Start: none of the ${counted(n, "operation")} done yet.`;
            const done = replay.policies.map((policy, p) => {
                const { result, reason, blocks } = policy.steps[step - 1];
                const said =
                    result === "refused"
                        ? html`${policy.title} refused it (${reason})`
                        : result === "absent"
                          ? html`${policy.title} had nothing to free`
                          : html`${policy.title} ${result} ${blocks}`;
                return p === 0 ? said : html`; ${said}`;
            });
            return html`Step ${step} of ${n}, ${isolated(replay.operations[step - 1])}: ${done}.`;
        }

        // The question goes right below the strip of the policy it asks about.
        function placePredict(sections) {
            const asked = replay.policies.findIndex((p) => p.name === shown.allocate.predict);
            const section = sections[Math.max(asked, 0)];
            if (section.nextElementSibling !== $("a-predict"))
                movePredict((box) => section.after(box));
        }

        const movePredict = (move) => moveKeepingFocus($("a-predict"), move);

        return { show };
    }

    exports.createAllocator = createAllocator;
})(typeof module === "object" ? module.exports : (globalThis.osdemos ??= {}));
