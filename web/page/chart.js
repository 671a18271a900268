// The chart of faults against frame counts: an SVG line per policy, each with a marker shape and a
// dash pattern of its own so that colour is not needed to tell them apart, its legend, and the same
// numbers in a table.
(function (exports) {
    "use strict";

    const { html, put } = globalThis.osdemos;

    const svgSpace = "http://www.w3.org/2000/svg";
    const looks = [
        { colour: "#2b5fab", dash: "", marker: "circle" },
        { colour: "#b3401f", dash: "6 4", marker: "square" },
        { colour: "#2e7d32", dash: "2 3", marker: "triangle" },
        { colour: "#6a3d9a", dash: "10 3 2 3", marker: "diamond" },
        { colour: "#7a5a00", dash: "1 5", marker: "cross" },
    ];
    const width = 640;
    const height = 300;
    const margin = { left: 48, right: 16, top: 16, bottom: 44 };

    function element(name, attributes, parent) {
        const made = document.createElementNS(svgSpace, name);
        for (const [key, value] of Object.entries(attributes)) made.setAttribute(key, value);
        if (parent) parent.appendChild(made);
        return made;
    }

    function marker(look, x, y, parent) {
        const r = 5;
        const attributes = { fill: look.colour, stroke: look.colour };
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

    // A whole number of faults per step of the axis, so that there are at most about 8 ticks.
    function tickStep(most) {
        for (const step of [1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000]) {
            if (most / step <= 8) return step;
        }
        return Math.ceil(most / 8);
    }

    // chart: {frames: [k...], faults: [[by k] for each policy]}; titles: each policy's title.
    function drawChart(svg, chart, titles) {
        svg.replaceChildren();
        svg.setAttribute("viewBox", `0 0 ${width} ${height}`);
        const most = Math.max(1, ...chart.faults.flat());
        const step = tickStep(most);
        const top = Math.ceil(most / step) * step;
        const frames = chart.frames;
        const plotWidth = width - margin.left - margin.right;
        const plotHeight = height - margin.top - margin.bottom;
        const xOf = (i) =>
            margin.left +
            (frames.length === 1 ? plotWidth / 2 : (i * plotWidth) / (frames.length - 1));
        const yOf = (faults) => margin.top + plotHeight - (faults * plotHeight) / top;

        const axes = element("g", { class: "axes" }, svg);
        for (let faults = 0; faults <= top; faults += step) {
            element(
                "line",
                {
                    x1: margin.left,
                    x2: width - margin.right,
                    y1: yOf(faults),
                    y2: yOf(faults),
                    class: "grid-line",
                },
                axes,
            );
            element(
                "text",
                { x: margin.left - 8, y: yOf(faults) + 4, "text-anchor": "end" },
                axes,
            ).textContent = faults;
        }
        const every = Math.ceil(frames.length / 20);
        frames.forEach((k, i) => {
            if (i % every !== 0) return;
            element(
                "text",
                { x: xOf(i), y: height - margin.bottom + 18, "text-anchor": "middle" },
                axes,
            ).textContent = k;
        });
        element(
            "text",
            { x: margin.left + plotWidth / 2, y: height - 6, "text-anchor": "middle" },
            axes,
        ).textContent = "frames";
        element(
            "text",
            {
                x: 16,
                y: margin.top + plotHeight / 2,
                "text-anchor": "middle",
                transform: `rotate(-90 16 ${margin.top + plotHeight / 2})`,
            },
            axes,
        ).textContent = "faults";

        chart.faults.forEach((row, p) => {
            const look = looks[p % looks.length];
            const line = element("g", { class: "series" }, svg);
            element(
                "polyline",
                {
                    points: row.map((faults, i) => `${xOf(i)},${yOf(faults)}`).join(" "),
                    fill: "none",
                    stroke: look.colour,
                    "stroke-width": 2,
                    "stroke-dasharray": look.dash,
                },
                line,
            );
            row.forEach((faults, i) => {
                const shape = marker(look, xOf(i), yOf(faults), line);
                element("title", {}, shape).textContent =
                    `${titles[p]}, ${frames[i]} frames: ${faults} faults`;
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

    // The chart's numbers as a table, a column per policy; each rise the model names
    // (chart.anomalies) is marked with an arrow as well as in words elsewhere.
    function drawChartTable(table, chart, titles) {
        const rises = new Set(chart.anomalies.map((a) => `${a.policy}:${a.frames}`));
        const cell = (row, p, k, i) =>
            rises.has(`${p}:${k}`)
                ? html`<td class="rise">${row[i]} \u2191</td>`
                : html`<td>${row[i]}</td>`;
        const rows = chart.frames.map(
            (k, i) =>
                html`<tr><th scope="row">${k}</th>${chart.faults.map((row, p) => cell(row, p, k, i))}</tr>`,
        );
        const head = titles.map((t) => html`<th scope="col">${t}</th>`);
        put(
            table,
            html`<caption id="chart-table-caption">Faults by number of frames</caption>
<thead><tr><th scope="col">Frames</th>${head}</tr></thead><tbody>${rows}</tbody>`,
        );
    }

    Object.assign(exports, { drawChart, drawLegend, drawChartTable });
})(typeof module === "object" ? module.exports : (globalThis.osdemos ??= {}));
