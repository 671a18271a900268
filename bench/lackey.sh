#!/usr/bin/env bash
# pagesim on a real program's trace: valgrind's lackey tool tracing `ls -lR /usr/share/doc`, cut
# at 10^7 lines, each figure beside a reference command in the same run: reading the trace
# (--totals -p fifo) beside wc -l on the same file; every frame count from 1 to 65536 for LRU and
# for OPT beside a run with 3 frames; and the peak memory, beside the references' 4 bytes each.
#
#   bench/lackey.sh [RUNS] [LINES]   (builds the optimised programs first; needs valgrind and
#                                     /usr/bin/time)
set -euo pipefail
unset CDPATH  # cd would print the folder it found through CDPATH
cd -P -- "$(dirname -- "$0")/.."
runs=${1:-3}
lines=${2:-10000000}
source bench/timing.sh
prepare_release
pagesim=$PWD/build/release/pagesim/pagesim

# valgrind ends when head has its lines and the pipe closes.
valgrind --tool=lackey --trace-mem=yes --log-fd=3 ls -lR /usr/share/doc 3>&1 >/dev/null 2>&1 |
    head -n "$lines" >"$work/trace" || true
trace=$work/trace

baseline_ms=$(median_ms true)
echo "medians of $runs runs less the shell's start ($baseline_ms ms)"
read -r references pages < <("$pagesim" --input=lackey --totals --csv -p fifo -f 65536 <"$trace" |
    awk -F, 'NR == 2 { print $3, $4 }')
printf 'trace: %d lines, %d MB, %d references of %d pages of 4096 bytes\n' \
    "$(wc -l <"$trace")" "$(( $(wc -c <"$trace") / 1000000 ))" "$references" "$pages"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / (b > 0 ? b : 1) }'; }
lines_ms=$(median_ms "LC_ALL=C wc -l <'$trace' >/dev/null")
read_ms=$(median_ms "'$pagesim' --input=lackey --totals -p fifo <'$trace' >/dev/null")
printf '  reading, --totals -p fifo     %6d ms   %5s x wc -l (%d ms)\n' "$read_ms" \
    "$(ratio "$read_ms" "$lines_ms")" "$lines_ms"
for policy in lru opt; do
    one=$(median_ms "'$pagesim' --input=lackey --totals -p $policy -f 3 <'$trace' >/dev/null")
    all=$(median_ms "'$pagesim' --input=lackey --compare=1-65536 -p $policy <'$trace' >/dev/null")
    printf '  --compare=1-65536 -p %-6s  %6d ms   %5s x --totals -f 3 (%d ms)\n' "$policy" "$all" \
        "$(ratio "$all" "$one")" "$one"
done
printf '  peak memory, --compare=1-65536 -p lru,opt: %s MiB (the references: %s MiB)\n' \
    "$(peak_mib "$pagesim" --input=lackey --compare=1-65536 -p lru,opt <"$trace")" \
    "$(awk -v r="$references" 'BEGIN { printf "%.1f", r * 4 / 1048576 }')"
