#!/usr/bin/env bash
# Runs the built programs through faults of their console: output that cannot be written, input
# that is closed, unreadable, slow, non-blocking, endless, cut short or full of odd bytes, and
# memory too small for what was asked. Every run has a time limit; reaching it is a failure.
#
#   tests/faults.sh GROUP EXECUTABLE [EMULATOR [ARGS...]]
#   GROUP: a program's name, or PROGRAM-memory for those whose faults.sh has memory_faults()
#
# With an emulator (qemu-user, say) every run of the program goes through it.
set -uo pipefail
group=$1
executable=$2
shift 2
emulator=("$@")
limit=20
passed=0
failed=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

pass() { passed=$((passed + 1)); printf 'ok: %s\n' "$*"; }
fail() { failed=$((failed + 1)); printf 'FAIL: %s\n' "$*"; }

# bytes TEXT: TEXT with its backslash escapes (\n, \t, \0, \351, \033) made bytes. TEXT is never
# a format, so a % in it is just a %.
bytes() { printf '%b' "$1"; }

# run_limited KIB NAME INPUT_FILE [ARGUMENT]...: run, with at most KIB KiB of address space for the
# program.
# Natively that is ulimit -v; under qemu-user, whose own reservations such a limit would count,
# it is the guest's address space (-R).
run_limited() {
    local kib=$1 name=$2 input=$3
    shift 3
    if [ ${#emulator[@]} -gt 0 ] && [[ ${emulator[0]##*/} == qemu-* ]]; then
        timeout "$limit" "${emulator[0]}" -R "${kib}k" "${emulator[@]:1}" "$executable" "$@" \
            <"$input" >"$scratch/out" 2>"$scratch/err"
        status=$?
    else
        (ulimit -v "$kib" && timeout "$limit" "${emulator[@]}" "$executable" "$@" \
            <"$input" >"$scratch/out" 2>"$scratch/err")
        status=$?
    fi
    [ "$status" -eq 124 ] && fail "$name: no end within ${limit}s"
}

# run NAME INPUT_FILE: runs the program with the time limit; sets status.
run() {
    local name=$1 input=$2
    timeout "$limit" "${emulator[@]}" "$executable" <"$input" >"$scratch/out" 2>"$scratch/err"
    status=$?
    [ "$status" -eq 124 ] && fail "$name: no end within ${limit}s"
}

expect_status() {  # NAME WANTED
    if [ "$status" -eq "$2" ]; then pass "$1: exit status $2"; else fail "$1: exit status $status, expected $2"; fi
}

expect_output() {  # NAME FILE_WITH_EXPECTED_BYTES
    if cmp -s "$scratch/out" "$2"; then pass "$1: output"; else fail "$1: output differs from $2"; fi
}

expect_no_errors() {  # NAME
    if [ -s "$scratch/err" ]; then fail "$1: wrote to standard error: $(head -c 200 "$scratch/err")"; else pass "$1: nothing on standard error"; fi
}

expect_error_line() {  # NAME LINE: standard error is exactly that one line
    if [ "$(cat "$scratch/err")" = "$2" ] && [ "$(wc -l <"$scratch/err")" -eq 1 ]; then
        pass "$1: one line on standard error"
    else
        fail "$1: standard error was: $(head -c 200 "$scratch/err")"
    fi
}

# A write that fails, to a full device or a closed descriptor: status 1 and one line on stderr.
check_write_failures() {
    local name=$1 input=$2
    if [ -w /dev/full ]; then
        timeout "$limit" "${emulator[@]}" "$executable" <"$input" >/dev/full 2>"$scratch/err"
        status=$?
        expect_status "$name to /dev/full" 1
        expect_error_line "$name to /dev/full" "$name: cannot write to standard output: No space left on device"
    fi
    timeout "$limit" "${emulator[@]}" "$executable" <"$input" >&- 2>"$scratch/err"
    status=$?
    expect_status "$name with standard output closed" 1
    expect_error_line "$name with standard output closed" "$name: cannot write to standard output: Bad file descriptor"
}

# Input that cannot be read (closed, a directory): status 1, one line naming the reason, and the
# first prompt, which was written before the read, stays.
check_read_failures() {
    local name=$1 first_prompt=$2
    bytes "$first_prompt" >"$scratch/expected"
    timeout "$limit" "${emulator[@]}" "$executable" <&- >"$scratch/out" 2>"$scratch/err"
    status=$?
    expect_status "$name closed input" 1
    expect_output "$name closed input" "$scratch/expected"
    expect_error_line "$name closed input" "$name: cannot read standard input: Bad file descriptor"

    run "$name input from a directory" /
    expect_status "$name input from a directory" 1
    expect_output "$name input from a directory" "$scratch/expected"
    expect_error_line "$name input from a directory" "$name: cannot read standard input: Is a directory"
}

# Input that is empty or cut after any of its lines: a clean end, status 0, and what is written is
# the start of what the whole input gives.
check_input_ends() {
    local name=$1 input=$2 lines k size
    run "$name whole" "$input"
    expect_status "$name whole" 0
    cp "$scratch/out" "$scratch/whole"

    : >"$scratch/empty"
    run "$name empty input" "$scratch/empty"
    expect_status "$name empty input" 0
    expect_no_errors "$name empty input"

    lines=$(wc -l <"$input")
    for ((k = 0; k < lines; k++)); do
        head -n "$k" "$input" >"$scratch/cut"
        run "$name cut after $k lines" "$scratch/cut"
        expect_status "$name cut after $k lines" 0
        size=$(wc -c <"$scratch/out")
        if cmp -s -n "$size" "$scratch/out" "$scratch/whole"; then pass "$name cut after $k lines: start of the whole output"; else fail "$name cut after $k lines: output is not the start of the whole session's"; fi
    done
}

# cpu_below NAME LIMIT: the user and system time that bash's `time` wrote to $scratch/cpu (as
# "USER SYSTEM" in seconds) add up to less than LIMIT seconds.
cpu_below() {
    local name=$1 limit=$2 cpu
    cpu=$(awk '{ print $1 + $2 }' "$scratch/cpu")
    if awk -v c="$cpu" -v l="$limit" 'BEGIN { exit !(c < l) }'; then
        pass "$name: ${cpu}s of CPU, under ${limit}s"
    else
        fail "$name: ${cpu}s of CPU while it waited, ${limit}s at most"
    fi
}

# non_blocking STREAM PROGRAM...: runs PROGRAM with STREAM (STDIN or STDOUT) in non-blocking mode,
# through exec's list form, which never meets a shell (a path may have blanks), with the time limit.
non_blocking() {
    local stream=$1
    shift
    timeout "$limit" perl -MFcntl -e '$s = shift; open(my $h, $s eq "STDIN" ? "<&=" : ">&=", $s eq "STDIN" ? 0 : 1) or die "$s: $!"; fcntl($h, F_SETFL, fcntl($h, F_GETFL, 0) | O_NONBLOCK) or die "fcntl: $!"; exec { $ARGV[0] } @ARGV or die "exec: $!"' \
        "$stream" "$@"
}

# Input that comes in two parts two seconds apart through a descriptor in non-blocking mode: the
# program waits for the second part instead of taking "no data yet" for the end, and waits
# without spinning: its CPU time stays far below the wait.
check_non_blocking_input() {
    local name=$1 input=$2 half
    half=$(( $(wc -c <"$input") / 2 ))
    { head -c "$half" "$input"; sleep 2; tail -c +"$((half + 1))" "$input"; } |
        { TIMEFORMAT='%U %S'; time non_blocking STDIN "${emulator[@]}" "$executable" \
            >"$scratch/out" 2>"$scratch/err"; } 2>"$scratch/cpu"
    status=${PIPESTATUS[1]}
    expect_status "$name non-blocking input in two parts" 0
    expect_output "$name non-blocking input in two parts" "$scratch/whole"
    expect_no_errors "$name non-blocking input in two parts"
    cpu_below "$name non-blocking input in two parts" 0.5
}

# Output into a full pipe through a descriptor in non-blocking mode, whose reader starts two
# seconds late: nothing is lost, and the program waits for room without spinning.
check_non_blocking_output() {
    local name=$1 input=$2
    run "$name whole" "$input"
    cp "$scratch/out" "$scratch/whole"
    { TIMEFORMAT='%U %S'; time non_blocking STDOUT "${emulator[@]}" "$executable" \
        <"$input" 2>"$scratch/err"; } 2>"$scratch/cpu" | { sleep 2; cat >"$scratch/out"; }
    status=${PIPESTATUS[0]}
    expect_status "$name non-blocking output into a late pipe" 0
    expect_output "$name non-blocking output into a late pipe" "$scratch/whole"
    expect_no_errors "$name non-blocking output into a late pipe"
    cpu_below "$name non-blocking output into a late pipe" 0.5
}

# check_case NAME INPUT EXPECTED: backslash escapes in both stand for bytes.
check_case() {
    local name=$1
    bytes "$2" >"$scratch/in"
    bytes "$3" >"$scratch/expected"
    run "$name" "$scratch/in"
    expect_status "$name" 0
    expect_output "$name" "$scratch/expected"
    expect_no_errors "$name"
}

# check_answers_at_once NAME EXPECTED: given "x" and then nothing for a while, the program answers
# and ends without waiting for the rest of the input.
check_answers_at_once() {
    local name=$1
    bytes "$2" >"$scratch/expected"
    { printf x; sleep 4; } | timeout 2 "${emulator[@]}" "$executable" >"$scratch/out" 2>"$scratch/err"
    status=$?
    expect_status "$name answers x at once" 0
    expect_output "$name answers x at once" "$scratch/expected"
}

# check_endless_zeros NAME EXPECTED: NUL bytes without end are not a number; the program answers.
check_endless_zeros() {
    local name=$1
    bytes "$2" >"$scratch/expected"
    run "$name input of endless NUL bytes" /dev/zero
    expect_status "$name input of endless NUL bytes" 0
    expect_output "$name input of endless NUL bytes" "$scratch/expected"
}

# The program's own faults: PROGRAM/faults.sh beside its sources defines faults() and, where
# memory limits apply, memory_faults().
program=${group%-memory}
source "$(dirname -- "$0")/../$program/faults.sh"
case $group in
    *-memory) memory_faults ;;
    *) faults ;;
esac
printf '%d passed, %d failed\n' "$passed" "$failed"
[ "$failed" -eq 0 ]
