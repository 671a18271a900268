#!/usr/bin/env bash
# pagesim on a real program's memory references, traced here by valgrind's lackey tool, held
# against counts made apart from it: the references of the access lines (perl reads them), LRU's
# and OPT's faults for every frame count against a run with each frame count, and, with as many
# frames as distinct pages or more, a fault for each page and no more.
#
#   pagesim/lackey_trace.sh PAGESIM      (needs valgrind and perl)
set -euo pipefail
pagesim=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "lackey trace: $*" >&2
    exit 1
}

valgrind --tool=lackey --trace-mem=yes --log-file="$work/trace" ls -l / >/dev/null
# Pages of 4096 bytes: an access references each page from its first byte's to its last byte's.
read -r references distinct < <(perl -ne '
    next unless /^(?:I | [LSM]) +([0-9a-fA-F]+),([0-9]+)\s*$/;
    my ($first, $last) = (hex($1) >> 12, (hex($1) + $2 - 1) >> 12);
    for my $page ($first .. $last) { $count++; $seen{$page} = 1 }
    END { print $count + 0, " ", scalar(keys %seen), "\n" }' "$work/trace")
[ "$references" -gt 100000 ] || fail "valgrind traced only $references references"

run() { "$pagesim" --input=lackey --csv "$@" <"$work/trace"; }
totals=$(run --totals -p fifo | tail -n 1)
[ "$(cut -d, -f3 <<<"$totals")" = "$references" ] ||
    fail "pagesim read $(cut -d, -f3 <<<"$totals") references, the access lines hold $references"

run -p lru,opt --compare=1-$((distinct + 2)) >"$work/compared"
for policy in lru opt; do
    for frames in 1 2 3 8 64 "$distinct" $((distinct + 2)); do
        single=$(run -p "$policy" -f "$frames" --totals | tail -n 1)
        grep -qxF "$single" "$work/compared" ||
            fail "$policy with $frames frames gives $single; one pass: $(grep "^$policy,$frames," "$work/compared")"
    done
    for frames in "$distinct" $((distinct + 1)) $((distinct + 2)); do
        [ "$(grep "^$policy,$frames," "$work/compared" | cut -d, -f4)" = "$distinct" ] ||
            fail "$policy with $frames frames does not fault once for each of the $distinct pages"
    done
done
echo "lackey trace: $references references of $distinct pages, as counted"
