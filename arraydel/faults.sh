# arraydel's faults, run by tests/faults.sh with its helpers: faults() is the group arraydel,
# memory_faults() the group arraydel-memory, run under memory limits.

faults() {
    local before='Original Array: 1 2 3 4 5 \nEnter the integer to delete: '
    printf '2\n' >"$scratch/session"
    check_write_failures arraydel "$scratch/session"
    check_read_failures arraydel "$before"
    check_input_ends arraydel "$scratch/session"
    check_non_blocking_input arraydel "$scratch/session"
    check_case "arraydel NUL byte" '\0' "${before}Updated Array: 2 3 4 5 -1 \n"
    check_case "arraydel high byte" '\351' "${before}Updated Array: 2 3 4 5 -1 \n"
    check_case "arraydel CRLF line end" '\r\n3\r\n' "${before}Updated Array: 1 2 3 5 -1 \n"
    check_answers_at_once arraydel "${before}Updated Array: 2 3 4 5 -1 \n"
    check_endless_zeros arraydel "${before}Updated Array: 2 3 4 5 -1 \n"
    head -c 10000000 /dev/zero | tr '\0' '9' >"$scratch/in"
    run "arraydel 10 MB number" "$scratch/in"
    expect_status "arraydel 10 MB number" 0
    bytes "${before}Updated Array: 1 2 3 4 -1 \n" >"$scratch/expected"
    expect_output "arraydel 10 MB number" "$scratch/expected"
}
