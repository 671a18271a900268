// A page replacement problem as the page gives it: the references, the policies, and the settings
// in its fragment's words ("frames=3&seed=0&tick=4&bits=8&tau=8", each left out taking its
// default), read with the explorer's limits.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "limits.hpp"
#include "pages.hpp"
#include "policy.hpp"
#include "replacement.hpp"

namespace explorer {

struct ReplacementProblem {
    pagemodel::References references;
    std::vector<pagemodel::Policy> policies;
    std::size_t frames = 3;
    pagemodel::Settings settings;

    [[nodiscard]] pagemodel::Problem problem() const {
        return {references.pages, references.names.size(), settings, &references.writes};
    }
};

// Reads the settings alone: nothing, or the answer that says what is wrong with them.
std::optional<std::string> readSettings(std::string_view text, std::size_t& frames,
                                        pagemodel::Settings& settings);

// Reads the problem into `problem`: nothing, or the answer that says what is wrong with it.
std::optional<std::string> readReplacementProblem(std::string_view references,
                                                  std::string_view policies,
                                                  std::string_view settings,
                                                  ReplacementProblem& problem);

}  // namespace explorer
