// The page's state, in one place: what is chosen (a program in the terminal, or an explorer), each
// explorer's problem, step and policy asked about, and predict-then-check's score and last verdict.
// The fragment of the address mirrors what a link should bring back; every change goes through
// update(), which then draws.
(function () {
    "use strict";

    const {
        createTerminal,
        createChoices,
        createReplacementExplorer,
        createAllocationExplorer,
        loadExplorerModel,
        parseFragment,
        formatFragment,
        explorerDefaults,
        allocationDefaults,
    } = globalThis.osdemos;

    const choices = createChoices(document.getElementById("choices"), (view) => update({ view }));
    const views = choices.views;
    const statusLine = document.getElementById("status");
    const again = document.getElementById("again");
    const toExplorer = document.getElementById("to-explorer");
    const toAllocator = document.getElementById("to-allocator");
    const consoleView = document.getElementById("console");
    const explorerView = document.getElementById("explorer");
    const allocatorView = document.getElementById("allocator");
    // Each explorer's view, by the name its fragment and its choice give it.
    const explorerViews = { explore: explorerView, allocate: allocatorView };
    const defaults = () => ({ explore: explorerDefaults(), allocate: allocationDefaults() });

    const fromFragment = parseFragment(location.hash, defaults());
    // What a hand-written link holds that the page could not read, said: a bare & in operations
    // cuts them short.
    const unreadOf = (parsed) =>
        parsed.unread
            ? `Left out of the link, not understood: ${parsed.unread.map((part) => `'${part}'`).join(", ")}. In a link, & separates the settings; write it as %26 within one.`
            : "";
    // The model's table of page replacement policies, once it has loaded: which settings each
    // reads, for the fragment to leave out those that none of the chosen policies reads.
    let replacementPolicies = [];
    const state = {
        view: views.includes(fromFragment.view) ? fromFragment.view : views[0],
        explore: fromFragment.explore,
        allocate: fromFragment.allocate,
        score: { right: 0, asked: 0 },
        verdict: null, // the last answer of predict-then-check: {right, step, policy}
        // what was wrong with a problem asked for (a count to generate, a link)
        problemError: unreadOf(fromFragment),
        reveal: false, // the totals and the chart shown before the last step, asked for
    };
    // The longest address the page writes. Chromium keeps no address over 2 MB, and a link is made
    // to be mailed or put on a course page; every problem the explorer can draw, 2,000 references
    // of names up to 45 characters, fits.
    const longestAddress = 100000;

    const modelLoaded = loadExplorerModel();
    // Each explorer once the model has loaded, by its view's name.
    const explorers = {};

    const terminal = createTerminal(document.getElementById("terminal"), {
        running: (name) => {
            statusLine.textContent = `${name} is running.`;
            again.hidden = true;
            toExplorer.hidden = true;
            toAllocator.hidden = true;
        },
        ended: (session, status) => {
            let text = `${session.name} ended.`;
            if (status === null) text = `${session.name} was stopped with Ctrl+C.`;
            else if (status !== 0) text = `${session.name} ended with exit status ${status}.`;
            statusLine.textContent = text;
            offerStart(session.name);
            if (session.name === "pagefifo" && status === 0) offerExplorer(session.input());
            if (session.name === "blockalloc" && status === 0) offerAllocator(session.input());
        },
        failed: (name, error) => {
            statusLine.textContent = `${name} could not start: ${error && error.message ? error.message : error}.`;
            offerStart(name);
        },
    });

    function offerStart(name) {
        again.textContent = `Start ${name} again`;
        again.dataset.program = name;
        again.hidden = false;
    }

    // The references a pagefifo session traced, as the explorer's problem: FIFO over three frames.
    async function offerExplorer(input) {
        if (input === null) return;
        const refs = (await modelLoaded).pagefifoReferences(input);
        if (refs === "") return;
        toExplorer.href = fragmentOf("explore", {
            ...explorerDefaults(),
            refs,
            frames: "3",
            policies: ["fifo"],
        });
        toExplorer.hidden = false;
    }

    // The storage a blockalloc session made, as the allocation explorer's problem: its adds and
    // frees under the lowest free blocks rule, on its block count. A session the explorer cannot
    // take is said so beside the status.
    async function offerAllocator(input) {
        if (input === null) return;
        const opened = (await modelLoaded).blockallocOperations(input);
        if (opened.error) {
            statusLine.textContent += ` It cannot be opened in the explorer: ${opened.error}`;
            return;
        }
        if (opened.blocks === 0) return;
        toAllocator.href = fragmentOf("allocate", {
            ...allocationDefaults(),
            blocks: String(opened.blocks),
            ops: opened.operations,
            policies: ["lowest"],
        });
        toAllocator.hidden = false;
    }

    // What each explorer's problem is made of, the name of the setting a person types at length,
    // and what a new problem starts anew.
    const problemOf = {
        explore: {
            keys: ["refs", "frames", "policies", "seed", "tick", "bits", "tau"],
            typed: "refs",
            fresh: {},
        },
        allocate: {
            keys: ["blocks", "ops", "policies"],
            typed: "ops",
            fresh: { blocksShown: null },
        },
    };

    // The fragment of a view: an explorer's settings that none of its policies reads, and those
    // left to the model's default, are left out.
    function fragmentOf(view, settings) {
        if (view !== "explore") return formatFragment(view, settings);
        const read = new Set(
            replacementPolicies
                .filter((policy) => settings.policies.includes(policy.name))
                .flatMap((policy) => policy.uses),
        );
        const leftOut = ["tick", "bits", "tau"].filter(
            (key) => settings[key] === "" || !read.has(key),
        );
        return formatFragment(view, settings, leftOut);
    }

    // Text typed too long for the address is not taken, so that the address stays true to what is
    // shown and a reload brings it back: the error says why. Whether it was refused.
    function refuseLongText(change) {
        const name = state.view;
        const settings = change[name];
        if (!problemOf[name] || !settings || !(problemOf[name].typed in settings)) return false;
        const wanted = fragmentOf(name, { ...state[name], ...settings });
        if (wanted.length <= longestAddress) return false;
        const length = wanted.length.toLocaleString("en");
        const what = name === "explore" ? "These references were" : "These operations were";
        state.problemError = `${what} not taken: the page's address would be ${length} characters long, and it keeps ${longestAddress.toLocaleString("en")} at most.`;
        return true;
    }

    // A new problem, or another explorer, starts predict-then-check's score and the rest anew.
    function startAfresh() {
        state.score = { right: 0, asked: 0 };
        state.verdict = null;
        state.problemError = "";
        state.reveal = false;
    }

    // change: {view, restart (start the view's program anew), explore: {...}, allocate: {...},
    // score, verdict, problemError, reveal, fromAddress (the address changed first)}, each part
    // optional.
    function update(change) {
        if (refuseLongText(change)) {
            draw({ refused: true });
            return;
        }
        for (const [name, problem] of Object.entries(problemOf)) {
            if (!change[name]) continue;
            const problemChanged = problem.keys.some((key) => key in change[name]);
            Object.assign(state[name], change[name]);
            if (problemChanged) {
                Object.assign(state[name], problem.fresh);
                startAfresh();
            }
        }
        if (change.view && change.view !== state.view && problemOf[change.view]) startAfresh();
        for (const key of ["score", "verdict", "problemError", "reveal"])
            if (key in change) state[key] = change[key];
        // Another view is a page of its own in the history, so that Back returns to the last one;
        // steps and settings within a view replace its entry.
        const anotherView = change.view && change.view !== state.view && !change.fromAddress;
        if (change.view) state.view = change.view;
        const fragment = fragmentOf(state.view, state[state.view]);
        if (anotherView) history.pushState(null, "", fragment);
        else history.replaceState(null, "", fragment);
        if (change.restart) terminal.start(state.view);
        draw();
        if (change.restart) terminal.focus();
    }

    // A program that is running with something typed is not stopped without asking: choosing
    // another one offers to start it instead.
    function drawConsole() {
        const session = terminal.current();
        const name = state.view;
        if (session && session.name === name) {
            if (session.running) {
                statusLine.textContent = `${name} is running.`;
                again.hidden = true;
            }
            return;
        }
        if (!session || !session.running || !session.touched) {
            terminal.start(name);
            return;
        }
        statusLine.textContent = `${session.name} is still running; starting ${name} stops it.`;
        offerStart(name);
        again.textContent = `Stop ${session.name}, start ${name}`;
    }

    // said: what the explorer is told of the last change beyond the state ({refused}: the text
    // just typed was not taken).
    function draw(said = {}) {
        choices.show(state.view);
        const exploring = state.view in explorerViews;
        consoleView.hidden = exploring;
        for (const [name, view] of Object.entries(explorerViews)) view.hidden = name !== state.view;
        if (!exploring) {
            terminal.fitColumns();
            drawConsole();
            return;
        }
        if (explorers[state.view]) explorers[state.view].show(state, said);
    }

    again.addEventListener("click", () => update({ view: again.dataset.program, restart: true }));
    window.addEventListener("hashchange", () => {
        const wanted = parseFragment(location.hash, defaults());
        update({
            view: views.includes(wanted.view) ? wanted.view : state.view,
            explore: wanted.explore,
            allocate: wanted.allocate,
            problemError: unreadOf(wanted),
            fromAddress: true, // Back, Forward or a link: the history has its entry already
        });
    });

    // The runtime ends a program by throwing its exit status up through the program's stack, which
    // reaches the page as an unhandled rejection: that is the normal way out, not an error.
    window.addEventListener("unhandledrejection", (event) => {
        if (event.reason && event.reason.name === "ExitStatus") event.preventDefault();
    });

    // What an explorer says the person changed, as a change of the page's state: its own
    // settings under its view's name.
    const changeOf = (name) => (change) => {
        const { score, verdict, problemError, reveal, ...settings } = change;
        const answered = score ? { score, verdict } : verdict !== undefined ? { verdict } : {};
        const failed = problemError !== undefined ? { problemError } : {};
        const revealed = reveal !== undefined ? { reveal } : {};
        update({ ...answered, ...failed, ...revealed, [name]: settings });
    };

    // What the model takes, wherever the page's controls and help name it: a control's `max`
    // (data-max), a number in the help (data-limit).
    function showLimits(limits) {
        for (const control of document.querySelectorAll("[data-max]"))
            control.max = String(limits[control.dataset.max]);
        for (const number of document.querySelectorAll("[data-limit]"))
            number.textContent = limits[number.dataset.limit].toLocaleString("en");
        for (const [key, value] of Object.entries(limits.defaults))
            document.getElementById(key).placeholder = String(value);
    }

    modelLoaded.then((model) => {
        replacementPolicies = model.replacementPolicies;
        showLimits(model.limits);
        explorers.explore = createReplacementExplorer(explorerView, model, changeOf("explore"));
        explorers.allocate = createAllocationExplorer(allocatorView, model, changeOf("allocate"));
        draw();
    });
    update({});
})();
