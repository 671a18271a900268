// The page's state, in one place: what is chosen (a program in the terminal, or the explorer), the
// explorer's problem, step and policy asked about, and predict-then-check's score and last verdict.
// The fragment of the address mirrors what a link should bring back; every change goes through
// update(), which then draws.
(function () {
    "use strict";

    const {
        createTerminal,
        createExplorer,
        loadExplorerModel,
        parseFragment,
        formatFragment,
        explorerDefaults,
    } = globalThis.osdemos;

    const choices = Array.from(document.querySelectorAll('input[name="program"]'));
    const views = choices.map((choice) => choice.value);
    const statusLine = document.getElementById("status");
    const again = document.getElementById("again");
    const toExplorer = document.getElementById("to-explorer");
    const consoleView = document.getElementById("console");
    const explorerView = document.getElementById("explorer");

    const fromFragment = parseFragment(location.hash, explorerDefaults());
    const state = {
        view: views.includes(fromFragment.view) ? fromFragment.view : views[0],
        explore: fromFragment.explore,
        score: { right: 0, asked: 0 },
        verdict: null, // the last answer of predict-then-check: {right, step, policy}
        problemError: "", // what was wrong with a problem asked for (a count to generate)
        reveal: false, // the totals and the chart shown before the last step, asked for
    };
    // The longest address the page writes. Chromium keeps no address over 2 MB, and a link is made
    // to be mailed or put on a course page; every problem the explorer can draw, 2,000 references
    // of names up to 45 characters, fits.
    const longestAddress = 100000;

    const modelLoaded = loadExplorerModel();
    let explorer = null;

    const terminal = createTerminal(document.getElementById("terminal"), {
        running: (name) => {
            statusLine.textContent = `${name} is running.`;
            again.hidden = true;
            toExplorer.hidden = true;
        },
        ended: (session, status) => {
            let text = `${session.name} ended.`;
            if (status === null) text = `${session.name} was stopped with Ctrl+C.`;
            else if (status !== 0) text = `${session.name} ended with exit status ${status}.`;
            statusLine.textContent = text;
            offerStart(session.name);
            if (session.name === "pagefifo" && status === 0) offerExplorer(session.input());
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
        toExplorer.href = formatFragment("explore", {
            refs,
            frames: "3",
            policies: ["fifo"],
            seed: "0",
            step: null,
        });
        toExplorer.hidden = false;
    }

    // References too long for the address are not taken, so that the address stays true to what is
    // shown and a reload brings it back: the error says why. Whether they were refused.
    function refuseLongReferences(change) {
        if (!change.explore || !("refs" in change.explore)) return false;
        const wanted = formatFragment("explore", { ...state.explore, ...change.explore });
        if (wanted.length <= longestAddress) return false;
        const length = wanted.length.toLocaleString("en");
        state.problemError = `These references were not taken: the page's address would be ${length} characters long, and it keeps ${longestAddress.toLocaleString("en")} at most.`;
        return true;
    }

    // change: {view, restart (start the view's program anew), explore: {...}, score, verdict,
    // problemError, reveal, fromAddress (the address changed first)}, each part optional.
    function update(change) {
        if (refuseLongReferences(change)) {
            draw({ refsRefused: true });
            return;
        }
        if (change.explore) {
            const problemChanged = ["refs", "frames", "policies", "seed"].some(
                (key) => key in change.explore,
            );
            Object.assign(state.explore, change.explore);
            if (problemChanged) {
                state.score = { right: 0, asked: 0 };
                state.verdict = null;
                state.problemError = "";
                state.reveal = false;
            }
        }
        for (const key of ["score", "verdict", "problemError", "reveal"])
            if (key in change) state[key] = change[key];
        // Another view is a page of its own in the history, so that Back returns to the last one;
        // steps and settings within a view replace its entry.
        const anotherView = change.view && change.view !== state.view && !change.fromAddress;
        if (change.view) state.view = change.view;
        const fragment = formatFragment(state.view, state.explore);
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

    // said: what the explorer is told of the last change beyond the state ({refsRefused}).
    function draw(said = {}) {
        for (const choice of choices) choice.checked = choice.value === state.view;
        const exploring = state.view === "explore";
        consoleView.hidden = exploring;
        explorerView.hidden = !exploring;
        if (!exploring) {
            terminal.fitColumns();
            drawConsole();
            return;
        }
        if (explorer) explorer.show(state, said);
    }

    document
        .getElementById("choice")
        .addEventListener("change", (event) => update({ view: event.target.value }));
    again.addEventListener("click", () => update({ view: again.dataset.program, restart: true }));
    window.addEventListener("hashchange", () => {
        const wanted = parseFragment(location.hash, explorerDefaults());
        update({
            view: views.includes(wanted.view) ? wanted.view : state.view,
            explore: wanted.explore,
            fromAddress: true, // Back, Forward or a link: the history has its entry already
        });
    });

    // The runtime ends a program by throwing its exit status up through the program's stack, which
    // reaches the page as an unhandled rejection: that is the normal way out, not an error.
    window.addEventListener("unhandledrejection", (event) => {
        if (event.reason && event.reason.name === "ExitStatus") event.preventDefault();
    });

    modelLoaded.then((model) => {
        explorer = createExplorer(explorerView, model, (change) => {
            const { score, verdict, problemError, reveal, ...explore } = change;
            const answered = score ? { score, verdict } : {};
            const failed = problemError !== undefined ? { problemError } : {};
            const revealed = reveal !== undefined ? { reveal } : {};
            update({ ...answered, ...failed, ...revealed, explore });
        });
        draw();
    });
    update({});
})();
