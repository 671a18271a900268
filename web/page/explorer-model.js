// The page replacement and block allocation models, compiled to WebAssembly (osdemos_explorer(),
// inlined before this script): every number, every sentence about a result and every limit the
// explorers show comes from them. Texts go in as bytes, JSON comes out.
(function (exports) {
    "use strict";

    // The calls of a started module `wasm`: call(entry, ...texts) calls `entry` with each text (a
    // string or bytes) as (bytes, length) and reads the JSON it answers. Whole in itself, since the
    // trace worker runs it from its source.
    function callerOf(wasm) {
        const encoder = new TextEncoder();
        const decoder = new TextDecoder();
        return (entry, ...texts) => {
            const held = texts.map((text) => {
                const bytes = typeof text === "string" ? encoder.encode(text) : text;
                const at = wasm._malloc(bytes.length + 1);
                wasm.HEAPU8.set(bytes, at);
                return [at, bytes.length];
            });
            try {
                const at = entry(...held.flat());
                const end = wasm.HEAPU8.indexOf(0, at);
                return JSON.parse(decoder.decode(wasm.HEAPU8.subarray(at, end)));
            } finally {
                for (const [at] of held) wasm._free(at);
            }
        };
    }

    // The page replacement settings of `problem` in the fragment's words, as the model reads them:
    // "frames=3&seed=0&tick=4"; a setting left empty takes the model's default.
    function settingsText(problem) {
        return ["frames", "seed", "tick", "bits", "tau"]
            .filter((key) => problem[key] !== undefined && problem[key] !== "")
            .map((key) => `${key}=${problem[key]}`)
            .join("&");
    }

    // Resolves to the model's calls once its module has started.
    async function loadExplorerModel(makeModule = globalThis.osdemos_explorer) {
        const wasm = await makeModule({ print: () => {}, printErr: (text) => console.warn(text) });
        const call = callerOf(wasm);
        const limits = call(wasm._explorer_limits);
        const replacementPolicies = call(wasm._explorer_policies);
        const allocationPolicies = call(wasm._allocation_policies);

        return {
            // What the explorers take: {references, frames, blocks, operations, generatedPages,
            // tick, bits, tau, accessBytes, accessLine} at most, and the settings' defaults
            // {defaults: {tick, bits, tau}}.
            limits,
            // The page replacement policies in the model's order: [{name, title, uses, shows,
            // stack}] (explorer.hpp says what each means).
            replacementPolicies,
            // The replay and the chart (explorer.hpp says what is in them), or {error}.
            explore: (problem) =>
                call(
                    wasm._explorer_explore,
                    problem.refs,
                    problem.policies.join(","),
                    settingsText(problem),
                ),
            // What is said at `step`: {said, alone, withTotals}, or {error}.
            replacementStep: (problem, step) =>
                call(
                    wasm._explorer_step,
                    problem.refs,
                    problem.policies.join(","),
                    settingsText(problem),
                    String(step),
                ),
            // Why `policy` did what it did at `step` (from 0), in words.
            replacementWhy: (problem, policy, step) =>
                call(wasm._explorer_why, problem.refs, policy, settingsText(problem), String(step))
                    .why,
            // {references} drawn as pagesim draws them, or {error}.
            generate: (count, pages, seed) =>
                call(wasm._explorer_generate, String(count), String(pages), String(seed)),
            // The references pagefifo traced from this input, separated by commas, or "".
            pagefifoReferences: (input) =>
                call(wasm._explorer_pagefifo_references, input).references,
            // The allocation policies, [{name, title}] in the model's order.
            allocationPolicies,
            // Every step of every policy and the chart (allocation.hpp says what), or {error}.
            allocate: ({ blocks, ops, policies }) =>
                call(wasm._allocation_allocate, String(blocks), ops, policies.join(",")),
            // What is said at `step`: {said, figures}, or {error}.
            allocationStep: ({ blocks, ops, policies }, step) =>
                call(wasm._allocation_step, String(blocks), ops, policies.join(","), String(step)),
            // The storage after steps first to last of each policy: {maps}, or {error}.
            allocationMaps: ({ blocks, ops, policies }, first, last) =>
                call(
                    wasm._allocation_maps,
                    String(blocks),
                    ops,
                    policies.join(","),
                    String(first),
                    String(last),
                ),
            // Why `policy` placed or refused the add at `step` (from 0), in words.
            allocationWhy: ({ blocks, ops }, policy, step) =>
                call(wasm._allocation_why, String(blocks), ops, policy, String(step)).why,
            // {operations} drawn as blocksim draws them, or {error}.
            generateOperations: (count, maxSize, seed) =>
                call(wasm._allocation_generate, String(count), String(maxSize), String(seed)),
            // What a blockalloc session did to its storage: {blocks, operations} or {error}.
            blockallocOperations: (input) => call(wasm._allocation_blockalloc_operations, input),
        };
    }

    Object.assign(exports, { callerOf, settingsText, loadExplorerModel });
})(typeof module === "object" ? module.exports : (globalThis.osdemos ??= {}));
