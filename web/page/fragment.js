// The page's state in the address's fragment, so that a link opens it as it was:
//   #blockalloc, #pagefifo, ...   that program in the terminal
//   #explore?refs=1,2*,3,4,1,2,5&frames=3&policies=fifo,nru&seed=0&tick=4&step=4&predict=nru
//                                 the page replacement explorer (tick, bits and tau only where
//                                 set, for a policy that reads them)
//   #allocate?blocks=16&ops=A+3,B+2,A-,C+4&policies=first,best&step=3&predict=best
//                                 the allocation explorer
// refs and ops as typed (commas and plus signs kept as they are, anything else that needs it
// percent-encoded), step left out at the end, predict left out for the first policy. It only reads
// and writes fragments: what a fragment leaves out is the caller's default.
(function (exports) {
    "use strict";

    // Each explorer's settings in the order its fragment gives them, and what each one is.
    const settingsOf = {
        explore: {
            refs: "text",
            frames: "text",
            policies: "list",
            seed: "text",
            tick: "text",
            bits: "text",
            tau: "text",
            step: "step",
        },
        allocate: { blocks: "text", ops: "text", policies: "list", step: "step" },
    };

    function decoded(text) {
        try {
            return decodeURIComponent(text);
        } catch {
            return text; // a stray %: taken as it stands
        }
    }

    function encoded(text) {
        return encodeURIComponent(text).replace(/%2C/gi, ",").replace(/%2B/gi, "+");
    }

    // {view, and for each view of `defaults` its settings, and unread: the parts not understood
    // (a part without "=", an unknown setting, a step that is no number), when there are any}:
    // view is the name before any "?", or "" for none; the settings of the view named are its
    // defaults with what the fragment says, the others' their defaults.
    function parseFragment(hash, defaults) {
        const text = hash.replace(/^#/, "");
        const mark = text.indexOf("?");
        const view = decoded(mark < 0 ? text : text.slice(0, mark));
        const parsed = { view };
        for (const [name, settings] of Object.entries(defaults)) parsed[name] = { ...settings };
        const settings = parsed[view];
        const kinds = settingsOf[view];
        if (!settings || !kinds || mark < 0) return parsed;
        const unread = [];
        for (const part of text.slice(mark + 1).split("&")) {
            const equals = part.indexOf("=");
            const key = part.slice(0, Math.max(equals, 0));
            const value = decoded(part.slice(equals + 1));
            const kind = key === "predict" ? "text" : kinds[key];
            if (equals < 0 || !kind) {
                if (part !== "") unread.push(decoded(part));
            } else if (kind === "text") settings[key] = value;
            else if (kind === "list") settings[key] = value.split(",").filter(Boolean);
            else if (/^\d+$/.test(value)) settings[key] = Number(value);
            else unread.push(decoded(part));
        }
        if (unread.length > 0) parsed.unread = unread;
        return parsed;
    }

    // The fragment of `view`, with `settings` when it is an explorer, but those named in
    // `leftOut`.
    function formatFragment(view, settings, leftOut = []) {
        const kinds = settingsOf[view];
        if (!kinds) return `#${encoded(view)}`;
        const parts = [];
        for (const [key, kind] of Object.entries(kinds)) {
            if (leftOut.includes(key)) continue;
            const value = settings[key];
            if (kind === "step") {
                if (value !== null) parts.push(`${key}=${value}`);
            } else {
                parts.push(`${key}=${encoded(kind === "list" ? value.join(",") : value)}`);
            }
        }
        if (settings.predict) parts.push(`predict=${encoded(settings.predict)}`);
        return `#${view}?${parts.join("&")}`;
    }

    Object.assign(exports, { parseFragment, formatFragment });
})(typeof module === "object" ? module.exports : (globalThis.osdemos ??= {}));
