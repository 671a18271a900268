// The page replacement explorer's problems: the one it opens with, and the presets it offers.
(function (exports) {
    "use strict";

    const belady = "1,2,3,4,1,2,5,1,2,3,4,5";
    // The reference strings the explorer offers as they stand: the one that shows Belady's
    // anomaly, and the one most textbooks trace.
    const presets = [
        { label: "Belady's string", refs: belady },
        { label: "The textbook string", refs: "7,0,1,2,0,3,0,4,2,3,0,3,2,1,2,0,1,7,0,1" },
    ];

    // What the explorer shows when the fragment does not say. predict: the policy that
    // predict-then-check asks about, null for the first one shown.
    function explorerDefaults() {
        return {
            refs: belady,
            frames: "3",
            policies: ["fifo", "lru", "opt"],
            seed: "0",
            step: null,
            predict: null,
        };
    }

    Object.assign(exports, { belady, presets, explorerDefaults });
})(typeof module === "object" ? module.exports : (globalThis.osdemos ??= {}));
