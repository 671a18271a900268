#include <cstddef>
#include <cstdint>

#include "harness.hpp"
#include "pagesim.hpp"

// Whatever the command line and input, pagesim ends as a command-line program must
// (fuzzing::runCommandLine).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzing::runCommandLine("pagesim", data, size, pagesim::runPagesim);
}
