// A policy's replay as a grid: a column per reference, a row per frame, and rows for a clock's
// hand, the result and the victim. Under each page the frame's R and M, its counter and its age
// where the policy decides by them; a dirty page carries a "*", a victim written back a mark of
// its own, never colour alone. Long strings are drawn a window of references at a time. The
// model's per-step arrays of K entries (slots, bits, counters, ages) are read through slotAt()
// alone.
(function (exports) {
    "use strict";

    const { html, isolated } = globalThis.osdemos;
    const symbols = { hit: "\u2713", fault: "\u2717", writtenBack: "\u21e9" };
    // A grid shows at most this many references at a time, those around the step shown: a table
    // of thousands of columns takes the browser seconds to lay out, and nobody reads it whole.
    const windowSize = 50;

    // Entry `frame` of step `step` in an array of `frames` entries a step.
    function slotAt(values, frames, step, frame) {
        return values[step * frames + frame];
    }

    // The pages in the frames before step `step` (from 0), in frame order: the free ones left out.
    function loadedBefore(policy, frames, step) {
        const loaded = [];
        for (let f = 0; step > 0 && f < frames; ++f) {
            const page = slotAt(policy.slots, frames, step - 1, f);
            if (page >= 0) loaded.push(page);
        }
        return loaded;
    }

    // The window of steps, [first, last), that holds the step shown (0 to count), `size` at a time.
    function windowOf(step, count, size = windowSize) {
        const first = Math.floor(Math.max(step - 1, 0) / size) * size;
        return { first, last: Math.min(count, first + size) };
    }

    function windowNote({ first, last }, count) {
        return count > windowSize
            ? `The grids show references ${first + 1} to ${last} of ${count}; stepping moves them on.`
            : "";
    }

    // A page by name, with "*" when it is written (a reference) or dirty (a frame).
    function pageMarkup(name, dirty, what) {
        if (!dirty) return name;
        return html`${name}<span aria-hidden="true">*</span><span class="sr-only">, ${what}</span>`;
    }

    // The grid of `policy` (the index-th of `replay`) over the window's references; every cell is
    // there, and the explorer hides those after the step by a style rule. Its totals line is
    // written at each step, since what it may say depends on the step.
    function gridOf(replay, policy, index, { first, last }) {
        const k = replay.frames;
        const name = (page) => (page < 0 ? "" : isolated(replay.pages[page]));
        const columns = (cell) => {
            const cells = [];
            for (let s = first; s < last; ++s) cells.push(cell(s));
            return cells;
        };
        // What the frame holds beside its page, under it: "R=1 M=0 #5 age 3".
        const state = (s, f) => {
            const parts = [];
            if (policy.referenced) parts.push(`R=${slotAt(policy.referenced, k, s, f)}`);
            if (policy.modified) parts.push(`M=${slotAt(policy.modified, k, s, f)}`);
            if (policy.counter) parts.push(`#${slotAt(policy.counter, k, s, f)}`);
            if (policy.age) parts.push(`age ${slotAt(policy.age, k, s, f)}`);
            return parts.length === 0
                ? ""
                : html`<span class="state"><span class="sr-only">, </span>${parts.join(" ")}</span>`;
        };
        const frameRow = (f) =>
            html`<tr><th scope="row">Frame ${f + 1}</th>${columns((s) => {
                const page = slotAt(policy.slots, k, s, f);
                const cameIn = !policy.hit[s] && policy.slot[s] === f;
                const dirty = policy.dirty && page >= 0 && slotAt(policy.dirty, k, s, f) === 1;
                return html`<td${cameIn ? html` class="in"` : ""}>${pageMarkup(name(page), dirty, "dirty")}${page >= 0 ? state(s, f) : ""}</td>`;
            })}</tr>`;
        const frameRows = [];
        for (let f = 0; f < k; ++f) frameRows.push(frameRow(f));
        const result = (s) =>
            policy.hit[s]
                ? html`<td class="hit"><span aria-hidden="true">${symbols.hit}</span><span class="sr-only">hit</span></td>`
                : html`<td class="fault"><span aria-hidden="true">${symbols.fault}</span><span class="sr-only">fault</span></td>`;
        const victim = (s) => {
            if (policy.victim[s] < 0) return html`<td></td>`;
            const written = policy.writtenBack && policy.writtenBack[s].length > 0;
            const mark = written
                ? html` <span class="written" aria-hidden="true">${symbols.writtenBack}</span><span class="sr-only">, written back</span>`
                : "";
            return html`<td>${name(policy.victim[s])}${mark}</td>`;
        };
        const hand = policy.hand
            ? html`<tr class="hand"><th scope="row">Hand</th>${columns((s) => html`<td>${policy.hand[s] + 1}</td>`)}</tr>`
            : "";
        const written = (s) => replay.writes && replay.writes[s] === 1;
        const head = html`<thead><tr><th scope="row">Step</th>${columns((s) => html`<th scope="col">${s + 1}</th>`)}</tr>
<tr class="pages"><th scope="row">Page</th>${columns((s) => html`<td>${pageMarkup(name(replay.references[s]), written(s), "written")}</td>`)}</tr></thead>`;
        const body = html`<tbody>${frameRows}${hand}
<tr class="result"><th scope="row">Result</th>${columns(result)}</tr>
<tr class="victim"><th scope="row">Victim</th>${columns(victim)}</tr></tbody>`;
        return html`<section class="policy" aria-labelledby="policy-${index}">
<h3 id="policy-${index}">${policy.title}</h3>
<p class="totals"></p>
<div class="grid-scroll" tabindex="0" role="region" aria-label="${policy.title} grid">
<table class="grid">${head}${body}</table></div></section>`;
    }

    Object.assign(exports, { slotAt, loadedBefore, windowOf, windowNote, gridOf });
})(typeof module === "object" ? module.exports : (globalThis.osdemos ??= {}));
