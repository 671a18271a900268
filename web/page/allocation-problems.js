// The allocation explorer's problems: the one it opens with, and the presets it offers, each
// showing one point on its own storage and policies.
(function (exports) {
    "use strict";

    const presets = [
        {
            // Two holes of 4 are 8 free blocks, and an add of 6 is still refused.
            label: "External fragmentation",
            settings: {
                blocks: "16",
                ops: "A+4,B+4,C+4,D+4,A-,C-,E+6",
                policies: ["lowest", "first"],
            },
        },
        {
            // First fit goes back to the low hole each time; next fit moves on.
            label: "Next fit against first fit",
            settings: { blocks: "16", ops: "A+3,B+3,A-,C+2,D+2,E+2", policies: ["first", "next"] },
        },
        {
            // Best fit leaves a sliver of 1 after each add, and refuses the last one that worst
            // fit places.
            label: "Best fit leaves slivers",
            settings: {
                blocks: "16",
                ops: "A+5,B+1,C+6,D+1,A-,C-,E+4,F+5,G+3,H+2",
                policies: ["best", "worst"],
            },
        },
    ];

    // What the allocation explorer shows when the fragment does not say. predict: the policy
    // that predict-then-check asks about, null for the first one shown; blocksShown: the first
    // block of the window of blocks chosen, null for the one the step changed.
    function allocationDefaults() {
        const { blocks, ops, policies } = presets[0].settings;
        return {
            blocks,
            ops,
            policies: [...policies],
            step: null,
            predict: null,
            blocksShown: null,
        };
    }

    Object.assign(exports, { allocationPresets: presets, allocationDefaults });
})(typeof module === "object" ? module.exports : (globalThis.osdemos ??= {}));
