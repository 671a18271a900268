// The page replacement explorer's problems: the one it opens with, and the presets it offers.
(function (exports) {
    "use strict";

    const belady = "1,2,3,4,1,2,5,1,2,3,4,5";
    // The reference strings the explorer offers as they stand: the one that shows Belady's
    // anomaly, the one most textbooks trace, and one with writes for the policies that use R and
    // M.
    const presets = [
        { label: "Belady's string", settings: { refs: belady } },
        {
            label: "The textbook string",
            settings: { refs: "7,0,1,2,0,3,0,4,2,3,0,3,2,1,2,0,1,7,0,1" },
        },
        {
            label: "Writes, for NRU and WSClock",
            settings: {
                refs: "1,2*,3,1,4*,2,5,1*,2,3,4,5*",
                policies: ["nru", "eclock", "wsclock"],
                tick: "2",
                tau: "3",
            },
        },
    ];

    // What the explorer shows when the fragment does not say. The settings left empty take the
    // model's defaults. predict: the policy that predict-then-check asks about, null for the first
    // one shown.
    function explorerDefaults() {
        return {
            refs: belady,
            frames: "3",
            policies: ["fifo", "lru", "opt"],
            seed: "0",
            tick: "",
            bits: "",
            tau: "",
            step: null,
            predict: null,
        };
    }

    Object.assign(exports, { belady, presets, explorerDefaults });
})(typeof module === "object" ? module.exports : (globalThis.osdemos ??= {}));
