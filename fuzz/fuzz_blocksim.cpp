#include <cstddef>
#include <cstdint>

#include "blocksim.hpp"
#include "harness.hpp"

// Whatever the command line and operations, blocksim ends as a command-line program must
// (fuzzing::runCommandLine): a malformed operation read from standard input is a status 2 too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzing::runCommandLine("blocksim", data, size, blocksim::runBlocksim);
}
