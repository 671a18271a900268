// A trace file in the page replacement explorer: opened by a chooser or dropped, read and charted
// by the model in a worker of its own, so that the page stays responsive, shows how far the work
// has gone and can stop it; its faults against frames drawn on a logarithmic axis when the frame
// counts are many, with the numbers in a table; its first references handed to the grids.
(function (exports) {
    "use strict";

    const { callerOf, settingsText, drawChart, drawLegend, drawNumbersTable } = globalThis.osdemos;

    // The worker's own program, run from its source: it starts the model, reads the file it is
    // sent a slice at a time, and charts the trace it holds for each policy it is asked, a stack
    // algorithm's every frame count in one call.
    // Messages in: {open: {file, pageSize, accesses}} and {chart: {run, policies: [{name, stack}],
    // settings, frames}}; out: {progress: {what, done, total}}, {summary} or {refused: the model's
    // sentence on why the file is no trace}, {run, faults: {policy, values}}, {run, charted},
    // {error}.
    function traceWorker() {
        const slice = 4 << 20;
        let started = null;
        const start = () =>
            (started ??= globalThis
                .osdemos_explorer({ print: () => {}, printErr: () => {} })
                .then((wasm) => ({ wasm, call: globalThis.callerOf(wasm) })));

        async function open({ file, pageSize, accesses }) {
            const { wasm, call } = await start();
            const opened = call(wasm._trace_open, "", pageSize, accesses);
            if (opened.error) return postMessage({ error: opened.error });
            for (let at = 0; at < file.size; at += slice) {
                const bytes = new Uint8Array(await file.slice(at, at + slice).arrayBuffer());
                call(wasm._trace_feed, bytes);
                const done = Math.min(at + slice, file.size);
                postMessage({ progress: { what: "reading", done, total: file.size } });
            }
            const summary = call(wasm._trace_finish, file.name);
            postMessage(summary.error ? { refused: summary.error } : { summary });
        }

        async function chart({ run, policies, settings, frames }) {
            const { wasm, call } = await start();
            for (const { name, stack } of policies) {
                let values = [];
                if (stack) {
                    postMessage({ progress: { what: name, done: 0, total: 0 } });
                    values = call(wasm._trace_faults, name, "0", settings).faults;
                } else {
                    for (let i = 0; i < frames; ++i) {
                        postMessage({ progress: { what: name, done: i, total: frames } });
                        values.push(call(wasm._trace_faults, name, String(i), settings).faults[0]);
                    }
                }
                postMessage({ run, faults: { policy: name, values } });
            }
            postMessage({ run, charted: true });
        }

        self.onmessage = ({ data }) => {
            const work = data.open ? open(data.open) : chart(data.chart);
            work.catch((error) => postMessage({ error: String(error.message || error) }));
        };
    }

    // The worker's source: the model's module (the page's own script element of it), the calls,
    // and the program above.
    function workerSource(modelScript) {
        return `${modelScript.textContent}
globalThis.callerOf = ${callerOf.toString()};
(${traceWorker.toString()})();`;
    }

    // "12.3 MB"
    function megabytes(bytes) {
        return `${(bytes / 1e6).toFixed(1)} MB`;
    }

    // root: the trace section; modelScript: the model's script element; model: the model's calls;
    // events.opened(first): a trace was read, its first references (separated by commas);
    // events.chosen(): the explorer's problem, whose policies and settings chart it.
    function createTraceView(root, modelScript, model, events) {
        const $ = (id) => root.querySelector(`#${id}`);
        const status = $("trace-status");
        const progress = $("trace-progress");
        const stop = $("trace-stop");
        const fileBox = $("trace-file");
        const pageSize = $("trace-page-size");
        const accesses = $("trace-accesses");
        const chartBody = $("trace-chart-body");
        const policyNamed = new Map(model.replacementPolicies.map((p) => [p.name, p]));
        let worker = null;
        let file = null; // the file read, while its worker holds it
        let summary = null;
        let charted = null; // {run, key, policies, faults: {policy: values}} drawn or being drawn
        let runs = 0;

        fileBox.addEventListener("change", () => {
            if (fileBox.files.length > 0) open(fileBox.files[0]);
        });
        // A file dropped anywhere on the section opens as if chosen.
        root.addEventListener("dragover", (event) => {
            if (!event.dataTransfer.types.includes("Files")) return;
            event.preventDefault();
            root.classList.add("dropping");
        });
        root.addEventListener("dragleave", () => root.classList.remove("dropping"));
        root.addEventListener("drop", (event) => {
            root.classList.remove("dropping");
            if (event.dataTransfer.files.length === 0) return;
            event.preventDefault();
            open(event.dataTransfer.files[0]);
        });
        stop.addEventListener("click", () => {
            end(`Stopped. ${summary ? "The chart shows the policies charted so far." : ""}`);
            if (summary && charted) drawTraceChart();
        });
        for (const box of [pageSize, accesses])
            box.addEventListener("change", () => file && open(file));

        // Ends the worker and the work, saying `said`.
        function end(said) {
            if (worker) worker.terminate();
            worker = null;
            progress.hidden = stop.hidden = true;
            status.textContent = said;
        }

        function working(what) {
            progress.hidden = stop.hidden = false;
            status.textContent = what;
        }

        function open(chosen) {
            end("");
            file = chosen;
            summary = charted = null;
            chartBody.hidden = true;
            worker = new Worker(
                URL.createObjectURL(
                    new Blob([workerSource(modelScript)], { type: "text/javascript" }),
                ),
            );
            worker.onmessage = ({ data }) => heard(data);
            worker.onerror = (event) => {
                event.preventDefault();
                end(
                    `${file.name} could not be read: ${event.message || "the page ran out of memory"}.`,
                );
                file = null;
            };
            working(`Reading ${file.name}…`);
            worker.postMessage({
                open: { file, pageSize: pageSize.value.trim(), accesses: accesses.value },
            });
        }

        function heard(data) {
            if (data.refused) {
                end(data.refused);
                return;
            }
            if (data.error) {
                end(`${file.name} could not be read: ${data.error}`);
                return;
            }
            if (data.progress) {
                const { what, done, total } = data.progress;
                progress.max = Math.max(total, 1);
                if (total > 0) progress.value = done;
                else progress.removeAttribute("value");
                const title = policyNamed.get(what)?.title;
                status.textContent =
                    what === "reading"
                        ? `Reading ${file.name}: ${megabytes(done)} of ${megabytes(total)}…`
                        : total > 0
                          ? `${title}: ${done} of ${total} frame counts…`
                          : `${title}: every frame count in one pass…`;
                return;
            }
            if (data.summary) {
                summary = data.summary;
                events.opened(summary.first);
                chart();
                return;
            }
            // What a chart asked for before the last one says is no longer wanted.
            if (data.run !== undefined && (!charted || data.run !== charted.run)) return;
            if (data.faults) {
                charted.faults[data.faults.policy] = data.faults.values;
                return;
            }
            if (data.charted) {
                progress.hidden = stop.hidden = true;
                status.textContent = summary.said;
                drawTraceChart();
            }
        }

        // Charts the trace held for the explorer's policies and settings, unless it is so charted.
        function chart() {
            if (!summary || !worker) return;
            const problem = events.chosen();
            const settings = settingsText({ ...problem, frames: "" });
            const key = JSON.stringify([problem.policies, settings]);
            if (charted && charted.key === key) return;
            const policies = problem.policies
                .filter((name) => policyNamed.has(name))
                .map((name) => ({ name, stack: policyNamed.get(name).stack }));
            charted = { run: ++runs, key, policies, faults: {} };
            working(`${summary.said} Charting…`);
            const frames = summary.frames.length;
            worker.postMessage({ chart: { run: charted.run, policies, settings, frames } });
        }

        function drawTraceChart() {
            const names = charted.policies
                .map((policy) => policy.name)
                .filter((name) => charted.faults[name]);
            const titles = names.map((name) => policyNamed.get(name).title);
            const rows = names.map((name) => charted.faults[name]);
            const xs = summary.frames;
            chartBody.hidden = xs.length === 0 || names.length === 0;
            if (chartBody.hidden) return;
            drawLegend($("trace-legend"), titles);
            drawChart($("trace-chart"), {
                xs,
                rows,
                titles,
                xName: "frames",
                yName: "faults",
                logX: xs[xs.length - 1] > 32,
            });
            drawNumbersTable($("trace-table"), {
                caption: "Faults of the trace by number of frames",
                captionId: "trace-table-caption",
                corner: "Frames",
                xs,
                columns: rows.map((values, p) => ({ title: titles[p], values })),
            });
        }

        return { chart };
    }

    Object.assign(exports, { createTraceView });
})(typeof module === "object" ? module.exports : (globalThis.osdemos ??= {}));
