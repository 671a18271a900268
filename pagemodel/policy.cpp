// Policies by name, and the one reading of a list of them (the policies: replacement.cpp, and
// FIFO in frames.hpp).
#include "policy.hpp"

#include <algorithm>

namespace pagemodel {

std::optional<Policy> policyNamed(std::string_view name) {
    for (const PolicyNames& known : policies)
        if (known.name == name) return known.policy;
    return std::nullopt;
}

std::string_view nameOf(Policy policy) { return policies[static_cast<std::size_t>(policy)].name; }

std::string_view titleOf(Policy policy) { return policies[static_cast<std::size_t>(policy)].title; }

std::string policyNamesJoined(std::string_view last) {
    std::string text;
    for (std::size_t p = 0; p < policies.size(); ++p) {
        if (p > 0) text += p + 1 == policies.size() ? last : ", ";
        text += policies[p].name;
    }
    return text;
}

PolicyList policyList(std::string_view list) {
    PolicyList read;
    bool all = false;
    for (;;) {
        const std::size_t comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        if (name == allPolicies) {
            all = true;
        } else if (const std::optional<Policy> policy = policyNamed(name)) {
            if (std::find(read.policies.begin(), read.policies.end(), *policy) ==
                read.policies.end())
                read.policies.push_back(*policy);
        } else {
            read.unknown = std::string(name);
            read.policies.clear();
            return read;
        }
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    if (all) {
        read.policies.clear();
        for (const PolicyNames& known : policies) read.policies.push_back(known.policy);
    }
    return read;
}

}  // namespace pagemodel
