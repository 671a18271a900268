// Predict, then check, for page replacement: the question for the next reference, what the chosen
// policy does (a hit, a fault into a free frame, or which page goes), and the answers to give.
// The shell (explorer-shell.js) keeps the score and shows the verdict in the model's words.
(function (exports) {
    "use strict";

    const { html, isolated, put, loadedBefore } = globalThis.osdemos;

    // root: the predict section; events.answered({right, step, policy}): an answer about `policy`
    // (its name) was given at `step`, right or not; events.leave(): the answers are gone from
    // under the focus. Returns ask(replay, policy, step): the question at `step` about `policy`.
    function createReplacementAsk(root, events) {
        const answers = root.querySelector("#answers");
        const question = root.querySelector("#question");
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

        return function ask(replay, policy, step) {
            // A person answering by keyboard stays among the answers as they are made anew.
            const answering = answers.contains(document.activeElement);
            const count = replay.references.length;
            if (step === count) {
                asked = null;
                answers.replaceChildren();
                question.textContent =
                    count === 0
                        ? "Type some references first."
                        : "Every reference has been replayed. Go to the start to predict again.";
                if (answering) events.leave();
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
        };
    }

    Object.assign(exports, { createReplacementAsk });
})(typeof module === "object" ? module.exports : (globalThis.osdemos ??= {}));
