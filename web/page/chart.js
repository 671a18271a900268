// The explorers' charts: an SVG line per policy (faults against frame counts; fragmentation or the
// largest hole against steps), each with a marker shape and a dash pattern of its own so that
// colour is not needed to tell them apart, its legend, and the same numbers in a table.
(function (exports) {
    "use strict";

    const { html, put } = globalThis.osdemos;

    const svgSpace = "http://www.w3.org/2000/svg";
    // Ten looks, each its own marker and dash (hollow markers for the second five): as many
    // policies as the explorers draw at once are told apart without colour.
    const solid = [
        { colour: "#2b5fab", dash: "", marker: "circle" },
        { colour: "#b3401f", dash: "6 4", marker: "square" },
        { colour: "#2e7d32", dash: "2 3", marker: "triangle" },
        { colour: "#6a3d9a", dash: "10 3 2 3", marker: "diamond" },
        { colour: "#7a5a00", dash: "1 5", marker: "cross" },
    ];
    const hollow = [
        { colour: "#0e6e7a", dash: "12 4", marker: "circle", hollow: true },
        { colour: "#a0145e", dash: "4 2 1 2", marker: "square", hollow: true },
        { colour: "#4d4d48", dash: "8 2 8 6", marker: "triangle", hollow: true },
        { colour: "#8a4b08", dash: "3 6", marker: "diamond", hollow: true },
        { colour: "#1d3f73", dash: "14 3 3 3 3 3", marker: "circle", hollow: true },
    ];
    const looks = [...solid, ...hollow];
    const width = 640;
    const height = 300;
    const margin = { left: 64, right: 16, top: 16, bottom: 44 };

    function element(name, attributes, parent) {
        const made = document.createElementNS(svgSpace, name);
        for (const [key, value] of Object.entries(attributes)) made.setAttribute(key, value);
        if (parent) parent.appendChild(made);
        return made;
    }

    function marker(look, x, y, parent) {
        const r = 5;
        const attributes = {
            fill: look.hollow ? "#fff" : look.colour,
            stroke: look.colour,
            "stroke-width": look.hollow ? 2 : 1,
        };
        if (look.marker === "circle")
            return element("circle", { cx: x, cy: y, r, ...attributes }, parent);
        if (look.marker === "square")
            return element(
                "rect",
                { x: x - r, y: y - r, width: 2 * r, height: 2 * r, ...attributes },
                parent,
            );
        const points = {
            triangle: [
                [0, -r - 1],
                [r + 1, r],
                [-r - 1, r],
            ],
            diamond: [
                [0, -r - 1],
                [r + 1, 0],
                [0, r + 1],
                [-r - 1, 0],
            ],
        }[look.marker];
        if (points) {
            const list = points.map(([dx, dy]) => `${x + dx},${y + dy}`).join(" ");
            return element("polygon", { points: list, ...attributes }, parent);
        }
        return element(
            "path",
            {
                d: `M${x - r},${y - r}L${x + r},${y + r}M${x - r},${y + r}L${x + r},${y - r}`,
                stroke: look.colour,
                "stroke-width": 2.5,
            },
            parent,
        );
    }

    // A line is marked at each point up to this many points; beyond, the markers would hide it.
    const mostMarked = 60;

    // A whole number per step of the axis, so that there are at most about 8 ticks.
    function tickStep(most) {
        for (const step of [1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000]) {
            if (most / step <= 8) return step;
        }
        return Math.ceil(most / 8);
    }

    // Which of `xs` are labelled along the axis: about 20 evenly spaced ones, or on a logarithmic
    // axis 1, 2, 5, 10, 20, 50, ... and the last one, as far as they are among them.
    function labelled(xs, logX) {
        if (!logX) {
            const every = Math.ceil(xs.length / 20);
            return xs.map((_, i) => i % every === 0);
        }
        const round = (x) => /^[125]0*$/.test(String(x));
        return xs.map((x, i) => i === xs.length - 1 || (round(x) && x * 1.5 < xs[xs.length - 1]));
    }

    // plot: {xs: the values along the axis, rows: [[value at each x, or null for none] for each
    // policy], titles: each policy's, xName, yName: the axes' names, yUnit: what follows a value
    // (optional), yTop: the least top of the axis (optional), logX: the axis is logarithmic, for
    // values from 1 (optional)}. Each point is named for a pointer: "FIFO, frames 3: faults 9".
    function drawChart(svg, plot) {
        svg.replaceChildren();
        svg.setAttribute("viewBox", `0 0 ${width} ${height}`);
        const values = plot.rows.flat().filter((value) => value !== null);
        const most = Math.max(1, plot.yTop || 0, ...values);
        const step = tickStep(most);
        const top = Math.ceil(most / step) * step;
        const xs = plot.xs;
        const plotWidth = width - margin.left - margin.right;
        const plotHeight = height - margin.top - margin.bottom;
        const span = Math.log(xs[xs.length - 1]) - Math.log(xs[0]);
        const along = (i) =>
            plot.logX && span > 0
                ? (Math.log(xs[i]) - Math.log(xs[0])) / span
                : i / (xs.length - 1);
        const xOf = (i) => margin.left + (xs.length === 1 ? plotWidth / 2 : along(i) * plotWidth);
        const yOf = (value) => margin.top + plotHeight - (value * plotHeight) / top;

        const axes = element("g", { class: "axes" }, svg);
        for (let value = 0; value <= top; value += step) {
            element(
                "line",
                {
                    x1: margin.left,
                    x2: width - margin.right,
                    y1: yOf(value),
                    y2: yOf(value),
                    class: "grid-line",
                },
                axes,
            );
            element(
                "text",
                { x: margin.left - 8, y: yOf(value) + 4, "text-anchor": "end" },
                axes,
            ).textContent = value;
        }
        const labels = labelled(xs, plot.logX);
        xs.forEach((x, i) => {
            if (!labels[i]) return;
            element(
                "text",
                { x: xOf(i), y: height - margin.bottom + 18, "text-anchor": "middle" },
                axes,
            ).textContent = x;
        });
        element(
            "text",
            { x: margin.left + plotWidth / 2, y: height - 6, "text-anchor": "middle" },
            axes,
        ).textContent = plot.logX ? `${plot.xName} (logarithmic scale)` : plot.xName;
        element(
            "text",
            {
                x: 18,
                y: margin.top + plotHeight / 2,
                "text-anchor": "middle",
                transform: `rotate(-90 18 ${margin.top + plotHeight / 2})`,
            },
            axes,
        ).textContent = plot.yName;

        plot.rows.forEach((row, p) => {
            const look = looks[p % looks.length];
            const line = element("g", { class: "series" }, svg);
            // A point with no value breaks the line in two.
            const pieces = [[]];
            row.forEach((value, i) => {
                if (value === null) pieces.push([]);
                else pieces[pieces.length - 1].push(`${xOf(i)},${yOf(value)}`);
            });
            for (const points of pieces.filter((piece) => piece.length > 0))
                element(
                    "polyline",
                    {
                        points: points.join(" "),
                        fill: "none",
                        stroke: look.colour,
                        "stroke-width": 2,
                        "stroke-dasharray": look.dash,
                    },
                    line,
                );
            if (xs.length > mostMarked) return;
            row.forEach((value, i) => {
                if (value === null) return;
                const shape = marker(look, xOf(i), yOf(value), line);
                element("title", {}, shape).textContent =
                    `${plot.titles[p]}, ${plot.xName} ${xs[i]}: ${plot.yName} ${value}${plot.yUnit ?? ""}`;
            });
        });
    }

    // A legend entry's marker, as a small SVG of its own.
    function legendMarker(p) {
        const svg = element("svg", {
            viewBox: "0 0 32 14",
            width: 32,
            height: 14,
            "aria-hidden": "true",
        });
        const look = looks[p % looks.length];
        element(
            "line",
            {
                x1: 0,
                x2: 32,
                y1: 7,
                y2: 7,
                stroke: look.colour,
                "stroke-width": 2,
                "stroke-dasharray": look.dash,
            },
            svg,
        );
        marker(look, 16, 7, svg);
        return svg;
    }

    // The legend: each title after its line's marker.
    function drawLegend(legend, titles) {
        legend.replaceChildren();
        titles.forEach((title, p) => {
            const entry = document.createElement("span");
            entry.append(legendMarker(p), ` ${title}`);
            legend.appendChild(entry);
        });
    }

    // A chart's numbers as a table: a row per value along the axis, a column each.
    // numbers: {caption, captionId, corner: the first column's heading, xs, columns: [{title,
    // values, marked(i): whether value i is marked with an arrow, which words elsewhere explain}]}.
    function drawNumbersTable(table, numbers) {
        const cell = (column, i) =>
            column.marked && column.marked(i)
                ? html`<td class="rise">${column.values[i]} \u2191</td>`
                : html`<td>${column.values[i]}</td>`;
        const rows = numbers.xs.map(
            (x, i) =>
                html`<tr><th scope="row">${x}</th>${numbers.columns.map((column) => cell(column, i))}</tr>`,
        );
        const head = numbers.columns.map((column) => html`<th scope="col">${column.title}</th>`);
        put(
            table,
            html`<caption id="${numbers.captionId}">${numbers.caption}</caption>
<thead><tr><th scope="col">${numbers.corner}</th>${head}</tr></thead><tbody>${rows}</tbody>`,
        );
    }

    // The faults chart's numbers, a column per policy; each rise the model names
    // (chart.anomalies) is marked.
    function drawChartTable(table, chart, titles) {
        const rises = new Set(chart.anomalies.map((a) => `${a.policy}:${a.frames}`));
        drawNumbersTable(table, {
            caption: "Faults by number of frames",
            captionId: "chart-table-caption",
            corner: "Frames",
            xs: chart.frames,
            columns: chart.faults.map((row, p) => ({
                title: titles[p],
                values: row,
                marked: (i) => rises.has(`${p}:${chart.frames[i]}`),
            })),
        });
    }

    Object.assign(exports, { drawChart, drawLegend, drawNumbersTable, drawChartTable });
})(typeof module === "object" ? module.exports : (globalThis.osdemos ??= {}));
