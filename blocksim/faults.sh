# blocksim's faults, run by tests/faults.sh with its helpers: faults() is the group blocksim,
# memory_faults() the group blocksim-memory, run under memory limits.

faults() {
    local heading='Lowest, 16 blocks, 2 operations\nstep  operation  result  blocks  free  holes  largest  fragmentation  runs  map\n'
    printf 'A+3 B+2\nC+1 A-\nD+2,B-\n' >"$scratch/session"
    check_write_failures blocksim "$scratch/session"
    check_read_failures blocksim ''
    run "blocksim whole" "$scratch/session"
    expect_status "blocksim whole" 0
    cp "$scratch/out" "$scratch/whole"
    check_non_blocking_input blocksim "$scratch/session"
    # 4,000 rows, 360 kB: more than a pipe holds, little work under the sanitizers.
    awk 'BEGIN { for (i = 0; i < 2000; i++) printf "%c+1 %c- ", 65 + i % 26, 65 + i % 26 }' >"$scratch/many"
    check_non_blocking_output blocksim "$scratch/many"
    check_case "blocksim a UTF-8 character and a NUL byte as names" '\303\251+1 \0+2' \
        "${heading}   1  \303\251+1        placed  0         15      1       15          0.00%     1  \303\251...............\n   2  \0+2        placed  1-2       13      1       13          0.00%     2  \303\251\0\0.............\nLowest: 2 placed, 0 refused; 13 free in 1 hole, largest 13, fragmentation 0.00%\n"
    check_case "blocksim CRLF line ends" 'A+1\r\nA-\r\n' \
        "${heading}   1  A+1        placed  0         15      1       15          0.00%     1  A...............\n   2  A-         freed   0         16      1       16          0.00%     0  ................\nLowest: 1 placed, 0 refused; 16 free in 1 hole, largest 16, fragmentation 0.00%\n"
    # Garbage is a malformed operation: said on standard error, status 2, nothing simulated.
    head -c 100000 /dev/urandom >"$scratch/in"
    run "blocksim random bytes" "$scratch/in"
    expect_status "blocksim random bytes" 2
    : >"$scratch/expected"
    expect_output "blocksim random bytes" "$scratch/expected"
    # One word of 10 MB: one malformed operation, read to its end.
    head -c 10000000 /dev/zero | tr '\0' 'a' >"$scratch/in"
    run "blocksim one word of 10 MB" "$scratch/in"
    expect_status "blocksim one word of 10 MB" 2
}

# The largest storage in 100 MiB of address space: the lowest rule's bits, 256 MiB (untouched
# until files are placed, but asked for), cannot be had: status 1 and one line. In 1.5 GiB its
# trace comes at once, each map of 2 GiB written a piece at a time.
memory_faults() {
    local started
    started=$(date +%s)
    (ulimit -v 1536000 && timeout "$limit" "${emulator[@]}" "$executable" -n 2147483647 A+1 B+2 \
        </dev/null | head -c 300 >"$scratch/out")
    if [ "$(head -c 22 "$scratch/out")" = "Lowest, 2147483647 blo" ] &&
        [ "$(wc -c <"$scratch/out")" -eq 300 ] && [ $(($(date +%s) - started)) -lt 20 ]; then
        pass "blocksim the largest storage's trace at once"
    else
        fail "blocksim the largest storage's trace: $(head -c 300 "$scratch/out")"
    fi
    printf 'A+1\n' >"$scratch/in"
    run_limited 102400 "blocksim operations beyond the memory limit" "$scratch/in" -n 2147483647
    expect_status "blocksim operations beyond the memory limit" 1
    expect_error_line "blocksim operations beyond the memory limit" "blocksim: not enough memory for the storage and its operations"
}
