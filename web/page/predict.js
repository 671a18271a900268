// Predict, then check: for the next reference the person says what the chosen policy does (a hit,
// a fault into a free frame, or which page goes), and is told whether that was right and why.
(function (exports) {
    "use strict";

    const { html, isolated, put, loadedBefore } = globalThis.osdemos;

    // Why the model did what it did at a step, in words, each page's name isolated from them.
    function why(replay, policy, step) {
        const name = (page) => isolated(replay.pages[page]);
        const page = name(replay.references[step]);
        const frame = `frame ${policy.slot[step] + 1}`;
        if (policy.hit[step]) return html`${page} is in ${frame}, so it is a hit.`;
        const victim = policy.victim[step];
        if (victim < 0)
            return html`${page} is in no frame, and ${frame} is free, so it comes in there.`;
        const gone = name(victim);
        const because = policy.why[step];
        const reason = {
            fifo: html`${gone} has been in memory longest (loaded at step ${because})`,
            lru: html`${gone} was used least recently (last at step ${because})`,
            opt:
                because === 0
                    ? html`${gone} is not used again`
                    : html`${gone} is used again farthest ahead (at step ${because})`,
            clock: html`the hand, starting at frame ${because}, clears each use bit that is set as it passes and stops at ${gone}, whose bit is clear`,
            random: html`${frame} was drawn at random`,
        }[policy.name];
        return html`${page} is in no frame, and every frame is taken: ${policy.title} replaces ${gone} in ${frame}, because ${reason}.`;
    }

    // root: the predict section; events.chose(name): a policy was chosen to be asked about;
    // events.answered({right, step, policy}): an answer about `policy` (its name) was given at
    // `step`, right or not: the verdict, which draw() is given back to show.
    function createPredict(root, events) {
        const $ = (id) => root.querySelector(`#${id}`);
        const choice = $("predict-policy");
        choice.addEventListener("change", () => events.chose(choice.value));
        // The answer buttons hold their answer; one listener on their group checks it.
        let asked = null;
        $("answers").addEventListener("click", (event) => {
            const button = event.target.closest("button");
            if (!button || !asked) return;
            const { policy, step } = asked;
            const hit = policy.hit[step] === 1;
            const truth = hit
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

        // The question at `step` about the policy named `chosen` (the first if none), the score
        // and the last verdict.
        function draw(replay, step, chosen, score, verdict) {
            const policy = replay.policies.find((p) => p.name === chosen) || replay.policies[0];
            choice.value = policy.name;
            $("score").textContent = `Score: ${score.right} right of ${score.asked}.`;
            const judged = verdict && replay.policies.find((p) => p.name === verdict.policy);
            put(
                $("verdict"),
                judged
                    ? html`${verdict.right ? "Right" : "Not quite"}: ${why(replay, judged, verdict.step)}`
                    : "",
            );
            const answers = $("answers");
            // A person answering by keyboard stays among the answers as they are made anew.
            const answering = answers.contains(document.activeElement);
            const count = replay.references.length;
            if (step === count) {
                asked = null;
                answers.replaceChildren();
                if (answering) events.leave();
                $("question").textContent =
                    count === 0
                        ? "Type some references first."
                        : "Every reference has been replayed. Go to the start to predict again.";
                return;
            }
            asked = { replay, policy, step };
            const k = replay.frames;
            put(
                $("question"),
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

    // Moves a predict box by move(box), the focus kept where it was in it: an element taken out of
    // the page loses the focus, and a person answering by keyboard would lose the answers.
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

    Object.assign(exports, { createPredict, moveKeepingFocus, answeredChange });
})(typeof module === "object" ? module.exports : (globalThis.osdemos ??= {}));
