// What a program writes on its way to the terminal. The terminal is handed pieces only while less
// than `drawAhead` bytes of them are still to be drawn, so that what waits beyond stays here, where
// an interrupt can drop it, and an interrupt shows within that window. A program that writes more
// than `high` bytes ahead of the screen is held back until they are down to `low`: however much it
// writes, the page's memory stays bounded. The marks are low so that the program writes in short
// bursts, and a key (Ctrl-C) is handled between two of them.
(function (exports) {
    "use strict";

    const high = 24 * 1024;
    const low = 8 * 1024;
    const drawAhead = 8 * 1024;
    const pieceSize = 4096;
    const encoder = new TextEncoder();

    class Screen {
        // draw(bytes, done): hands bytes to the terminal, which calls done() once they are drawn.
        constructor(draw) {
            this.draw = draw;
            this.pieces = [];
            this.bytes = 0; // waiting here or being drawn
            this.drawing = 0; // handed to the terminal and not drawn yet
            this.roomWaiters = [];
            this.idleWaiters = [];
        }

        // Text or bytes: a program writes many short rows, which go on to the terminal joined
        // into pieces of up to pieceSize bytes.
        show(data) {
            const bytes = typeof data === "string" ? encoder.encode(data) : data;
            if (bytes.length === 0) return;
            this.pieces.push(bytes);
            this.bytes += bytes.length;
            this.handOn();
        }

        handOn() {
            while (this.drawing < drawAhead && this.pieces.length > 0) {
                const piece = this.nextPiece();
                this.drawing += piece.length;
                this.draw(piece, () => {
                    this.drawing -= piece.length;
                    this.bytes -= piece.length;
                    if (this.bytes <= low) this.wake("roomWaiters");
                    this.handOn();
                });
            }
            if (this.drawing === 0 && this.pieces.length === 0) this.wake("idleWaiters");
        }

        // The waiting bytes from the first on, up to pieceSize of them, as one piece.
        nextPiece() {
            let size = 0;
            let count = 0;
            while (count < this.pieces.length && size + this.pieces[count].length <= pieceSize) {
                size += this.pieces[count].length;
                count += 1;
            }
            if (count === 0) {
                // One piece larger than pieceSize: its first pieceSize bytes.
                const first = this.pieces[0];
                this.pieces[0] = first.subarray(pieceSize);
                return first.subarray(0, pieceSize);
            }
            if (count === 1) return this.pieces.shift();
            const piece = new Uint8Array(size);
            let at = 0;
            for (const part of this.pieces.splice(0, count)) {
                piece.set(part, at);
                at += part.length;
            }
            return piece;
        }

        wake(which) {
            const waiters = this[which];
            this[which] = [];
            for (const resolve of waiters) resolve();
        }

        full() {
            return this.bytes > high;
        }

        // Resolves once the waiting bytes are down to `low`.
        room() {
            if (this.bytes <= low) return Promise.resolve();
            return new Promise((resolve) => this.roomWaiters.push(resolve));
        }

        // Drops what waits, as a terminal does at an interrupt; what the terminal is drawing stays.
        drop() {
            for (const piece of this.pieces) this.bytes -= piece.length;
            this.pieces = [];
            this.wake("roomWaiters");
        }

        // Resolves once the terminal has drawn everything handed to it.
        idle() {
            if (this.drawing === 0 && this.pieces.length === 0) return Promise.resolve();
            return new Promise((resolve) => this.idleWaiters.push(resolve));
        }
    }

    exports.Screen = Screen;
})(typeof module === "object" ? module.exports : (globalThis.osdemos ??= {}));
