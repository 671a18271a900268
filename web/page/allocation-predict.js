// Predict, then check, for block allocation: for the next add the person says the first block the
// chosen policy gives it, or that it refuses it, and is told whether that was right and why (the
// model's words: which hole it took and why it passed over the others).
(function (exports) {
    "use strict";

    const { html, isolated, put } = globalThis.osdemos;

    // root: the predict section; model: the model's calls; events.chose(name): a policy was
    // chosen to be asked about; events.answered({right, step, policy}): an answer about the add
    // at `step` (from 0) was given, right or not: the verdict, which draw() is given back to
    // show; events.leave(): the answers are gone from under the focus.
    function createAllocationPredict(root, model, events) {
        const $ = (id) => root.querySelector(`#${id}`);
        const choice = $("a-predict-policy");
        const block = $("a-answer-block");
        const answers = root.querySelector(".answers");
        const question = $("a-question");
        const verdictLine = $("a-verdict");
        const scoreLine = $("a-score");
        choice.addEventListener("change", () => events.chose(choice.value));
        let asked = null;
        let lastAsked = null; // the step asked about last, whose typed answer is kept
        const answer = (given) => {
            if (!asked) return;
            const { policy, step } = asked;
            const first = policy.steps[step].first;
            const right = given === null ? first < 0 : first >= 0 && given === first;
            events.answered({ right, step, policy: policy.name });
        };
        $("a-check").addEventListener("click", () => {
            if (/^\d+$/.test(block.value.trim())) answer(Number(block.value));
            else block.focus();
        });
        block.addEventListener("keydown", (event) => {
            if (event.key !== "Enter") return;
            event.preventDefault();
            $("a-check").click();
        });
        $("a-refused").addEventListener("click", () => answer(null));

        // The policies to choose from, when the replay is new.
        function offer(replay) {
            put(
                choice,
                replay.policies.map((p) => html`<option value="${p.name}">${p.title}</option>`),
            );
            block.max = String(replay.blocks - 1);
        }

        // The question at `step` about the policy the state names (the first if none), the score
        // and the last verdict.
        function draw(replay, step, state) {
            const problem = state.allocate;
            const policy =
                replay.policies.find((p) => p.name === problem.predict) || replay.policies[0];
            choice.value = policy.name;
            scoreLine.textContent = `Score: ${state.score.right} right of ${state.score.asked}.`;
            const verdict = state.verdict;
            const judged = verdict && replay.policies.find((p) => p.name === verdict.policy);
            verdictLine.textContent = judged
                ? `${verdict.right ? "Right" : "Not quite"}: ${model.allocationWhy(problem, judged.name, verdict.step)}`
                : "";
            const answering = answers.contains(document.activeElement);
            const count = replay.operations.length;
            const operation = replay.operations[step];
            asked = null;
            answers.hidden = true;
            if (step === count) {
                question.textContent =
                    count === 0
                        ? "Type some operations first."
                        : "Every operation has been done. Go to the start to predict again.";
            } else if (policy.steps[step].first < 0 && policy.steps[step].result !== "refused") {
                put(
                    question,
                    html`Step ${step + 1}, ${isolated(operation)}, frees a file: step forward to the next add.`,
                );
            } else {
                asked = { policy, step };
                answers.hidden = false;
                put(
                    question,
                    html`Step ${step + 1}: ${isolated(operation)} comes next. Which block does ${policy.title} give it first, or does it refuse it?`,
                );
                if (lastAsked !== step) block.value = "";
                lastAsked = step;
                return;
            }
            if (answering) events.leave();
        }

        return { offer, draw };
    }

    Object.assign(exports, { createAllocationPredict });
})(typeof module === "object" ? module.exports : (globalThis.osdemos ??= {}));
