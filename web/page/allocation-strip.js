// A policy's storage as a strip: a row per step, a cell per block, each file's blocks in its colour
// with its name, free blocks empty, and the step's outcome at the row's end. Long workloads and
// wide storage are drawn a window of steps and of blocks at a time: the model gives the storage
// of the window's steps only.
(function (exports) {
    "use strict";

    const { html, isolated } = globalThis.osdemos;
    const refusedMark = "\u2717";
    // A strip shows this many steps at a time, those around the step shown, and this many blocks:
    // 32 cells and the row's heading fill a desktop's width, and 5 strips of 20 rows stay quick
    // to draw.
    const stepsAtATime = 20;
    const blocksAtATime = 32;
    const colours = 8;

    // The figures after step `step` (0: before the first): {free, holes, largest, runs,
    // fragmentation}.
    function storageAt(replay, policy, step) {
        return step === 0 ? replay.start : policy.steps[step - 1];
    }

    // The window of blocks, [first, last), of `blocks` that holds block `block`.
    function blockWindowOf(block, blocks) {
        const first = Math.floor(block / blocksAtATime) * blocksAtATime;
        return { first, last: Math.min(blocks, first + blocksAtATime) };
    }

    // Every window of blocks, in order, for a list to choose from.
    function blockWindows(blocks) {
        const windows = [];
        for (let first = 0; first < blocks; first += blocksAtATime)
            windows.push({ first, last: Math.min(blocks, first + blocksAtATime) });
        return windows;
    }

    // "0-2 5" as [[0, 2], [5, 5]].
    function rangesOf(text) {
        if (text === "") return [];
        return text.split(" ").map((range) => {
            const [first, last = first] = range.split("-").map(Number);
            return [first, last];
        });
    }

    // The name of each operation: its first character, which may take two UTF-16 units.
    function nameOf(operation) {
        return String.fromCodePoint(operation.codePointAt(0));
    }

    // The colour of each file, by the order the operations first name it.
    function coloursOf(replay) {
        const colourOf = new Map();
        for (const operation of replay.operations) {
            const name = nameOf(operation);
            if (!colourOf.has(name)) colourOf.set(name, colourOf.size % colours);
        }
        return colourOf;
    }

    // What step `step` (from 1) did, in the model's words its row ends with; a refusal marked.
    function outcomeOf(step) {
        if (step.result === "refused")
            return html`<td class="refused"><span aria-hidden="true">${refusedMark} </span>${step.outcome}</td>`;
        return html`<td class="outcome">${step.outcome}</td>`;
    }

    // The strip of `policy` (the index-th of `replay`) over the steps and blocks of the windows,
    // maps[i] the storage after step steps.first + i; every row is there, and the explorer hides
    // those after the step by a style rule. Its totals, figures and file table are written at
    // each step.
    function stripOf(replay, policy, index, steps, blocks, colourOf, maps) {
        const row = (step) => {
            const placed = new Set();
            if (step > 0 && policy.steps[step - 1].result === "placed")
                for (const [first, last] of rangesOf(policy.steps[step - 1].blocks))
                    for (let b = first; b <= last; ++b) placed.add(b);
            const cells = [];
            for (const [name, start, length] of maps[step - steps.first]) {
                const from = Math.max(start, blocks.first);
                const to = Math.min(start + length, blocks.last);
                for (let b = from; b < to; ++b) {
                    if (name === ".") {
                        cells.push(html`<td class="block free"></td>`);
                        continue;
                    }
                    const look = `block f${colourOf.get(name)}${placed.has(b) ? " placed" : ""}`;
                    cells.push(html`<td class="${look}">${name}</td>`);
                }
            }
            const heading =
                step === 0
                    ? html`<th scope="row">Start</th>`
                    : html`<th scope="row">Step ${step}<span class="operation">${isolated(replay.operations[step - 1])}</span></th>`;
            const outcome =
                step === 0 ? html`<td class="outcome"></td>` : outcomeOf(policy.steps[step - 1]);
            return html`<tr>${heading}${cells}${outcome}</tr>`;
        };
        const rows = [];
        if (steps.first === 0) rows.push(row(0));
        for (let step = steps.first + 1; step <= steps.last; ++step) rows.push(row(step));
        const numbers = [];
        for (let b = blocks.first; b < blocks.last; ++b)
            numbers.push(html`<th scope="col">${b}</th>`);
        return html`<section class="policy" aria-labelledby="strip-${index}">
<h3 id="strip-${index}">${policy.title}</h3>
<p class="totals"></p>
<div class="grid-scroll" tabindex="0" role="region" aria-label="${policy.title} storage">
<table class="grid strip"><thead><tr><th scope="row">Block</th>${numbers}<th scope="col">Outcome</th></tr></thead>
<tbody>${rows}</tbody></table></div>
<p class="figures"></p>
<div class="table-scroll files-scroll" tabindex="0" role="region" aria-label="${policy.title} file table">
<table class="numbers files"></table></div></section>`;
    }

    // The row (from 1, as :nth-child counts) of step `step` in a strip whose window starts at
    // `first`.
    function rowOf(step, first) {
        return first === 0 ? step + 1 : step - first;
    }

    // The file table of `map`, the storage after `step`: a row per run as blockalloc lists them,
    // in block order.
    function fileTable(map, step) {
        const runs = map.filter(([name]) => name !== ".");
        const caption = step === 0 ? "File table at the start" : `File table after step ${step}`;
        if (runs.length === 0) return html`<caption>${caption}: empty</caption>`;
        const rows = runs.map(
            ([name, start, length]) =>
                html`<tr><th scope="row">${isolated(name)}</th><td>${start}</td><td>${length}</td></tr>`,
        );
        return html`<caption>${caption}</caption><thead><tr><th scope="col">File</th><th scope="col">Start</th><th scope="col">Length</th></tr></thead><tbody>${rows}</tbody>`;
    }

    Object.assign(exports, {
        stepsAtATime,
        storageAt,
        blockWindowOf,
        blockWindows,
        rangesOf,
        coloursOf,
        stripOf,
        rowOf,
        fileTable,
    });
})(typeof module === "object" ? module.exports : (globalThis.osdemos ??= {}));
