// The page replacement explorer, put together: the problem's controls, the grids, the stepper,
// predict-then-check and the chart, each drawn by its own module from the model's replay. It
// draws what the page's state says and tells the page what the person changed; it keeps only
// what it last drew.
(function (exports) {
    "use strict";

    const {
        put,
        counted,
        presets,
        gridOf,
        windowOf,
        windowNote,
        createStepper,
        narration,
        createPredict,
        moveKeepingFocus,
        createPolicyBoxes,
        answeredChange,
        drawChart,
        drawLegend,
        drawChartTable,
        createTraceView,
    } = globalThis.osdemos;

    // The first references of a trace the grids are given, no more than the address holds well.
    const traceReferencesShown = 20000;

    // root: the explorer's section; model: the model's calls; change(patch): the person changed
    // the explorer's state (refs, frames, policies, seed, step, predict), or answered
    // (score, verdict), or the problem could not be made (problemError), or asked to see what is
    // ahead of the step (reveal).
    function createExplorer(root, model, change) {
        const $ = (id) => root.querySelector(`#${id}`);
        const refsBox = $("refs");
        const framesBox = $("frames");
        const seedBox = $("seed");
        const stepStyle = document.createElement("style");
        document.head.appendChild(stepStyle);

        // What is drawn now: the problem it was drawn for, the model's replay of it, the first
        // reference of the grids' columns, and the page's state.
        let drawnFor = null;
        let replay = null;
        let drawnWindow = null;
        let shown = null;

        const count = () => (replay && !replay.error ? replay.references.length : 0);
        // The step shown: 0 before the first reference, count() after the last.
        const position = () =>
            shown.explore.step === null ? count() : Math.min(shown.explore.step, count());
        const goTo = (step) => {
            if (!replay || replay.error) return;
            if (step !== null && (step < 0 || step > count())) return;
            change({ step: step === count() ? null : step });
        };
        const stepper = createStepper($("stepper"), root, goTo, position, "reference");
        const predict = createPredict($("predict"), {
            chose: (name) => change({ predict: name }),
            answered: (verdict) => change(answeredChange(shown.score, verdict, count())),
            leave: () => $("stepper").querySelector('[data-go="start"]').focus(),
        });

        const titles = {};
        for (const { name, title } of model.policies()) titles[name] = title;
        const trace = createTraceView($("trace"), document.getElementById("model"), titles, {
            opened: (first) => {
                const cut =
                    first.length <= traceReferencesShown
                        ? first
                        : first.slice(0, first.lastIndexOf(",", traceReferencesShown));
                change({ refs: cut, step: 0 });
            },
            chosen: () => ({ policies: shown.explore.policies, seed: shown.explore.seed }),
        });

        const policyBoxes = createPolicyBoxes($("policies"), model.policies(), "policy", (chosen) =>
            change({ policies: chosen }),
        );
        for (const preset of presets) {
            const button = document.createElement("button");
            button.type = "button";
            button.textContent = preset.label;
            button.addEventListener("click", () => change({ refs: preset.refs, step: null }));
            $("presets").appendChild(button);
        }

        // Controls -> the page.
        $("reveal").addEventListener("click", () => change({ reveal: true }));
        let typing = null;
        refsBox.addEventListener("input", () => {
            clearTimeout(typing);
            typing = setTimeout(() => change({ refs: refsBox.value, step: null }), 150);
        });
        // The same references under other frames, policies or seed: the step shown stays.
        framesBox.addEventListener("input", () => change({ frames: framesBox.value }));
        seedBox.addEventListener("input", () => change({ seed: seedBox.value.trim() }));
        $("generate").addEventListener("click", () => {
            const drawn = model.generate($("count").value, $("pages").value, seedBox.value.trim());
            change(
                drawn.error
                    ? { problemError: drawn.error }
                    : { refs: drawn.references, step: null },
            );
        });

        // Page state -> what is drawn. state: {explore, score, verdict, problemError, reveal};
        // said.refused: the references just typed were not taken, and the box shows the
        // problem's again.
        function show(state, said = {}) {
            shown = state;
            const explore = state.explore;
            fillControls(explore, Boolean(said.refused));
            const problem = JSON.stringify([
                explore.refs,
                explore.frames,
                explore.policies,
                explore.seed,
            ]);
            if (problem !== drawnFor) {
                drawnFor = problem;
                replay = model.explore(explore);
                drawProblem();
            }
            $("problem-error").textContent = replay.error || state.problemError || "";
            if (!replay.error) drawStep();
            trace.chart();
        }

        // A box being typed in keeps what is typed, unless the page refused it.
        function fillControls(explore, refsRefused) {
            const typedIn = document.activeElement === refsBox && !refsRefused;
            if (!typedIn && refsBox.value !== explore.refs) refsBox.value = explore.refs;
            if (document.activeElement !== framesBox && framesBox.value !== explore.frames)
                framesBox.value = explore.frames;
            if (document.activeElement !== seedBox && seedBox.value !== explore.seed)
                seedBox.value = explore.seed;
            policyBoxes.show(explore.policies);
        }

        function drawProblem() {
            const failed = Boolean(replay.error);
            for (const id of ["stepper", "window", "grids", "predict"]) $(id).hidden = failed;
            root.querySelector(".chart").hidden = failed;
            if (failed) return;
            drawnWindow = null;
            predict.offer(replay);
            const titles = replay.policies.map((p) => p.title);
            const chart = replay.chart;
            drawChart($("chart"), {
                xs: chart.frames,
                rows: chart.faults,
                xName: "frames",
                yName: "faults",
                describe: (p, i) =>
                    `${titles[p]}, ${chart.frames[i]} frames: ${chart.faults[p][i]} faults`,
            });
            drawLegend($("legend"), titles);
            drawChartTable($("chart-table"), replay.chart, titles);
            $("anomalies").textContent = replay.chart.anomalies.map((a) => `${a.text}.`).join(" ");
        }

        // The grids' columns: the window of references that holds the step shown.
        function drawGrids(step) {
            const window = windowOf(step, count());
            if (window.first === drawnWindow) return window.first;
            drawnWindow = window.first;
            $("window").textContent = windowNote(window, count());
            movePredict((box) => $("grids").after(box));
            put(
                $("grids"),
                replay.policies.map((policy, p) => gridOf(replay, policy, p, window)),
            );
            return window.first;
        }

        function drawStep() {
            const n = count();
            const step = position();
            const first = drawGrids(step);
            // Columns are the row header and then one per reference of the window: column
            // step - first + 1 is the step.
            const column = step - first;
            let rules = `#grids tbody td:nth-child(n+${column + 2}) { visibility: hidden; }`;
            if (step > 0) {
                rules += `#grids tr > :nth-child(${column + 1}) { background: var(--now); }`;
                rules += `#grids thead th:nth-child(${column + 1}) { outline: 2px solid var(--accent); outline-offset: -2px; }`;
            }
            stepStyle.textContent = rules;
            stepper.draw(step, n);
            // Before the last step what comes after it is hidden, unless asked for: the totals
            // and the chart would answer the questions ahead.
            const ahead = step < n && !shown.reveal;
            $("ahead").hidden = !ahead;
            $("chart-body").hidden = ahead;
            const sections = Array.from($("grids").querySelectorAll(":scope > .policy"));
            sections.forEach((section, p) => {
                const policy = replay.policies[p];
                const faults = policy.hit.slice(0, step).filter((hit) => !hit).length;
                const soFar = `after step ${step}: ${counted(faults, "fault")}, ${counted(step - faults, "hit")}`;
                section.querySelector(".totals").textContent =
                    step === n
                        ? policy.totals
                        : ahead
                          ? `${policy.title}, ${soFar}`
                          : `${policy.totals}; ${soFar}`;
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
            put($("step-said"), narration(replay, step));
            predict.draw(replay, step, shown.explore.predict, shown.score, shown.verdict);
            placePredict(sections);
        }

        // The question goes right below the grid of the policy it asks about, so that both are in
        // view.
        function placePredict(sections) {
            const asked = replay.policies.findIndex((p) => p.name === shown.explore.predict);
            const section = sections[Math.max(asked, 0)];
            if (section.nextElementSibling !== $("predict"))
                movePredict((box) => section.after(box));
        }

        const movePredict = (move) => moveKeepingFocus($("predict"), move);

        return { show };
    }

    exports.createExplorer = createExplorer;
})(typeof module === "object" ? module.exports : (globalThis.osdemos ??= {}));
