// What both explorers are made of: the problem's controls (a box typed at length, number boxes,
// the policies from the model's table, presets, a generator), the stepper and its keys, where the
// question of predict-then-check sits, what is hidden until the last step, and the drawing of the
// page's state. An explorer (replacement-explorer.js, allocation-explorer.js) says only what
// differs: its elements, how it solves and draws a problem, and its questions. Every element is
// looked up once, here; the state is the page's (page.js), and what is drawn is only a cache of it.
(function (exports) {
    "use strict";

    const { createStepper, createPolicyBoxes, html, put } = globalThis.osdemos;

    // How long typing pauses before what is typed is taken.
    const typingPause = 150;

    // root: the explorer's section; change(patch): the person changed the explorer's settings, or
    // answered (score, verdict), or a problem could not be made (problemError), or asked to see
    // what is ahead (reveal). spec:
    //   name: the explorer's name in the page's state ("explore", "allocate")
    //   noun: what a step replays ("reference")
    //   ids: {typed, error, stepper, said, ahead, reveal, chartBody, drawn, predict, policies,
    //         presets, generate}: the ids of its parts; `drawn` holds a section per policy
    //   numbers: {setting: id} the number boxes, each a setting of the problem
    //   problemKeys: the settings a problem is made of
    //   policies: the model's [{name, title, uses}]; settingsOf: {setting: id of its field}, the
    //     fields shown only when a chosen policy uses their setting
    //   presets: [{label, settings}]
    //   solve(state): the model's answer for the explorer's state, or {error}
    //   count(answer): its steps
    //   generate(): the settings drawn from the generator's boxes, or {problemError}
    //   drawProblem(answer), drawStep(answer, step, state, ahead): draw it, the latter returning
    //     the policies' sections in order
    //   makePredict(events, element): predict-then-check's {offer(answer), draw(answer, step,
    //     state)}, told of the person's answers by `events` (chose, answered, leave)
    function createExplorerShell(root, spec, change) {
        const elements = {};
        const element = (id) => (elements[id] ??= root.querySelector(`#${id}`));
        const ids = spec.ids;
        const typedBox = element(ids.typed);
        const numberBoxes = Object.entries(spec.numbers).map(([key, id]) => [key, element(id)]);
        let answer = null;
        let drawnFor = null;
        let shown = null;

        const count = () => (answer && !answer.error ? spec.count(answer) : 0);
        // The step shown: 0 before the first, count() after the last.
        const position = () => {
            const step = shown[spec.name].step;
            return step === null ? count() : Math.min(step, count());
        };
        const goTo = (step) => {
            if (!answer || answer.error) return;
            if (step !== null && (step < 0 || step > count())) return;
            change({ step: step === count() ? null : step });
        };
        const stepper = createStepper(element(ids.stepper), root, goTo, position, spec.noun);
        const predict = spec.makePredict(
            {
                chose: (name) => change({ predict: name }),
                answered: (verdict) => change(answeredChange(shown.score, verdict, count())),
                leave: () => element(ids.stepper).querySelector('[data-go="start"]').focus(),
            },
            element,
        );

        const policyBoxes = createPolicyBoxes(element(ids.policies), spec.policies, (chosen) =>
            change({ policies: chosen }),
        );
        put(
            element(ids.presets),
            spec.presets.map(
                ({ label }, i) => html`<button type="button" data-preset="${i}">${label}</button>`,
            ),
        );
        element(ids.presets).addEventListener("click", (event) => {
            const button = event.target.closest("button[data-preset]");
            if (button)
                change({ ...spec.presets[Number(button.dataset.preset)].settings, step: null });
        });
        element(ids.reveal).addEventListener("click", () => change({ reveal: true }));
        let typing = null;
        typedBox.addEventListener("input", () => {
            clearTimeout(typing);
            typing = setTimeout(
                () => change({ [spec.typed]: typedBox.value, step: null }),
                typingPause,
            );
        });
        // The same problem under other numbers: the step shown stays.
        for (const [key, box] of numberBoxes)
            box.addEventListener("input", () => change({ [key]: box.value.trim() }));
        element(ids.generate).addEventListener("click", () => change(spec.generate()));

        // The settings' fields that a chosen policy uses, shown; the others hidden.
        function showSettings(chosen) {
            for (const [setting, id] of Object.entries(spec.settingsOf ?? {})) {
                const used = spec.policies.some(
                    (policy) => chosen.includes(policy.name) && policy.uses.includes(setting),
                );
                element(id).hidden = !used;
            }
        }

        // A box being typed in keeps what is typed, unless the page refused it.
        function fillControls(settings, typedRefused) {
            const typedIn = document.activeElement === typedBox && !typedRefused;
            if (!typedIn && typedBox.value !== settings[spec.typed])
                typedBox.value = settings[spec.typed];
            for (const [key, box] of numberBoxes)
                if (document.activeElement !== box && box.value !== settings[key])
                    box.value = settings[key];
            policyBoxes.show(settings.policies);
            showSettings(settings.policies);
        }

        // Page state -> what is drawn. state: the page's, its explorer's settings under
        // spec.name; said.refused: what was just typed was not taken, and the box shows the
        // problem's again.
        function show(state, said = {}) {
            shown = state;
            const settings = state[spec.name];
            fillControls(settings, Boolean(said.refused));
            const problem = JSON.stringify(spec.problemKeys.map((key) => settings[key]));
            if (problem !== drawnFor) {
                drawnFor = problem;
                answer = spec.solve(settings);
                drawProblem();
            }
            element(ids.error).textContent = answer.error || state.problemError || "";
            if (!answer.error) drawStep();
        }

        function drawProblem() {
            const failed = Boolean(answer.error);
            for (const id of [ids.stepper, ids.said, ids.drawn, ids.predict, ids.chart])
                element(id).hidden = failed;
            if (failed) return;
            predict.offer(answer);
            spec.drawProblem(answer);
        }

        function drawStep() {
            const n = count();
            const step = position();
            stepper.draw(step, n);
            // Before the last step what comes after it is hidden, unless asked for: the totals
            // and the charts would answer the questions ahead.
            const ahead = step < n && !shown.reveal;
            element(ids.ahead).hidden = !ahead;
            element(ids.chartBody).hidden = ahead;
            const sections = spec.drawStep(answer, step, shown, ahead);
            predict.draw(answer, step, shown);
            placePredict(sections);
        }

        // The question goes right below the section of the policy it asks about, so that both are
        // in view.
        function placePredict(sections) {
            const asked = answer.policies.findIndex((p) => p.name === shown[spec.name].predict);
            const section = sections[Math.max(asked, 0)];
            const box = element(ids.predict);
            if (section && section.nextElementSibling !== box)
                moveKeepingFocus(box, (moved) => section.after(moved));
        }

        // Moves the question out of the drawn sections before they are made anew.
        function beforeRedraw() {
            moveKeepingFocus(element(ids.predict), (box) => element(ids.drawn).after(box));
        }

        return { show, element, beforeRedraw, current: () => answer };
    }

    // Moves a box by move(box), the focus kept where it was in it: an element taken out of the
    // page loses the focus, and a person answering by keyboard would lose the answers.
    function moveKeepingFocus(box, move) {
        const focused = box.contains(document.activeElement) ? document.activeElement : null;
        move(box);
        if (focused) focused.focus();
    }

    // What an answer changes in an explorer's state: the score counted on, the verdict kept, and
    // the step moved on to show what happened (null: the end, which is `count`).
    function answeredChange(score, verdict, count) {
        return {
            score: { right: score.right + (verdict.right ? 1 : 0), asked: score.asked + 1 },
            verdict,
            step: verdict.step + 1 === count ? null : verdict.step + 1,
        };
    }

    Object.assign(exports, { createExplorerShell, answeredChange });
})(typeof module === "object" ? module.exports : (globalThis.osdemos ??= {}));
