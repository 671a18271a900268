// The page's state in the address's fragment, so that a link opens it as it was:
//   #blockalloc, #pagefifo, ...   that program in the terminal
//   #explore?refs=1,2,3,4,1,2,5&frames=3&policies=fifo,lru&seed=0&step=4&predict=lru   the explorer
// refs as typed (commas kept as they are), step left out at the end of the references, predict
// left out for the first policy. It only reads and writes fragments: what a fragment leaves out
// is the caller's default.
(function (exports) {
    "use strict";

    function decoded(text) {
        try {
            return decodeURIComponent(text);
        } catch {
            return text; // a stray %: taken as it stands
        }
    }

    function encoded(text) {
        return encodeURIComponent(text).replace(/%2C/gi, ",");
    }

    // {view, explore}: view is the name before any "?", or "" for none; explore is `defaults`
    // with what the fragment says.
    function parseFragment(hash, defaults) {
        const text = hash.replace(/^#/, "");
        const mark = text.indexOf("?");
        const view = decoded(mark < 0 ? text : text.slice(0, mark));
        const explore = { ...defaults };
        const query = mark < 0 ? "" : text.slice(mark + 1);
        for (const part of query.split("&")) {
            const equals = part.indexOf("=");
            if (equals < 0) continue;
            const key = part.slice(0, equals);
            const value = decoded(part.slice(equals + 1));
            if (key === "refs") explore.refs = value;
            else if (key === "frames") explore.frames = value;
            else if (key === "policies") explore.policies = value.split(",").filter(Boolean);
            else if (key === "seed") explore.seed = value;
            else if (key === "step" && /^\d+$/.test(value)) explore.step = Number(value);
            else if (key === "predict") explore.predict = value;
        }
        return { view, explore };
    }

    function formatFragment(view, explore) {
        if (view !== "explore") return `#${encoded(view)}`;
        let text =
            `#explore?refs=${encoded(explore.refs)}&frames=${encoded(explore.frames)}` +
            `&policies=${encoded(explore.policies.join(","))}&seed=${encoded(explore.seed)}`;
        if (explore.step !== null) text += `&step=${explore.step}`;
        if (explore.predict) text += `&predict=${encoded(explore.predict)}`;
        return text;
    }

    Object.assign(exports, { parseFragment, formatFragment });
})(typeof module === "object" ? module.exports : (globalThis.osdemos ??= {}));
