// Stepping through a replay, in either explorer: the Start, Back, Forward and End buttons, the keys
// that do the same from anywhere in the explorer, and where the replay stands.
(function (exports) {
    "use strict";

    const { counted } = globalThis.osdemos;

    // A control that uses the arrows, Home and End itself keeps them: a text box, a list, a region
    // that scrolls sideways, a list of tabs. Buttons and check boxes do nothing with them.
    const ownsKeys = (target) =>
        target.closest(
            'input:not([type="checkbox"]), textarea, select, [role="region"], [role="tablist"]',
        ) !== null;

    // root: the stepper's group, its buttons marked data-go="start", "back", "forward" and "end";
    // keysFrom: the part of the page whose keys step (the explorer); goTo(step): the person asked
    // for a step (null: the end), which may be out of range; at(): the step shown now; noun: what
    // a step replays ("reference").
    function createStepper(root, keysFrom, goTo, at, noun) {
        const button = (go) => root.querySelector(`[data-go="${go}"]`);
        const position = root.querySelector(".position");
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
            position.textContent =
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

    Object.assign(exports, { createStepper });
})(typeof module === "object" ? module.exports : (globalThis.osdemos ??= {}));
