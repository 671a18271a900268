// Policies by name (the rules themselves are in storage.cpp and lowest.hpp).
#include "policy.hpp"

#include "name_list.hpp"

namespace blockmodel {

std::string policyNamesJoined(std::string_view last) { return basics::namesJoined(policies, last); }

PolicyList policyList(std::string_view list) {
    return basics::choose(list, policies, &PolicyNames::policy);
}

}  // namespace blockmodel
