#!/usr/bin/env bash
# blocksim's figures, each beside wc -w counting the words of the same input in the same run:
# --totals of 10^6 operations read from standard input (adds of 1 to 200 blocks and frees, up to
# 8,000 files at once named by CJK characters, so that thousands of holes come and go), for each
# policy, on 10^6 blocks and on 10^8 (the cost must not grow with the storage); the same on
# another draw of that shape (20,000 names, one line); files of many runs (A+1 B+1 200,000 times,
# then A-, which frees 200,000 runs at once); and the peak memory. The goal: every policy within
# 10x wc -w on both draws.
#
#   bench/blocksim.sh [RUNS]     (builds the optimised programs first; needs /usr/bin/time)
set -euo pipefail
unset CDPATH  # cd would print the folder it found through CDPATH
cd -P -- "$(dirname -- "$0")/.."
runs=${1:-5}
source bench/timing.sh
prepare_release
blocksim=$PWD/build/release/blocksim/blocksim

# A file is named by the UTF-8 bytes of U+4E00 + its number.
LC_ALL=C awk 'function name(k,  c) {
        c = 19968 + k
        return sprintf("%c%c%c", 224 + int(c / 4096), 128 + int(c / 64) % 64, 128 + c % 64)
    }
    BEGIN {
        srand(11)
        for (k = 0; k < 8000; k++) free_names[k] = k
        nfree = 8000; nout = 0
        for (i = 0; i < 1000000; i++) {
            if (nout == 0 || (nfree > 0 && rand() < 0.55)) {
                j = int(rand() * nfree); k = free_names[j]; free_names[j] = free_names[--nfree]
                out[nout++] = k
                printf "%s+%d\n", name(k), 1 + int(rand() * 200)
            } else {
                j = int(rand() * nout); k = out[j]; out[j] = out[--nout]
                free_names[nfree++] = k
                printf "%s-\n", name(k)
            }
        }
    }' >"$work/ops.in"

# The other draw: names from 20,000, up to 8,000 files at once, the operations on one line.
LC_ALL=C awk 'function name(k,  c) {
        c = 19968 + k
        return sprintf("%c%c%c", 224 + int(c / 4096), 128 + int(c / 64) % 64, 128 + c % 64)
    }
    BEGIN {
        srand(23)
        for (k = 0; k < 20000; k++) free_names[k] = k
        nfree = 20000; nout = 0
        for (i = 0; i < 1000000; i++) {
            if (nout == 0 || (nout < 8000 && rand() < 0.55)) {
                j = int(rand() * nfree); k = free_names[j]; free_names[j] = free_names[--nfree]
                out[nout++] = k
                printf "%s+%d ", name(k), 1 + int(rand() * 200)
            } else {
                j = int(rand() * nout); k = out[j]; out[j] = out[--nout]
                free_names[nfree++] = k
                printf "%s- ", name(k)
            }
        }
        printf "\n"
    }' >"$work/one-line.in"
LC_ALL=C awk 'BEGIN { for (i = 0; i < 200000; i++) printf "A+1 B+1 "; print "A-" }' >"$work/runs.in"

baseline_ms=$(median_ms true)
echo "medians of $runs runs less the shell's start ($baseline_ms ms); wc -w in the C locale"
words=$(median_ms "LC_ALL=C wc -w <'$work/ops.in' >/dev/null")
printf '10^6 operations (%s MB), --totals:   wc -w %5d ms\n' \
    "$(( $(wc -c <"$work/ops.in") / 1000000 ))" "$words"
for policy in lowest first next best worst; do
    small=$(median_ms "'$blocksim' --totals -n 1000000 -p $policy <'$work/ops.in' >/dev/null")
    large=$(median_ms "'$blocksim' --totals -n 100000000 -p $policy <'$work/ops.in' >/dev/null")
    awk -v p="$policy" -v s="$small" -v l="$large" -v w="$words" \
        'BEGIN { printf "  %-6s 10^6 blocks %5d ms %5.1f x wc -w   10^8 blocks %5d ms %4.2f x 10^6\n", p, s, s / w, l, l / s }'
done
words=$(median_ms "LC_ALL=C wc -w <'$work/one-line.in' >/dev/null")
printf 'the other draw, one line, 20,000 names:  wc -w %5d ms\n' "$words"
for policy in lowest first next best worst; do
    took=$(median_ms "'$blocksim' --totals -n 1000000 -p $policy <'$work/one-line.in' >/dev/null")
    awk -v p="$policy" -v t="$took" -v w="$words" \
        'BEGIN { printf "  %-6s 10^6 blocks %5d ms %5.1f x wc -w\n", p, t, t / w }'
done
words=$(median_ms "LC_ALL=C wc -w <'$work/runs.in' >/dev/null")
printf 'files of 200,000 runs, 400,000 blocks:   wc -w %5d ms\n' "$words"
for policy in lowest first next best worst; do
    took=$(median_ms "'$blocksim' --totals -n 400000 -p $policy <'$work/runs.in' >/dev/null")
    printf '  %-6s %5d ms\n' "$policy" "$took"
done
echo "peak memory, --totals -p all"
for blocks in 1000000 100000000; do
    printf '  %9d blocks %6s MiB\n' "$blocks" \
        "$(peak_mib "$blocksim" --totals -p all -n "$blocks" <"$work/ops.in")"
done
