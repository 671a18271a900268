# pagesim's faults, run by tests/faults.sh with its helpers: faults() is the group pagesim,
# memory_faults() the group pagesim-memory, run under memory limits.

memory_faults() {
    # 5 * 10^7 references of one page: 200 MB of page numbers, in 100 MiB of address space.
    yes 1 | head -n 50000000 >"$scratch/in"
    run_limited 102400 "pagesim references beyond the memory limit" "$scratch/in"
    expect_status "pagesim references beyond the memory limit" 1
    expect_error_line "pagesim references beyond the memory limit" "pagesim: not enough memory for the references"
}

faults() {
    local heading='FIFO, 3 frames, 2 references\nstep  page  result  victim  frame1  frame2  frame3\n'
    local totals='FIFO: 2 faults, 0 hits, hit ratio 0.00%\n'
    printf '1 2 3 4\n1 2 5 1\n2 3 4 5\n' >"$scratch/session"
    check_write_failures pagesim "$scratch/session"
    check_read_failures pagesim ''
    run "pagesim whole" "$scratch/session"
    expect_status "pagesim whole" 0
    cp "$scratch/out" "$scratch/whole"
    check_non_blocking_input pagesim "$scratch/session"
    awk 'BEGIN { for (i = 0; i < 20000; i++) printf "%d ", i % 5 }' >"$scratch/many"
    check_non_blocking_output pagesim "$scratch/many"
    # A NUL byte is a page like any other, and is said to look binary.
    bytes '\0 \351' >"$scratch/in"
    bytes "${heading}   1     \0  fault                \0\n   2     \351  fault                \0       \351\n$totals" >"$scratch/expected"
    run "pagesim NUL and high bytes as pages" "$scratch/in"
    expect_status "pagesim NUL and high bytes as pages" 0
    expect_output "pagesim NUL and high bytes as pages" "$scratch/expected"
    expect_error_line "pagesim NUL and high bytes as pages" \
        "pagesim: standard input looks binary (a NUL byte at byte 0): its words are read as pages all the same"
    check_case "pagesim CRLF line ends" 'a\r\nb\r\n' \
        "${heading}   1     a  fault                a\n   2     b  fault                a       b\n$totals"
    check_case "pagesim percent sign as a page" '%s,%d' \
        "${heading}   1    %s  fault               %s\n   2    %d  fault               %s      %d\n$totals"
    head -c 10000000 /dev/zero | tr '\0' 'a' >"$scratch/in"
    run "pagesim one page of 10 MB" "$scratch/in"
    expect_status "pagesim one page of 10 MB" 0
    if [ "$(head -n 1 "$scratch/out")" = "FIFO, 3 frames, 1 reference" ]; then pass "pagesim one page of 10 MB: output"; else fail "pagesim one page of 10 MB: output"; fi
}
