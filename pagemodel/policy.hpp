// The replacement policies by name: as typed on a command line or in a link, and as shown to a
// person; and the one way a list of them is read. The policies themselves are in replacement.cpp,
// FIFO in frames.hpp.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "name_list.hpp"

namespace pagemodel {

enum class Policy { fifo, lru, opt, clock, random };

struct PolicyNames {
    Policy policy;
    std::string_view name;   // as typed on a command line and written in CSV
    std::string_view title;  // as shown to a person
};

inline constexpr std::array<PolicyNames, 5> policies{{
    {Policy::fifo, "fifo", "FIFO"},
    {Policy::lru, "lru", "LRU"},
    {Policy::opt, "opt", "OPT"},
    {Policy::clock, "clock", "Clock"},
    {Policy::random, "random", "Random"},
}};

// The name that stands for every policy in a list.
inline constexpr std::string_view allPolicies = "all";

std::optional<Policy> policyNamed(std::string_view name);
std::string_view nameOf(Policy policy);
std::string_view titleOf(Policy policy);

// The names of every policy, "fifo, lru, opt, clock" and then `last` before "random": for the
// messages that say which names there are.
std::string policyNamesJoined(std::string_view last);

// What a list of policies names: each once, in the order first named, or the first name that
// is no policy.
using PolicyList = basics::Chosen<Policy>;

// Reads a comma list of policy names ("fifo,lru"), `all` anywhere in it naming every policy in
// the order of `policies`. A name given twice counts once. An empty name (an empty list, or two
// commas in a row) is no policy.
PolicyList policyList(std::string_view list);

}  // namespace pagemodel
