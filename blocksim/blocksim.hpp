// blocksim: block allocation with every classic placement policy, traced operation by operation,
// with the refusals that show external fragmentation, or totalled.
#pragma once

#include <string>
#include <vector>

#include "console.hpp"

namespace blocksim {

// The whole program, given its arguments after its name: returns its exit status (0; 1 when a
// read or a write failed or memory ran out; 2 for a command line or an operation it cannot use).
int runBlocksim(const std::vector<std::string>& arguments, console::Streams& streams);

}  // namespace blocksim
