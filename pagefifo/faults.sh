# pagefifo's faults, run by tests/faults.sh with its helpers: faults() is the group pagefifo,
# memory_faults() the group pagefifo-memory, run under memory limits.

pagefifo_intro='please enter your number of input :Enter the values for the page :\n     page1    page2    page3\n'

# 10^8 pages (95.4 MiB) are stored in 146 MiB of address space, since storing them copies
# nothing. In a third of that they cannot be: status 1 and one line; no abort, no core.
memory_faults() {
    { printf '100000000\n'; head -c 100000000 /dev/zero; } >"$scratch/in"
    run_limited 150000 "pagefifo 10^8 pages in 146 MiB" "$scratch/in"
    expect_status "pagefifo 10^8 pages in 146 MiB" 0
    bytes "${pagefifo_intro}1        \0\n" >"$scratch/expected"
    expect_output "pagefifo 10^8 pages in 146 MiB" "$scratch/expected"

    run_limited 50000 "pagefifo pages beyond the memory limit" "$scratch/in"
    expect_status "pagefifo pages beyond the memory limit" 1
    expect_error_line "pagefifo pages beyond the memory limit" "pagefifo: not enough memory for the pages"
    bytes 'please enter your number of input :Enter the values for the page :\n' >"$scratch/expected"
    expect_output "pagefifo pages beyond the memory limit" "$scratch/expected"
}

faults() {
    printf '7\na\nb\nc\na\nd\nb\ne\n' >"$scratch/session"
    check_write_failures pagefifo "$scratch/session"
    check_read_failures pagefifo 'please enter your number of input :'
    check_input_ends pagefifo "$scratch/session"
    check_non_blocking_input pagefifo "$scratch/session"
    awk 'BEGIN { print 100000; for (i = 0; i < 100000; i++) printf "%c ", 97 + i % 4 }' >"$scratch/many"
    check_non_blocking_output pagefifo "$scratch/many"
    check_case "pagefifo NUL and high bytes as pages" '3\n\0\351\0' \
        "${pagefifo_intro}1        \0\n2        \0        \351\n"
    check_case "pagefifo CRLF line ends" '2\r\na\r\nb\r\n' \
        "${pagefifo_intro}1        a\n2        a        b\n"
    check_case "pagefifo percent sign as a page" '2\n%s\n' \
        "${pagefifo_intro}1        %\n2        %        s\n"
    check_answers_at_once pagefifo "$pagefifo_intro"
    check_endless_zeros pagefifo "$pagefifo_intro"
    { printf '2147483647\n'; head -c 10000000 /dev/zero | tr '\0' 'a'; } >"$scratch/in"
    run "pagefifo 10 MB of one page" "$scratch/in"
    expect_status "pagefifo 10 MB of one page" 0
    bytes "${pagefifo_intro}1        a\n" >"$scratch/expected"
    expect_output "pagefifo 10 MB of one page" "$scratch/expected"
}
