// HTML made in one place: the html`...` tag escapes every value put into it, except HTML that the
// tag made itself (so templates nest) and lists of either; put() is the one way a view writes
// markup into the page. Text that is not markup goes in by textContent instead.
(function (exports) {
    "use strict";

    // Markup made by html``, told apart from text that merely looks like markup.
    class Html {
        constructor(text) {
            this.text = text;
        }
    }

    const entities = { "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;", "'": "&#39;" };

    function escaped(text) {
        return String(text).replace(/[&<>"']/g, (c) => entities[c]);
    }

    function markupOf(value) {
        if (value instanceof Html) return value.text;
        if (Array.isArray(value)) return value.map(markupOf).join("");
        return escaped(value);
    }

    function html(strings, ...values) {
        let text = strings[0];
        values.forEach((value, i) => {
            text += markupOf(value) + strings[i + 1];
        });
        return new Html(text);
    }

    // Names typed by a person (pages, files) kept apart from the text around them, so that a
    // right-to-left mark in one cannot turn the sentence that holds it around.
    function isolated(name) {
        return html`<bdi>${name}</bdi>`;
    }

    function put(element, markup) {
        element.innerHTML = markupOf(markup);
    }

    // "1 fault", "3 faults".
    function counted(count, thing) {
        return `${count} ${thing}${count === 1 ? "" : "s"}`;
    }

    Object.assign(exports, { html, isolated, put, counted });
})(typeof module === "object" ? module.exports : (globalThis.osdemos ??= {}));
