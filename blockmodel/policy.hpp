// The placement policies by name, as typed and as shown, and the one reading of a list of them.
// Each policy's rule is in storage.cpp (lowest's in lowest.hpp, which blockalloc shares).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "name_list.hpp"

namespace blockmodel {

enum class Policy { lowest, first, next, best, worst };

struct PolicyNames {
    Policy policy;
    std::string_view name;   // as typed on a command line and written in CSV
    std::string_view title;  // as shown to a person
};

inline constexpr std::array<PolicyNames, 5> policies{{
    {Policy::lowest, "lowest", "Lowest"},
    {Policy::first, "first", "First fit"},
    {Policy::next, "next", "Next fit"},
    {Policy::best, "best", "Best fit"},
    {Policy::worst, "worst", "Worst fit"},
}};

inline std::string_view nameOf(Policy policy) {
    return policies[static_cast<std::size_t>(policy)].name;
}
inline std::string_view titleOf(Policy policy) {
    return policies[static_cast<std::size_t>(policy)].title;
}

// "lowest, first, next, best" and then `last` before "worst".
std::string policyNamesJoined(std::string_view last);

// What a list of policies names: each once, in the order first named, or the first name that
// is no policy.
using PolicyList = basics::Chosen<Policy>;

// A comma list of policy names, `all` anywhere naming every policy (basics::nameList's rule).
PolicyList policyList(std::string_view list);

}  // namespace blockmodel
