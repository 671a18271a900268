#!/usr/bin/env bash
# osgrade grading this project's own pagefifo on 1,000 cases (its named ones and random sessions),
# beside a shell loop that runs the same executable on the same inputs into files and compares
# each with cmp, in the same run: at one job and at two, in the sandbox it uses by default
# (bubblewrap where it works) and with none.
#
#   bench/osgrade.sh [RUNS]     (builds the optimised programs first)
set -euo pipefail
unset CDPATH  # cd would print the folder it found through CDPATH
cd -P -- "$(dirname -- "$0")/.."
runs=${1:-3}
source bench/timing.sh
prepare_release
osgrade=$PWD/build/release/osgrade/osgrade
pagefifo=$PWD/build/release/pagefifo/pagefifo

named=$("$osgrade" pagefifo --list | grep -vc -e '(with --mended)' -e '^random-1 ')
random=$((1000 - named))
cases=()
while read -r name _; do cases+=("$name"); done < <("$osgrade" pagefifo --list |
    grep -v -e '(with --mended)' -e '^random-1 ')
for ((i = 1; i <= random; i++)); do cases+=("random-$i"); done
mkdir "$work/cases"
for name in "${cases[@]}"; do
    "$osgrade" pagefifo --case="$name" --input >"$work/cases/$name.in"
    "$osgrade" pagefifo --case="$name" --expected >"$work/cases/$name.expected"
done
printf '%s\n' "${cases[@]}" >"$work/names"

baseline_ms=$(median_ms true)
echo "${#cases[@]} cases of pagefifo; medians of $runs runs less the shell's start ($baseline_ms ms)"
# The loop a teacher would write.
cat >"$work/loop.sh" <<LOOP
while read -r name; do
    "$pagefifo" <"$work/cases/\$name.in" >"$work/out" &&
        cmp -s "$work/out" "$work/cases/\$name.expected" || echo "\$name differs"
done <"$work/names"
LOOP
loop=$(median_ms "bash '$work/loop.sh'")
printf "  %-36s %6d ms\n" "shell loop with cmp" "$loop"
sandbox=$("$osgrade" pagefifo --random=0 "$pagefifo" 2>&1 >/dev/null | grep -q 'without a sandbox' && echo none || echo bwrap)
for jobs in 1 2; do
    for how in auto none; do
        took=$(median_ms "'$osgrade' pagefifo --random=$random -j $jobs --sandbox=$how '$pagefifo' >/dev/null 2>&1")
        label="osgrade -j $jobs, sandbox $how"
        [ "$how" = auto ] && label="$label ($sandbox)"
        awk -v l="$label" -v t="$took" -v s="$loop" \
            'BEGIN { printf "  %-36s %6d ms %5.2f x the loop\n", l, t, t / s }'
    done
done
