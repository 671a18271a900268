// The line editing of a Unix terminal in its usual mode: what is typed is echoed and kept until
// Enter hands the line over; Backspace and Ctrl-U edit it, Ctrl-D hands it over as it stands (on an
// empty line, that is the end of the input), Ctrl-C interrupts. Keys that edit nothing here
// (arrows, function keys) are dropped.
(function (exports) {
    "use strict";

    // The escape sequences of keys that edit nothing here.
    // eslint-disable-next-line no-control-regex -- ESC starts every one of them
    const keySequence = /\x1b(\[[0-9;?]*[ -/]*[@-~]|O.|.)?/g;

    class LineEditor {
        constructor() {
            this.line = "";
        }

        // What `data`, keys or a paste, does, told to `to`: echo(text) for the screen,
        // line(text) for a line handed over (with its line end after Enter, as it stands after
        // Ctrl-D), end() for Ctrl-D on an empty line, interrupt() for Ctrl-C, after which the rest
        // of `data` is dropped.
        type(data, to) {
            for (const c of data.replace(keySequence, "")) {
                if (c === "\r" || c === "\n") {
                    to.echo("\r\n");
                    to.line(this.take() + "\n");
                } else if (c === "\x7f" || c === "\b") {
                    if (this.line.length === 0) continue;
                    this.line = Array.from(this.line).slice(0, -1).join("");
                    to.echo("\b \b");
                } else if (c === "\x04") {
                    if (this.line.length === 0) to.end();
                    else to.line(this.take());
                } else if (c === "\x03") {
                    this.line = "";
                    to.interrupt();
                    return;
                } else if (c === "\x15") {
                    to.echo("\b \b".repeat(Array.from(this.line).length));
                    this.line = "";
                } else if (c >= " " || c === "\t") {
                    this.line += c;
                    to.echo(c);
                }
            }
        }

        take() {
            const line = this.line;
            this.line = "";
            return line;
        }
    }

    exports.LineEditor = LineEditor;
})(typeof module === "object" ? module.exports : (globalThis.osdemos ??= {}));
