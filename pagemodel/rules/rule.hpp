// What every rule is made with, and the words a rule's why is written in: the rules themselves
// are each in a file of their own beside this one, the core that replays them in frames.hpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "frames.hpp"

namespace pagemodel {

class PageIds;

// A rule's settings, each used by the rules that say so in the policy table (policy.hpp).
struct RuleSettings {
    std::size_t frames = 3;
    std::uint64_t seed = 0;     // Random's victims
    std::size_t agingBits = 8;  // aging's counters
    std::uint64_t tau = 8;      // the working set's window, in references
    // OPT's look ahead: for each position the next that references the same page, and the
    // count of references.
    std::shared_ptr<const PageIds> nextUses;
    std::size_t references = 0;
};

// What a rule's why is told of the frames before the victim was chosen: each slot's page by name,
// set apart from the words around it.
using NameOfSlot = std::function<std::string(std::size_t slot)>;

}  // namespace pagemodel
