// The Policies check boxes of either explorer: one a policy, in the model's order; a change tells
// the explorer the policies now chosen.
(function (exports) {
    "use strict";

    // fieldset: where the boxes go (after its legend), their group named by its id; policies:
    // [{name, title}]; chose(names): the policies checked, in the model's order, after a change.
    function createPolicyBoxes(fieldset, policies, chose) {
        for (const { name, title } of policies) {
            const label = document.createElement("label");
            const box = document.createElement("input");
            Object.assign(box, { type: "checkbox", name: fieldset.id, value: name });
            label.append(box, ` ${title}`);
            fieldset.appendChild(label);
        }
        fieldset.addEventListener("change", () =>
            chose(Array.from(fieldset.querySelectorAll("input:checked"), (box) => box.value)),
        );

        // Checks the boxes of the policies named in `chosen`, and only those.
        function show(chosen) {
            for (const box of fieldset.querySelectorAll("input"))
                box.checked = chosen.includes(box.value);
        }

        return { show };
    }

    exports.createPolicyBoxes = createPolicyBoxes;
})(typeof module === "object" ? module.exports : (globalThis.osdemos ??= {}));
