// Stepping through a replay, in either explorer: the Start, Back, Forward and End buttons, the keys
// that do the same from anywhere in the explorer, and where the replay stands; and what a screen
// reader is told at each step of page replacement.
(function (exports) {
    "use strict";

    const { counted, html, isolated } = globalThis.osdemos;

    // A control that uses the arrows, Home and End itself keeps them: a text box, a list, a region
    // that scrolls sideways. Buttons and check boxes do nothing with them.
    const ownsKeys = (target) =>
        target.closest('input:not([type="checkbox"]), textarea, select, [role="region"]') !== null;

    // root: the stepper's group, its buttons marked data-go="start", "back", "forward" and "end";
    // keysFrom: the part of the page whose keys step (the explorer); goTo(step): the person asked
    // for a step (null: the end), which may be out of range; at(): the step shown now; noun: what
    // a step replays ("reference").
    function createStepper(root, keysFrom, goTo, at, noun) {
        const button = (go) => root.querySelector(`[data-go="${go}"]`);
        button("start").addEventListener("click", () => goTo(0));
        button("back").addEventListener("click", () => goTo(at() - 1));
        button("forward").addEventListener("click", () => goTo(at() + 1));
        button("end").addEventListener("click", () => goTo(null));
        keysFrom.addEventListener("keydown", (event) => {
            if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
            if (ownsKeys(event.target)) return;
            const to = { ArrowLeft: at() - 1, ArrowRight: at() + 1, Home: 0, End: null }[event.key];
            if (to === undefined) return;
            event.preventDefault();
            goTo(to);
        });

        // Shows step `step` of `count`.
        function draw(step, count) {
            root.querySelector(".position").textContent =
                step === 0 ? `Start, ${counted(count, noun)}` : `Step ${step} of ${count}`;
            // A button disabled under the focus would drop it to the page and end stepping by
            // keys: the focus moves to the stepper's other end instead.
            const stepping = root.contains(document.activeElement);
            button("start").disabled = button("back").disabled = step === 0;
            button("forward").disabled = button("end").disabled = step === count;
            if (stepping && document.activeElement.disabled)
                button(step === 0 ? "forward" : "back").focus();
        }

        return { draw };
    }

    // What a screen reader announces at a step: the page and what each policy did, as markup in
    // which each page's name is isolated from the words around it.
    function narration(replay, step) {
        const count = replay.references.length;
        if (step === 0)
            return html`Start: none of the ${counted(count, "reference")} replayed yet.`;
        const s = step - 1;
        const name = (page) => isolated(replay.pages[page]);
        const done = replay.policies.map((policy, p) => {
            const said = (() => {
                if (policy.hit[s]) return html`${policy.title} hit`;
                const into = `frame ${policy.slot[s] + 1}`;
                if (policy.victim[s] < 0) return html`${policy.title} fault into free ${into}`;
                return html`${policy.title} fault, ${name(policy.victim[s])} replaced in ${into}`;
            })();
            return p === 0 ? said : html`; ${said}`;
        });
        return html`Step ${step} of ${count}, page ${name(replay.references[s])}: ${done}.`;
    }

    Object.assign(exports, { createStepper, narration });
})(typeof module === "object" ? module.exports : (globalThis.osdemos ??= {}));
