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
    };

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

    // change: {view, restart (start the view's program anew), explore: {...}, score, verdict,
    // problemError, fromAddress (the address changed first)}, each part optional.
    function update(change) {
        if (change.explore) {
            const problemChanged = ["refs", "frames", "policies", "seed"].some(
                (key) => key in change.explore,
            );
            Object.assign(state.explore, change.explore);
            if (problemChanged) {
                state.score = { right: 0, asked: 0 };
                state.verdict = null;
                state.problemError = "";
            }
        }
        for (const key of ["score", "verdict", "problemError"])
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

    function draw() {
        for (const choice of choices) choice.checked = choice.value === state.view;
        const exploring = state.view === "explore";
        consoleView.hidden = exploring;
        explorerView.hidden = !exploring;
        if (!exploring) {
            terminal.fitColumns();
            drawConsole();
            return;
        }
        if (explorer) explorer.show(state);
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
            const { score, verdict, problemError, ...explore } = change;
            const answered = score ? { score, verdict } : {};
            const failed = problemError !== undefined ? { problemError } : {};
            update({ ...answered, ...failed, explore });
        });
        draw();
    });
    update({});
})();
