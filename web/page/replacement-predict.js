// Predict, then check, for page replacement: for the next reference the person says what the
// chosen policy does (a hit, a fault into a free frame, or which page goes), and is told whether
// that was right and why, in the model's words.
(function (exports) {
    "use strict";

    const { html, isolated, put, loadedBefore } = globalThis.osdemos;

    // root: the predict section; model: the model's calls; events.chose(name): a policy was
    // chosen to be asked about; events.answered({right, step, policy}): an answer about `policy`
    // (its name) was given at `step`, right or not: the verdict, which draw() is given back to
    // show; events.leave(): the answers are gone from under the focus.
    function createReplacementPredict(root, model, events) {
        const $ = (id) => root.querySelector(`#${id}`);
        const choice = $("predict-policy");
        const answers = $("answers");
        const question = $("question");
        const verdictLine = $("verdict");
        const scoreLine = $("score");
        choice.addEventListener("change", () => events.chose(choice.value));
        // The answer buttons hold their answer; one listener on their group checks it.
        let asked = null;
        answers.addEventListener("click", (event) => {
            const button = event.target.closest("button");
            if (!button || !asked) return;
            const { policy, step } = asked;
            const truth = policy.hit[step]
                ? "hit"
                : policy.victim[step] < 0
                  ? "free"
                  : String(policy.victim[step]);
            events.answered({ right: button.value === truth, step, policy: policy.name });
        });

        // The policies to choose from, when the replay is new.
        function offer(replay) {
            put(
                choice,
                replay.policies.map((p) => html`<option value="${p.name}">${p.title}</option>`),
            );
        }

        // The question at `step` about the policy the state names (the first if none), the score
        // and the last verdict.
        function draw(replay, step, state) {
            const problem = state.explore;
            const policy =
                replay.policies.find((p) => p.name === problem.predict) || replay.policies[0];
            choice.value = policy.name;
            scoreLine.textContent = `Score: ${state.score.right} right of ${state.score.asked}.`;
            const verdict = state.verdict;
            const judged = verdict && replay.policies.find((p) => p.name === verdict.policy);
            verdictLine.textContent = judged
                ? `${verdict.right ? "Right" : "Not quite"}: ${model.replacementWhy(problem, judged.name, verdict.step)}`
                : "";
            // A person answering by keyboard stays among the answers as they are made anew.
            const answering = answers.contains(document.activeElement);
            const count = replay.references.length;
            if (step === count) {
                asked = null;
                answers.replaceChildren();
                if (answering) events.leave();
                question.textContent =
                    count === 0
                        ? "Type some references first."
                        : "Every reference has been replayed. Go to the start to predict again.";
                return;
            }
            asked = { policy, step };
            const k = replay.frames;
            put(
                question,
                html`Step ${step + 1}: page ${isolated(replay.pages[replay.references[step]])} comes next. What does ${policy.title} do?`,
            );
            const loaded = loadedBefore(policy, k, step);
            const choices = [html`<button type="button" value="hit">Hit</button>`];
            if (loaded.length < k)
                choices.push(
                    html`<button type="button" value="free">Fault: into a free frame</button>`,
                );
            else
                for (const page of loaded)
                    choices.push(
                        html`<button type="button" value="${page}">Fault: ${isolated(replay.pages[page])} goes</button>`,
                    );
            put(answers, choices);
            if (answering) answers.firstElementChild.focus();
        }

        return { offer, draw };
    }

    Object.assign(exports, { createReplacementPredict });
})(typeof module === "object" ? module.exports : (globalThis.osdemos ??= {}));
