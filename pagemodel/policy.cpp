#include "policy.hpp"

#include "name_list.hpp"

namespace pagemodel {

const PolicyNames& namesOf(Policy policy) { return policies[static_cast<std::size_t>(policy)]; }

std::optional<Policy> policyNamed(std::string_view name) {
    for (const PolicyNames& known : policies)
        if (known.name == name) return known.policy;
    return std::nullopt;
}

std::string_view nameOf(Policy policy) { return namesOf(policy).name; }

std::string_view titleOf(Policy policy) { return namesOf(policy).title; }

std::string policyNamesJoined(std::string_view last) { return basics::namesJoined(policies, last); }

PolicyList policyList(std::string_view list) {
    return basics::choose(list, policies, &PolicyNames::policy, allPolicies,
                          [](const PolicyNames& names) { return names.classic; });
}

}  // namespace pagemodel
