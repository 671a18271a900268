// A block allocation problem as the page gives it: the storage's size, the policies, and the
// operations, read as blocksim reads them but with the explorer's limits; and a policy's storage
// replayed to a step of it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "limits.hpp"
#include "names.hpp"
#include "operations.hpp"
#include "policy.hpp"
#include "storage.hpp"

namespace explorer {

struct AllocationProblem {
    blockmodel::Block blocks = 0;
    std::vector<blockmodel::Policy> policies;
    std::vector<blockmodel::Operation> operations;
    std::vector<blockmodel::FileId> files;  // each operation's file
    blockmodel::FileNames names;
};

// Reads the problem into `problem`: nothing, or the answer that says what is wrong with it.
std::optional<std::string> readAllocationProblem(std::string_view blocks,
                                                 std::string_view operations,
                                                 std::string_view policies,
                                                 AllocationProblem& problem);

// Operation `step` (from 0) of the problem done on `storage`: its step.
const blockmodel::Step& apply(blockmodel::Storage& storage, const AllocationProblem& problem,
                              std::size_t step);

// Why `step`, if a refusal, was refused; "" otherwise.
std::string reasonOf(const blockmodel::Storage& storage, const blockmodel::Step& step,
                     const blockmodel::Operation& operation);

// The answer for more operations than the explorer draws.
std::string tooManyOperations();

}  // namespace explorer
