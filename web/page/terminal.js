// The terminal (xterm.js) and the program running in it: a fresh WebAssembly instance of the
// program chosen, whose standard streams are the terminal, with the line editing of a Unix terminal
// between them. What the rest of the page learns of it comes through the `told` callbacks.
(function (exports) {
    "use strict";

    const { LineEditor, Screen } = globalThis.osdemos;
    const encoder = new TextEncoder();
    // What a session keeps of the input it gave its program, for a look at it afterwards.
    const keptInput = 64 * 1024;

    // Each program's module, inlined before this script, makes a fresh instance of the program.
    const programNamed = (name) => globalThis[`osdemos_${name}`];

    // One run of one program: the lines typed but not read yet, the program's read that waits for
    // them, what it wrote on its way to the screen, and what it was given to read.
    class Session {
        constructor(name, terminal) {
            this.name = name;
            this.editor = new LineEditor();
            this.typed = [];
            this.endOfInput = false;
            this.waiting = null;
            this.running = true;
            this.touched = false; // anything typed: stopping it now would lose something
            this.given = [];
            this.givenBytes = 0;
            this.screen = new Screen((bytes, done) => terminal.write(bytes, done));
        }

        // Nothing more is read or written: a read that waits is settled, and what the program
        // left for the screen is dropped.
        stop() {
            this.running = false;
            this.screen.drop();
            this.wake();
        }

        wake() {
            const waiting = this.waiting;
            this.waiting = null;
            if (waiting) waiting();
        }

        // Keys or a paste, through the line editing; `interrupted` is called at Ctrl-C.
        type(data, interrupted) {
            if (!this.running) return;
            this.touched = true;
            this.editor.type(data, {
                echo: (text) => this.screen.show(text),
                line: (text) => {
                    this.typed.push(encoder.encode(text));
                    this.wake();
                },
                end: () => {
                    this.endOfInput = true;
                    this.wake();
                },
                interrupt: () => {
                    interrupted();
                    this.screen.show("^C\r\n");
                },
            });
        }

        // The program's read: up to `size` bytes of the lines typed, or none at the end of input.
        // A program that was stopped (Ctrl-C, or another one started) fails its next read and
        // write, and so ends at once instead of running on unseen.
        async read(size) {
            while (this.running && this.typed.length === 0 && !this.endOfInput) {
                await new Promise((resolve) => (this.waiting = resolve));
            }
            if (!this.running) return "EIO";
            if (this.typed.length === 0) {
                this.endOfInput = false; // as on a terminal, the next read waits again
                return new Uint8Array(0);
            }
            let bytes = this.typed[0];
            if (bytes.length <= size) {
                this.typed.shift();
            } else {
                this.typed[0] = bytes.subarray(size);
                bytes = bytes.subarray(0, size);
            }
            this.keep(bytes);
            return bytes;
        }

        keep(bytes) {
            this.givenBytes += bytes.length;
            if (this.givenBytes <= keptInput) this.given.push(bytes);
        }

        // All the input the program read, or null when there was more than is kept.
        input() {
            if (this.givenBytes > keptInput) return null;
            const all = new Uint8Array(this.givenBytes);
            let at = 0;
            for (const bytes of this.given) {
                all.set(bytes, at);
                at += bytes.length;
            }
            return all;
        }

        // The program's write: taken whole, or "EAGAIN" while the screen is too far behind, and
        // the program then waits for room (writable()).
        write(stream, bytes) {
            if (!this.running) return "EPIPE";
            if (this.screen.full()) return "EAGAIN";
            if (stream === 2) {
                this.screen.show("\x1b[31m");
                this.screen.show(bytes);
                this.screen.show("\x1b[0m");
            } else {
                this.screen.show(bytes);
            }
            return bytes.length;
        }

        async writable() {
            if (this.running) await this.screen.room();
            return 0;
        }
    }

    // The terminal in `element`, as wide as its box allows. `told`: running(name),
    // ended(session, status) with the exit status, or null when Ctrl-C stopped it, and
    // failed(name, error) when the program could not start.
    function createTerminal(element, told) {
        const terminal = new Terminal({
            convertEol: true, // a line end moves to the start of the next line, as a terminal does
            screenReaderMode: true,
            cursorBlink: true,
            fontFamily: "ui-monospace, 'DejaVu Sans Mono', monospace",
            fontSize: 15,
            rows: 24,
            cols: 80,
            scrollback: 5000,
        });
        const fit = new FitAddon.FitAddon();
        terminal.loadAddon(fit);
        terminal.open(element);

        // As many columns as the box has room for, as a terminal window that is made narrower:
        // long lines wrap. The rows stay.
        function fitColumns() {
            const size = fit.proposeDimensions();
            if (size && size.cols > 0 && size.cols !== terminal.cols)
                terminal.resize(size.cols, 24);
        }
        new ResizeObserver(fitColumns).observe(element);
        fitColumns();

        let session = null;

        function end(current, status) {
            if (!current.running) return;
            current.stop();
            current.screen.show("\x1b[?25l"); // no cursor: nothing more is read
            told.ended(current, status);
        }

        // A new session starts on a clean screen: nothing the last one wrote reaches it. What it
        // left waiting is dropped, and the screen is reset once xterm.js has drawn what it was
        // given.
        let starting = Promise.resolve();
        function start(name) {
            const previous = session;
            if (previous) previous.stop();
            const current = new Session(name, terminal);
            session = current;
            starting = starting
                .then(() => (previous ? previous.screen.idle() : undefined))
                .then(() => {
                    if (session === current) run(current);
                });
        }

        function run(current) {
            terminal.reset();
            told.running(current.name);
            let started;
            try {
                started = programNamed(current.name)({
                    osdemos: {
                        isTerminal: true,
                        read: (size) => current.read(size),
                        wait: async () => 0,
                        write: (stream, bytes) => current.write(stream, bytes),
                        writable: () => current.writable(),
                    },
                    onExit: (status) => end(current, status),
                    print: () => {},
                    printErr: (text) => console.warn(text),
                });
            } catch (error) {
                started = Promise.reject(error);
            }
            Promise.resolve(started).catch((error) => {
                // The runtime ends a program by throwing its exit status, after onExit.
                if (!current.running || (error && error.name === "ExitStatus")) return;
                current.stop();
                told.failed(current.name, error);
            });
            terminal.focus();
        }

        terminal.onData((data) => {
            const current = session;
            if (current) current.type(data, () => end(current, null));
        });

        return {
            start,
            current: () => session,
            focus: () => terminal.focus(),
            fitColumns,
        };
    }

    Object.assign(exports, { Session, createTerminal });
})(typeof module === "object" ? module.exports : (globalThis.osdemos ??= {}));
