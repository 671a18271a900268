// The explorer: a problem (references, frames, policies, seed) replayed by the model, drawn as a
// grid per policy that is stepped through, a round of predict-then-check, and the chart of faults
// against frames. It draws what the page's state says and tells the page what the person changed.
(function (exports) {
    "use strict";

    const { drawChart, legendMarker, presets } = globalThis.osdemos;
    const symbols = { hit: "\u2713", fault: "\u2717" };
    // A grid shows at most this many references at a time, those around the step shown: a table
    // of thousands of columns takes the browser seconds to lay out, and nobody reads it whole.
    // Fifty are two screens' width on a desktop; a window of 100 made the first draw of four
    // policies about 40 ms slower.
    const windowSize = 50;

    function escaped(text) {
        return String(text).replace(
            /[&<>"]/g,
            (c) => `&${{ "&": "amp", "<": "lt", ">": "gt", '"': "quot" }[c]};`,
        );
    }

    function counted(count, thing) {
        return `${count} ${thing}${count === 1 ? "" : "s"}`;
    }

    // root: the explorer's section; model: the model's calls; change(patch): the person changed
    // the state of the explorer (refs, frames, policies, seed, step) or the score.
    function createExplorer(root, model, change) {
        const $ = (id) => root.querySelector(`#${id}`);
        const refsBox = $("refs");
        const framesBox = $("frames");
        const seedBox = $("seed");
        const policyBoxes = $("policies");
        const predictPolicy = $("predict-policy");
        const stepStyle = document.createElement("style");
        document.head.appendChild(stepStyle);

        const policies = model.policies();
        for (const { name, title } of policies) {
            const label = document.createElement("label");
            label.innerHTML = `<input type="checkbox" name="policy" value="${name}"> ${escaped(title)}`;
            policyBoxes.appendChild(label);
        }

        // What is drawn now: the problem it was drawn for, and the model's replay of it.
        let drawnFor = null;
        let replay = null;
        let drawnWindow = null; // the first reference of the grids' columns
        let state = null;
        let score = null;

        // Controls -> the page.
        let typing = null;
        refsBox.addEventListener("input", () => {
            clearTimeout(typing);
            typing = setTimeout(() => change({ refs: refsBox.value, step: null }), 150);
        });
        framesBox.addEventListener("input", () => change({ frames: framesBox.value, step: null }));
        seedBox.addEventListener("input", () => change({ seed: seedBox.value.trim(), step: null }));
        policyBoxes.addEventListener("change", () => {
            const chosen = Array.from(
                policyBoxes.querySelectorAll("input:checked"),
                (box) => box.value,
            );
            change({ policies: chosen, step: null });
        });
        for (const preset of presets) {
            const button = document.createElement("button");
            button.type = "button";
            button.textContent = preset.label;
            button.addEventListener("click", () => change({ refs: preset.refs, step: null }));
            $("presets").appendChild(button);
        }
        $("generate").addEventListener("click", () => {
            const drawn = model.generate($("count").value, $("pages").value, seedBox.value.trim());
            if (drawn.error) {
                $("problem-error").textContent = drawn.error;
                return;
            }
            change({ refs: drawn.references, step: null });
        });
        $("to-start").addEventListener("click", () => goTo(0));
        $("back").addEventListener("click", () => goTo(position() - 1));
        $("forward").addEventListener("click", () => goTo(position() + 1));
        $("to-end").addEventListener("click", () => goTo(null));
        // The stepper owns the stepping keys; elsewhere (a grid that scrolls, a text box) the
        // arrows keep their own meaning.
        $("stepper").addEventListener("keydown", (event) => {
            if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
            const to = {
                ArrowLeft: position() - 1,
                ArrowRight: position() + 1,
                Home: 0,
                End: null,
            }[event.key];
            if (to === undefined) return;
            event.preventDefault();
            goTo(to);
        });
        predictPolicy.addEventListener("change", () => drawQuestion());

        function count() {
            return replay && !replay.error ? replay.references.length : 0;
        }

        // The step shown: 0 before the first reference, count() after the last.
        function position() {
            return state.step === null ? count() : Math.min(state.step, count());
        }

        function goTo(step) {
            if (!replay || replay.error) return;
            if (step !== null && (step < 0 || step > count())) return;
            change({ step: step === count() ? null : step });
        }

        // Page state -> what is drawn.
        function show(explore, currentScore) {
            state = explore;
            score = currentScore;
            fillControls();
            const problem = JSON.stringify([
                explore.refs,
                explore.frames,
                explore.policies,
                explore.seed,
            ]);
            if (problem !== drawnFor) {
                drawnFor = problem;
                replay = model.explore(explore);
                drawProblem();
            }
            drawStep();
        }

        function fillControls() {
            if (document.activeElement !== refsBox && refsBox.value !== state.refs)
                refsBox.value = state.refs;
            if (document.activeElement !== framesBox && framesBox.value !== state.frames)
                framesBox.value = state.frames;
            if (document.activeElement !== seedBox && seedBox.value !== state.seed)
                seedBox.value = state.seed;
            for (const box of policyBoxes.querySelectorAll("input"))
                box.checked = state.policies.includes(box.value);
        }

        function drawProblem() {
            const failed = Boolean(replay.error);
            $("problem-error").textContent = failed ? replay.error : "";
            for (const id of ["stepper", "window", "grids", "predict"]) $(id).hidden = failed;
            root.querySelector(".chart").hidden = failed;
            if (failed) return;
            drawnWindow = null;
            const chosen = predictPolicy.value;
            predictPolicy.innerHTML = replay.policies
                .map((p) => `<option value="${p.name}">${escaped(p.title)}</option>`)
                .join("");
            if (replay.policies.some((p) => p.name === chosen)) predictPolicy.value = chosen;
            drawChartSection();
        }

        function pageName(page) {
            return page < 0 ? "" : replay.pages[page];
        }

        // A table with a column per reference and a row per frame, and rows for the result and
        // the victim; every cell is there from the start, and the columns after the step shown
        // are hidden by a style rule (drawStep).
        function gridOf(policy, index, first, last) {
            const k = replay.frames;
            const cells = (make) => {
                let html = "";
                for (let s = first; s < last; ++s) html += make(s);
                return html;
            };
            let html = `<section class="policy" aria-labelledby="policy-${index}">`;
            html += `<h3 id="policy-${index}">${escaped(policy.title)}</h3>`;
            html += `<p class="totals">${escaped(policy.totals)}<span class="so-far"></span></p>`;
            html += `<div class="grid-scroll" tabindex="0" role="region" aria-label="${escaped(policy.title)} grid">`;
            html += `<table class="grid"><thead><tr><th scope="row">Step</th>${cells((s) => `<th scope="col">${s + 1}</th>`)}</tr>`;
            html += `<tr class="pages"><th scope="row">Page</th>${cells((s) => `<td>${escaped(pageName(replay.references[s]))}</td>`)}</tr></thead><tbody>`;
            for (let f = 0; f < k; ++f) {
                html += `<tr><th scope="row">Frame ${f + 1}</th>`;
                html += cells((s) => {
                    const page = policy.slots[s * k + f];
                    const cameIn = !policy.hit[s] && policy.slot[s] === f;
                    return `<td${cameIn ? ' class="in"' : ""}>${escaped(pageName(page))}${useBit(policy, s, f, page)}</td>`;
                });
                html += "</tr>";
            }
            if (policy.hand) {
                html += `<tr class="hand"><th scope="row">Hand</th>${cells((s) => `<td>${policy.hand[s] + 1}</td>`)}</tr>`;
            }
            html += `<tr class="result"><th scope="row">Result</th>${cells((s) =>
                policy.hit[s]
                    ? `<td class="hit"><span aria-hidden="true">${symbols.hit}</span><span class="sr-only">hit</span></td>`
                    : `<td class="fault"><span aria-hidden="true">${symbols.fault}</span><span class="sr-only">fault</span></td>`,
            )}</tr>`;
            html += `<tr class="victim"><th scope="row">Victim</th>${cells((s) => `<td>${escaped(pageName(policy.victim[s]))}</td>`)}</tr>`;
            html += "</tbody></table></div></section>";
            return html;
        }

        // The grids' columns: the window of references that holds the step shown.
        function drawGrids(step) {
            const n = count();
            const first = Math.floor(Math.max(step - 1, 0) / windowSize) * windowSize;
            if (first === drawnWindow) return first;
            drawnWindow = first;
            const last = Math.min(n, first + windowSize);
            $("window").textContent =
                n > windowSize
                    ? `The grids show references ${first + 1} to ${last} of ${n}; stepping moves them on.`
                    : "";
            $("grids").innerHTML = replay.policies
                .map((policy, p) => gridOf(policy, p, first, last))
                .join("");
            return first;
        }

        // Clock's use bit of a page in a frame after a step, written after the page.
        function useBit(policy, step, frame, page) {
            if (!policy.bits || page < 0) return "";
            const bit = policy.bits[step * replay.frames + frame];
            return `<sup class="bit"><span class="sr-only">, use bit </span>${bit}</sup>`;
        }

        function drawStep() {
            if (!replay || replay.error) return;
            const n = count();
            const step = position();
            const first = drawGrids(step);
            // Columns are the row header and then one per reference of the window: column
            // step - first + 1 is the step.
            const column = step - first;
            let rules = `#grids tbody td:nth-child(n+${column + 2}) { visibility: hidden; }`;
            if (step > 0) {
                rules += `#grids tr > :nth-child(${column + 1}) { background: var(--now); }`;
                rules += `#grids thead th:nth-child(${column + 1}) { outline: 2px solid var(--accent); outline-offset: -2px; }`;
            }
            stepStyle.textContent = rules;
            $("position").textContent =
                step === 0 ? `Start, ${counted(n, "reference")}` : `Step ${step} of ${n}`;
            // A button disabled under the focus would drop it to the page and end stepping by
            // keys: the focus moves to the stepper's other end instead.
            const stepping = $("stepper").contains(document.activeElement);
            $("to-start").disabled = $("back").disabled = step === 0;
            $("forward").disabled = $("to-end").disabled = step === n;
            if (stepping && document.activeElement.disabled)
                $(step === 0 ? "forward" : "back").focus();
            const sections = Array.from($("grids").children);
            sections.forEach((section, p) => {
                const policy = replay.policies[p];
                const faults = policy.hit.slice(0, step).filter((hit) => !hit).length;
                section.querySelector(".so-far").textContent =
                    step === n
                        ? ""
                        : `; after step ${step}: ${counted(faults, "fault")}, ${counted(step - faults, "hit")}`;
            });
            // Each grid scrolled to the step's column: read where the columns are only once the
            // texts above are written, so that the page is laid out once, not once a grid.
            const scrolls = sections.map((section) => {
                const scroller = section.querySelector(".grid-scroll");
                const cell = section.querySelector(
                    `thead th:nth-child(${Math.max(column, 1) + 1})`,
                );
                return [scroller, cell ? cell.offsetLeft - scroller.clientWidth / 2 : 0];
            });
            for (const [scroller, left] of scrolls) scroller.scrollLeft = Math.max(0, left);
            $("step-said").textContent = saidOf(step);
            drawQuestion();
        }

        // What a screen reader announces at a step: the page and what each policy did.
        function saidOf(step) {
            if (step === 0)
                return `Start: none of the ${counted(count(), "reference")} replayed yet.`;
            const s = step - 1;
            const page = pageName(replay.references[s]);
            const done = replay.policies.map((policy) => {
                if (policy.hit[s]) return `${policy.title} hit`;
                const into = `frame ${policy.slot[s] + 1}`;
                if (policy.victim[s] < 0) return `${policy.title} fault into free ${into}`;
                return `${policy.title} fault, ${pageName(policy.victim[s])} replaced in ${into}`;
            });
            return `Step ${step} of ${count()}, page ${page}: ${done.join("; ")}.`;
        }

        // Predict, then check, for the policy chosen: the next reference, and the answers to pick.
        function predicted() {
            return (
                replay.policies.find((p) => p.name === predictPolicy.value) || replay.policies[0]
            );
        }

        function drawQuestion() {
            const step = position();
            const answers = $("answers");
            // A person answering by keyboard stays among the answers as they are made anew.
            const answering = answers.contains(document.activeElement);
            answers.replaceChildren();
            $("score").textContent = `Score: ${score.right} right of ${score.asked}.`;
            if (step === count()) {
                if (answering) $("to-start").focus();
                $("question").textContent =
                    count() === 0
                        ? "Type some references first."
                        : "Every reference has been replayed. Go to the start to predict again.";
                return;
            }
            const policy = predicted();
            const k = replay.frames;
            const page = pageName(replay.references[step]);
            $("question").textContent =
                `Step ${step + 1}: page ${page} comes next. What does ${policy.title} do?`;
            const loaded = [];
            for (let f = 0; f < k; ++f) {
                const inSlot = step === 0 ? -1 : policy.slots[(step - 1) * k + f];
                if (inSlot >= 0) loaded.push(inSlot);
            }
            const choices = [{ label: "Hit", answer: "hit" }];
            if (loaded.length < k)
                choices.push({ label: "Fault: into a free frame", answer: "free" });
            else
                for (const inSlot of loaded)
                    choices.push({ label: `Fault: ${pageName(inSlot)} goes`, answer: inSlot });
            for (const choice of choices) {
                const button = document.createElement("button");
                button.type = "button";
                button.textContent = choice.label;
                button.addEventListener("click", () => check(policy, step, choice.answer));
                answers.appendChild(button);
            }
            if (answering) answers.firstChild.focus();
        }

        function check(policy, step, answer) {
            const hit = policy.hit[step] === 1;
            const victim = policy.victim[step];
            const truth = hit ? "hit" : victim < 0 ? "free" : victim;
            const right = answer === truth;
            $("verdict").textContent = `${right ? "Right" : "Not quite"}: ${why(policy, step)}`;
            change({
                score: { right: score.right + (right ? 1 : 0), asked: score.asked + 1 },
                step: step + 1 === count() ? null : step + 1,
            });
        }

        // Why the model did what it did at a step, in words.
        function why(policy, step) {
            const page = pageName(replay.references[step]);
            const frame = `frame ${policy.slot[step] + 1}`;
            if (policy.hit[step]) return `${page} is in ${frame}, so it is a hit.`;
            const victim = policy.victim[step];
            if (victim < 0)
                return `${page} is in no frame, and ${frame} is free, so it comes in there.`;
            const gone = pageName(victim);
            const because = policy.why[step];
            const reason = {
                fifo: `${gone} has been in memory longest (loaded at step ${because})`,
                lru: `${gone} was used least recently (last at step ${because})`,
                opt:
                    because === 0
                        ? `${gone} is not used again`
                        : `${gone} is used again farthest ahead (at step ${because})`,
                clock: `the hand, starting at frame ${because}, clears each use bit that is set as it passes and stops at ${gone}, whose bit is clear`,
                random: `${frame} was drawn at random`,
            }[policy.name];
            return `${page} is in no frame, and every frame is taken: ${policy.title} replaces ${gone} in ${frame}, because ${reason}.`;
        }

        function drawChartSection() {
            const titles = replay.policies.map((p) => p.title);
            const chart = replay.chart;
            drawChart($("chart"), chart, titles);
            const legend = $("legend");
            legend.replaceChildren();
            titles.forEach((title, p) => {
                const entry = document.createElement("span");
                entry.append(legendMarker(p), ` ${title}`);
                legend.appendChild(entry);
            });
            // The model names each rise; its cell is marked with an arrow as well as in words.
            const rises = new Set(chart.anomalies.map((a) => `${a.policy}:${a.frames}`));
            let html = `<caption id="chart-table-caption">Faults by number of frames</caption><thead><tr><th scope="col">Frames</th>${titles.map((t) => `<th scope="col">${escaped(t)}</th>`).join("")}</tr></thead><tbody>`;
            chart.frames.forEach((k, i) => {
                html += `<tr><th scope="row">${k}</th>`;
                chart.faults.forEach((row, p) => {
                    html += rises.has(`${p}:${k}`)
                        ? `<td class="rise">${row[i]} &#x2191;</td>`
                        : `<td>${row[i]}</td>`;
                });
                html += "</tr>";
            });
            $("chart-table").innerHTML = `${html}</tbody>`;
            $("anomalies").textContent = chart.anomalies.map((a) => `${a.text}.`).join(" ");
        }

        return { show };
    }

    exports.createExplorer = createExplorer;
})(typeof module === "object" ? module.exports : (globalThis.osdemos ??= {}));
