#!/usr/bin/env bash
# A class of faulty submissions graded as a teacher would, each with the verdict and the detail it
# must get: a few lines around this project's programs, or a small program of its own. Then: no
# process and no folder of a run outlives the grading, a file written outside a run's folder is
# not (where bubblewrap works), a reproduction line gives the same difference, our own programs
# pass every case, and the CSV says what the table says.
#
#   osgrade/grading_test.sh OSGRADE SUBMISSIONS OUTSIDE BLOCKALLOC PAGEFIFO ARRAYDEL FIFO_NEWEST
set -u
osgrade=$(realpath "$1") submissions=$2 outside=$3 blockalloc=$4 pagefifo=$5 arraydel=$6 fifo_newest=$7
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { failed=1; printf 'FAIL: %s\n' "$*"; }
pass() { printf 'ok: %s\n' "$*"; }
expect() {  # NAME ACTUAL-FILE EXPECTED-TEXT
    if [ "$(cat "$2")" = "$3" ]; then pass "$1"; else fail "$1"; diff <(printf '%s\n' "$3") "$2"; fi
}

# A class folder: each submission a folder holding the program under the exercise's name.
class() {  # EXERCISE NAME=FILE...
    local exercise=$1 entry
    shift
    rm -rf "$scratch/$exercise"
    for entry in "$@"; do
        mkdir -p "$scratch/$exercise/${entry%%=*}"
        cp "${entry#*=}" "$scratch/$exercise/${entry%%=*}/$exercise"
    done
}

# The processes a submission left running ("sleep 313", "sleep 314"), by /proc: no procps needed.
# leaves-a-child's children sleep for a time that no other run of this test uses, so that a run
# beside this one (another build's, or a bare root's) is neither taken for this one's nor ended.
sleeps=$((100000 + ($$ % 100000) * 2))
sed "s/sleep 313/sleep $sleeps/; s/sleep 314/sleep $((sleeps + 1))/" \
    "$submissions/leaves-a-child" >"$scratch/leaves-a-child"
chmod +x "$scratch/leaves-a-child"
leftChildren() {
    local cmdline
    for cmdline in /proc/[0-9]*/cmdline; do
        tr '\0' ' ' <"$cmdline" 2>/dev/null | grep -qE "^sleep ($sleeps|$((sleeps + 1))) \$" &&
            basename "$(dirname "$cmdline")"
    done
}

mkdir -p "$scratch/tmp" "$outside"
rm -f "$outside/written-by-a-submission"
export TMPDIR=$scratch/tmp
# Programs built with the sanitizers reserve terabytes of address space: no limit for them.
memory=()
[ -n "${SANITIZED:-}" ] && memory=(--memory=0)
grade() {  # EXERCISE OPTION...
    local exercise=$1
    shift
    (cd "$scratch" && "$osgrade" "$exercise" --each="$exercise" --random=5 --time=0.5 -j 2 \
        --csv="$exercise.csv" "${memory[@]}" "$@") >"$scratch/out" 2>"$scratch/err"
    status=$?
}

class pagefifo ok="$pagefifo" crlf="$submissions/crlf" fifo-newest="$fifo_newest" \
    leaves-a-child="$scratch/leaves-a-child" endless-loop="$submissions/endless-loop" \
    loops-after-input="$submissions/loops-after-input"
mkdir "$scratch/pagefifo/two-programs" "$scratch/pagefifo/none"
cp "$pagefifo" "$scratch/pagefifo/two-programs/a.out"
cp "$pagefifo" "$scratch/pagefifo/two-programs/b.out"
grade pagefifo --details=1
[ "$status" -eq 1 ] && pass "pagefifo class: status 1" || fail "pagefifo class: status $status"
head -n 9 "$scratch/out" >"$scratch/table"
expect "pagefifo class: the table" "$scratch/table" \
'submission         passed  presentation  wrong  timeout  crash  other  of
crlf                    0            20      0        0      0      0  20
endless-loop            0             0      0       20      0      0  20
fifo-newest            10             0     10        0      0      0  20
leaves-a-child         20             0      0        0      0      0  20
loops-after-input       0             0      0       20      0      0  20
none                    0             0      0        0      0     20  20
ok                     20             0      0        0      0      0  20
two-programs            0             0      0        0      0     20  20'
grep -E '^(crlf|fifo-newest|none|two-programs)(:|  )' "$scratch/out" | grep -v '^  ' >"$scratch/heads"
grep -A 3 '^fifo-newest:' "$scratch/out" >"$scratch/detail"
expect "pagefifo class: a FIFO that evicts the newest page, told" "$scratch/detail" \
"fifo-newest: 10 of 20 cases failed
  example: wrong at byte 166, line 6, column 10, after the input \`7 a b c a d b e\`, answering \"please enter your number of input :Enter the values for the page :\"
    expected: 5        d        b        c
    actual:   5        a        b        d"
grep -F 'no such program' "$scratch/out" | sed "s|$scratch/||" >"$scratch/missing"
expect "pagefifo class: programs that cannot be run" "$scratch/missing" \
"none: no such program: pagefifo/none/ holds no executable and no pagefifo
two-programs: no such program: pagefifo/two-programs/ holds 2 executables and none named pagefifo: a.out b.out"
grep -E '^(crlf|endless-loop|loops-after-input),example,' "$scratch/pagefifo.csv" | cut -d, -f1-8 >"$scratch/rows"
expect "pagefifo class: CSV rows" "$scratch/rows" \
'crlf,example,presentation,66,1,67,please enter your number of input :Enter the values for the page :,please enter your number of input :Enter the values for the page :\r
endless-loop,example,timeout,0,1,1,please enter your number of input :Enter the values for the page :,(end of output)
loops-after-input,example,timeout,,,,,'
sandboxed=yes
grep -q 'running without a sandbox' "$scratch/err" && sandboxed=no

# The reproduction line of a failing case gives the same difference, run where osgrade was.
again=$(grep -m 1 '    again:' "$scratch/out" | sed 's/^    again: *//')
mkdir -p "$scratch/bin"
ln -sf "$osgrade" "$scratch/bin/osgrade"
said=$(cd "$scratch" && PATH="$scratch/bin:$PATH" bash -c "$again" 2>&1)
case $said in
    *"differ: byte 67, line 1") pass "the reproduction line gives the same difference" ;;
    *) fail "the reproduction line gave: $said (from: $again)" ;;
esac

# Nothing a run started outlives it: not a child in its process group, not one that left it; and
# no folder of a run is left. Without a sandbox too.
for sandbox in auto none; do
    class pagefifo leaves-a-child="$scratch/leaves-a-child"
    grade pagefifo --sandbox="$sandbox"
    sleep 0.2
    left=$(leftChildren)
    if [ -n "$left" ]; then
        fail "sandbox $sandbox: a child outlived its run"
        kill $left
    else
        pass "sandbox $sandbox: no child outlived its run"
    fi
    if [ -z "$(ls -A "$scratch/tmp")" ]; then pass "sandbox $sandbox: no folder left"; else fail "sandbox $sandbox: left $(ls "$scratch/tmp")"; fi
done

class arraydel ok="$arraydel" missing-line-end="$submissions/missing-line-end" \
    segmentation-fault="$submissions/segmentation-fault" endless-output="$submissions/endless-output" \
    writes-files="$submissions/writes-files" exit-three="$submissions/exit-three"
grade arraydel --details=1
head -n 7 "$scratch/out" >"$scratch/table"
# In the sandbox, writes-files can write nothing in /dev/shm; without one it can, and says so.
[ "$sandboxed" = no ] && sed -i -E 's/^writes-files +0 +0 +18 /writes-files            18             0      0 /' "$scratch/table"
expect "arraydel class: the table" "$scratch/table" \
'submission          passed  presentation  wrong  timeout  crash  other  of
endless-output           0             0      0        0      0     18  18
exit-three               0             0      0        0      0     18  18
missing-line-end         0            18      0        0      0      0  18
ok                      18             0      0        0      0      0  18
segmentation-fault       0             0      0        0     18      0  18
writes-files            18             0      0        0      0      0  18'
# Each faulty submission's first failure (writes-files' is none in the sandbox, and without one
# only that it could write in /dev/shm).
awk '/^[^ ]/ { who = $1 } /^  position-0: / && who != "writes-files:"' "$scratch/out" >"$scratch/detail"
expect "arraydel class: each fault told" "$scratch/detail" \
'  position-0: too much output: more than 1 MiB; its output differs at byte 26, line 1, column 26, before any input was read
  position-0: exit 3, where 0 was expected; the output is right
  position-0: presentation at byte 83, line 2, column 56, after the input `0`, answering "Enter the integer to delete:·"
  position-0: crash: SIGSEGV; its output differs at byte 1, line 1, column 1, before any input was read'
if [ "$sandboxed" = yes ]; then
    [ -e "$outside/written-by-a-submission" ] && fail "a run wrote outside its folder" || pass "no run wrote outside its folder"
fi
if [ -z "$(ls -A "$scratch/tmp")" ]; then pass "no folder of a run left"; else fail "left: $(ls "$scratch/tmp")"; fi

class blockalloc ok="$blockalloc" one-block-more="$submissions/one-block-more" \
    frees-next-entry="$submissions/frees-next-entry"
grade blockalloc --details=1
head -n 4 "$scratch/out" >"$scratch/table"
expect "blockalloc class: the table" "$scratch/table" \
'submission        passed  presentation  wrong  timeout  crash  other  of
frees-next-entry      14             0     10        0      0      0  24
ok                    24             0      0        0      0      0  24
one-block-more         6             0     18        0      0      0  24'
grep -A 3 -E '^(frees-next-entry|one-block-more):' "$scratch/out" | grep -v -e '^--' >"$scratch/detail"
expect "blockalloc class: a removal of the wrong entry, a block too many" "$scratch/detail" \
'frees-next-entry: 10 of 24 cases failed
  remove-then-display: wrong at byte 457, line 24, column 4, after the input `4 1 A 2 1 B 1 2 1 3`, answering "4.End"
    expected: 0.\tH
    actual:   0.\tA
one-block-more: 18 of 24 cases failed
  example: wrong at byte 319, line 13, column 1, after the input `6 1 A 2 1 B 3`, answering "Enter the number of blocks in the file:"
    expected: 1.Add file
    actual:   there isn'"'"'t enough space in memory'

# Our own programs pass every case, the mended ones too.
for program in blockalloc pagefifo arraydel; do
    eval "own=\$$program"
    "$osgrade" "$program" "$own" --mended "${memory[@]}" >"$scratch/out" 2>&1
    if [ $? -eq 0 ]; then pass "$program passes every case"; else fail "$program: $(cat "$scratch/out")"; fi
done
exit $failed
