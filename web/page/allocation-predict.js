// Predict, then check, for block allocation: the question for the next add, the first block the
// chosen policy gives it or that it refuses it, and the box and buttons to answer with. The shell
// (explorer-shell.js) keeps the score and shows the verdict in the model's words.
(function (exports) {
    "use strict";

    const { html, isolated, put } = globalThis.osdemos;

    // root: the predict section; events.answered({right, step, policy}): an answer about the add
    // at `step` (from 0) was given, right or not; events.leave(): the answers are gone from under
    // the focus. Returns ask(replay, policy, step): the question at `step` about `policy`.
    function createAllocationAsk(root, events) {
        const block = root.querySelector("#a-answer-block");
        const check = root.querySelector("#a-check");
        const answers = root.querySelector(".answers");
        const question = root.querySelector("#a-question");
        const note = root.querySelector("#a-answer-note");
        let asked = null;
        let lastAsked = null; // the step asked about last, whose typed answer is kept
        const answer = (given) => {
            if (!asked) return;
            const { policy, step } = asked;
            const first = policy.steps[step].first;
            const right = given === null ? first < 0 : first >= 0 && given === first;
            events.answered({ right, step, policy: policy.name });
        };
        check.addEventListener("click", () => {
            if (!asked) return;
            const wrong = notABlock(block, asked.blocks);
            note.textContent = wrong;
            if (wrong) block.focus();
            else answer(Number(block.value));
        });
        block.addEventListener("keydown", (event) => {
            if (event.key !== "Enter") return;
            event.preventDefault();
            check.click();
        });
        root.querySelector("#a-refused").addEventListener("click", () => answer(null));

        return function ask(replay, policy, step) {
            block.max = String(replay.blocks - 1);
            if (lastAsked !== step) note.textContent = "";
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
                asked = { policy, step, blocks: replay.blocks };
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
        };
    }

    // What is wrong with the answer in `box` for a storage of `blocks` blocks, or "".
    function notABlock(box, blocks) {
        const typed = box.value.trim();
        const range = `from 0 to ${blocks - 1}`;
        if (box.validity.badInput) return `That is not a block: type a whole number ${range}.`;
        if (typed === "") return `Type the first block, ${range}, or choose Refused.`;
        if (!/^\d+$/.test(typed)) return `${typed} is not a block: type a whole number ${range}.`;
        if (Number(typed) >= blocks)
            return `${typed} is not a block of this storage: its blocks are 0 to ${blocks - 1}.`;
        return "";
    }

    Object.assign(exports, { createAllocationAsk });
})(typeof module === "object" ? module.exports : (globalThis.osdemos ??= {}));
