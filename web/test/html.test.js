// The page's one way to make markup: every value escaped, nested templates kept as markup.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const { html, isolated, put, counted } = require("../page/html.js");

test("values are text, templates nest, names are isolated", () => {
    const element = {};
    const name = `<img src=x onerror="alert('1')">&amp;`;
    put(element, html`<td title="${name}">${name}</td>`);
    assert.strictEqual(
        element.innerHTML,
        '<td title="&lt;img src=x onerror=&quot;alert(&#39;1&#39;)&quot;&gt;&amp;amp;">' +
            "&lt;img src=x onerror=&quot;alert(&#39;1&#39;)&quot;&gt;&amp;amp;</td>",
    );
    put(element, html`<tr>${[1, "<b>", html`<td>${"&"}</td>`]}</tr>`);
    assert.strictEqual(element.innerHTML, "<tr>1&lt;b&gt;<td>&amp;</td></tr>");
    put(element, isolated("\u202eabc"));
    assert.strictEqual(element.innerHTML, "<bdi>\u202eabc</bdi>");
    put(element, "<b>");
    assert.strictEqual(element.innerHTML, "&lt;b&gt;");
    assert.deepStrictEqual([counted(1, "hit"), counted(0, "fault")], ["1 hit", "0 faults"]);
});
