# blockalloc's faults, run by tests/faults.sh with its helpers: faults() is the group blockalloc,
# memory_faults() the group blockalloc-memory, run under memory limits.

menu='1.Add file\n2.Remove file\n3.Display blocks\n4.End\n'
ask_n='Enter the number of blocks in the memory: '
ask_file='please enter your file name with only one letter:\nEnter the number of blocks in the file:\n'
header='  \tfile\tstart\tlentgh\n'

faults() {
    printf '6\n1\nA\n2\n1\nB\n3\n3\n2\n1\n3\n4\n' >"$scratch/session"
    check_write_failures blockalloc "$scratch/session"
    check_read_failures blockalloc "$ask_n"
    check_input_ends blockalloc "$scratch/session"
    check_non_blocking_input blockalloc "$scratch/session"
    printf '100000\n3\n4\n' >"$scratch/display"
    check_non_blocking_output blockalloc "$scratch/display"
    check_case "blockalloc NUL and high bytes as names" \
        '2\n1\n\0\n1\n1\n\351\n1\n3\n4\n' \
        "$ask_n$menu$ask_file$menu$ask_file${menu}0.\t\0\n1.\t\351\n${header}0.\t\0\t0\t1\n1.\t\351\t1\t1\n$menu"
    check_case "blockalloc CRLF line ends" '2\r\n3\r\n4\r\n' \
        "$ask_n${menu}0.\tH\n1.\tH\n$header$menu"
    local bs='\\'
    check_case "blockalloc percent sign and backslash as names" "2\n1\n%\n1\n1\n$bs\n1\n3\n4\n" \
        "$ask_n$menu$ask_file$menu$ask_file${menu}0.\t%\n1.\t$bs\n${header}0.\t%\t0\t1\n1.\t$bs\t1\t1\n$menu"
    bytes "$ask_n${menu}wrong choice$menu" >"$scratch/expected"
    { printf '5\n'; head -c 10000000 /dev/zero | tr '\0' 'x'; } >"$scratch/in"
    run "blockalloc 10 MB entry" "$scratch/in"
    expect_status "blockalloc 10 MB entry" 0
    expect_output "blockalloc 10 MB entry" "$scratch/expected"
    { printf '5\n'; head -c 10000000 /dev/zero | tr '\0' '7'; } >"$scratch/in"
    run "blockalloc 10 MB number" "$scratch/in"
    expect_status "blockalloc 10 MB number" 0
    expect_output "blockalloc 10 MB number" "$scratch/expected"
}

# A map larger than the process may have (10^9 blocks, and the largest count there is, which no
# 32-bit machine has room for either): the message, the prompt again, then a normal session.
memory_faults() {
    local blocks
    for blocks in 1000000000 2147483647; do
        printf '%s\n2\n3\n4\n' "$blocks" >"$scratch/in"
        run_limited 262144 "blockalloc $blocks blocks beyond the memory limit" "$scratch/in"
        expect_status "blockalloc $blocks blocks beyond the memory limit" 0
        bytes "${ask_n}there isn't enough memory for that many blocks\n$ask_n${menu}0.\tH\n1.\tH\n$header$menu" >"$scratch/expected"
        expect_output "blockalloc $blocks blocks beyond the memory limit" "$scratch/expected"
    done
}
