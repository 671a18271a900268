// Policies by name, and the one reading of a list of them (the policies: replacement.cpp, and
// FIFO in frames.hpp).
#include "policy.hpp"

#include "name_list.hpp"

namespace pagemodel {

std::optional<Policy> policyNamed(std::string_view name) {
    for (const PolicyNames& known : policies)
        if (known.name == name) return known.policy;
    return std::nullopt;
}

std::string_view nameOf(Policy policy) { return policies[static_cast<std::size_t>(policy)].name; }

std::string_view titleOf(Policy policy) { return policies[static_cast<std::size_t>(policy)].title; }

std::string policyNamesJoined(std::string_view last) { return basics::namesJoined(policies, last); }

PolicyList policyList(std::string_view list) {
    return basics::choose(list, policies, &PolicyNames::policy, allPolicies);
}

}  // namespace pagemodel
