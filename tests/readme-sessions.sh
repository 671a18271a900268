#!/usr/bin/env bash
# Every session in the README is what its commands print, byte for byte: each line of a code block
# that begins with "$ " is run with bash, in a scratch folder that sees the checkout's files, the
# programs in PROGRAM_DIR... first on PATH ("./run NAME" runs NAME there), and what it writes must
# be the lines that follow it, up to the next "$ " line or the block's end. A block without a "$ "
# line is no session and is not run.
# Usage: tests/readme-sessions.sh README PROGRAM_DIR...
set -u
readme=$1
shift
root=$(cd "$(dirname "$readme")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
path=""
for dir in "$@"; do path="$path$(cd "$dir" && pwd):"; done

# The sessions, each as scratch/N.command and scratch/N.expected.
awk -v dir="$scratch" '
    /^```/ { block = !block; session = 0; next }
    !block { next }
    /^\$ / { n++; session = 1; printf "%s\n", substr($0, 3) > (dir "/" n ".command"); printf "" > (dir "/" n ".expected"); next }
    session { print > (dir "/" n ".expected") }
' "$readme"

# The checkout's folders, seen from the scratch folder, where the sessions' files are written.
mkdir "$scratch/work"
for entry in "$root"/*; do ln -s "$entry" "$scratch/work/$(basename "$entry")"; done
rm -f "$scratch/work/run"
printf '#!/bin/sh\nname=$1\nshift\nexec "$name" "$@"\n' >"$scratch/work/run"
chmod +x "$scratch/work/run"

passed=0
failed=0
sessions=$(find "$scratch" -maxdepth 1 -name '*.command' | wc -l)
for n in $(seq 1 "$sessions"); do
    line=$(cat "$scratch/$n.command")
    (cd "$scratch/work" && PATH="$path$PATH" LC_ALL=C bash -c "$line") \
        >"$scratch/$n.actual" 2>"$scratch/$n.errors"
    status=$?
    if [ "$status" -eq 0 ] && cmp -s "$scratch/$n.actual" "$scratch/$n.expected"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        printf 'FAIL: $ %s (status %d)\n' "$line" "$status"
        diff "$scratch/$n.expected" "$scratch/$n.actual" | head -n 20
        head -c 300 "$scratch/$n.errors"
    fi
done
printf '%d sessions as printed, %d not\n' "$passed" "$failed"
[ "$passed" -gt 0 ] && [ "$failed" -eq 0 ]
