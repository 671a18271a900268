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
    // what is ahead (reveal). The explorer's parts have the same ids but for a prefix ("a-"):
    // problem-error, stepper, step-said, ahead, reveal, chart-section, chart-body, predict,
    // predict-policy, verdict, score, policies, presets, generate. spec:
    //   name: the explorer's name in the page's state ("explore", "allocate")
    //   prefix: of its ids; typed, drawn: the ids of the box typed at length and of the part
    //     that draws the problem (a section per policy), hidden with the stepper, the step's
    //     words, predict and the charts while the problem cannot be solved
    //   noun: what a step replays ("reference")
    //   typedSetting: the setting typed in the box; numbers: {setting: id} the number boxes
    //   problemKeys: the settings a problem is made of
    //   policies: the model's [{name, title, uses}]; settingsOf: {setting: id of its field}, the
    //     fields shown only when a chosen policy uses their setting
    //   presets: [{label, settings}]
    //   generator: {boxes: the ids of its boxes, draw(...their values): the model's answer,
    //     setting: what it gives, answer: its name in the answer}
    //   solve(state): the model's answer for the explorer's state, or {error}
    //   steps: the name of the answer's list with an entry a step
    //   drawProblem(answer), drawStep(answer, step, state, ahead, markStep): draw it, the latter
    //     setting the style rules that show the step by markStep(rules), and returning the
    //     policies' sections in order
    //   why(problem, policy, step): the model's words for what `policy` did at `step`
    //   ask(answer, policy, step, state, events): the question of predict-then-check and its
    //     answers, made by makeAsk(events, element); events: chose, answered, leave
    function createExplorerShell(root, spec, change) {
        const elements = {};
        const element = (id) => (elements[id] ??= root.querySelector(`#${id}`));
        const part = (name) => element(spec.prefix + name);
        const typedBox = element(spec.typed);
        // The rules that show the step: what comes after it hidden, its row or column marked.
        const stepStyle = document.createElement("style");
        document.head.appendChild(stepStyle);
        const markStep = (rules) => {
            stepStyle.textContent = rules;
        };
        const numberBoxes = Object.entries(spec.numbers).map(([key, id]) => [key, element(id)]);
        let answer = null;
        let drawnFor = null;
        let shown = null;

        const count = () => (answer && !answer.error ? answer[spec.steps].length : 0);
        // The step shown: 0 before the first, count() after the last.
        const position = () => {
            const step = shown[spec.name].step;
            return step === null ? count() : Math.min(step, count());
        };
        const goTo = (step) => {
            if (!answer || answer.error) return;
            if (step !== null && (step < 0 || step > count())) return;
            // A verdict is of the step just answered: stepping leaves it behind.
            change({ step: step === count() ? null : step, verdict: null });
        };
        const stepper = createStepper(part("stepper"), root, goTo, position, spec.noun);
        const ask = spec.makeAsk(
            {
                answered: (verdict) => change(answeredChange(shown.score, verdict, count())),
                // To the question, which says what comes next: on Start, the next Enter would
                // begin again.
                leave: () => part("question").focus(),
            },
            element,
        );
        const predictChoice = part("predict-policy");
        predictChoice.addEventListener("change", () => change({ predict: predictChoice.value }));

        const policyBoxes = createPolicyBoxes(part("policies"), spec.policies, (chosen) =>
            change({ policies: chosen }),
        );
        put(
            part("presets"),
            spec.presets.map(
                ({ label }, i) => html`<button type="button" data-preset="${i}">${label}</button>`,
            ),
        );
        part("presets").addEventListener("click", (event) => {
            const button = event.target.closest("button[data-preset]");
            if (button)
                change({ ...spec.presets[Number(button.dataset.preset)].settings, step: null });
        });
        part("reveal").addEventListener("click", () => change({ reveal: true }));
        let typing = null;
        typedBox.addEventListener("input", () => {
            clearTimeout(typing);
            typing = setTimeout(
                () => change({ [spec.typedSetting]: typedBox.value, step: null }),
                typingPause,
            );
        });
        // The same problem under other numbers: the step shown stays.
        for (const [key, box] of numberBoxes)
            box.addEventListener("input", () => change({ [key]: box.value.trim() }));
        part("generate").addEventListener("click", () => {
            const { boxes, draw, setting, answer: named } = spec.generator;
            const drawn = draw(...boxes.map((id) => element(id).value.trim()));
            change(
                drawn.error
                    ? { problemError: drawn.error }
                    : { [setting]: drawn[named], step: null },
            );
        });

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
            if (!typedIn && typedBox.value !== settings[spec.typedSetting])
                typedBox.value = settings[spec.typedSetting];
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
            // What was just refused, then what is wrong with the problem the controls hold.
            part("problem-error").textContent = [state.problemError, answer.error]
                .filter(Boolean)
                .join(" ");
            if (!answer.error) drawStep();
        }

        function drawProblem() {
            const failed = Boolean(answer.error);
            for (const name of ["stepper", "step-said", "predict", "chart-section"])
                part(name).hidden = failed;
            element(spec.drawn).hidden = failed;
            if (failed) return;
            put(
                predictChoice,
                answer.policies.map((p) => html`<option value="${p.name}">${p.title}</option>`),
            );
            spec.drawProblem(answer);
        }

        function drawStep() {
            const n = count();
            const step = position();
            stepper.draw(step, n);
            // Before the last step what comes after it is hidden, unless asked for: the totals
            // and the charts would answer the questions ahead.
            const ahead = step < n && !shown.reveal;
            part("ahead").hidden = !ahead;
            part("chart-body").hidden = ahead;
            const sections = spec.drawStep(answer, step, shown, ahead, markStep);
            drawPredict(step);
            placePredict(sections);
        }

        // Predict, then check: the policy asked about (the first if none), the score, the verdict
        // of the step just answered in the model's words, and the question.
        function drawPredict(step) {
            const problem = shown[spec.name];
            const policy =
                answer.policies.find((p) => p.name === problem.predict) || answer.policies[0];
            predictChoice.value = policy.name;
            const { score, verdict } = shown;
            part("score").textContent = `Score: ${score.right} right of ${score.asked}.`;
            // The verdict is of the step just answered, beside the question that follows it.
            const judged =
                verdict &&
                verdict.step + 1 === step &&
                answer.policies.some((p) => p.name === verdict.policy);
            part("verdict").textContent = judged
                ? `${verdict.right ? "Right" : "Not quite"}: ${spec.why(problem, verdict.policy, verdict.step)}`
                : "";
            ask(answer, policy, step);
        }

        // The question goes right below the section of the policy it asks about, so that both are
        // in view.
        function placePredict(sections) {
            const asked = answer.policies.findIndex((p) => p.name === shown[spec.name].predict);
            const section = sections[Math.max(asked, 0)];
            const box = part("predict");
            if (section && section.nextElementSibling !== box)
                moveKeepingFocus(box, (moved) => section.after(moved));
        }

        // Moves the question out of the drawn sections before they are made anew.
        function beforeRedraw() {
            moveKeepingFocus(part("predict"), (box) => element(spec.drawn).after(box));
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
