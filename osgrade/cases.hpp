// The cases a submission is graded on: the named ones, each a behaviour the exercise fixes
// (every message, refusal and edge of the numbers read) with a line on what it checks, and
// sessions drawn from a seed that reach the same behaviours in other orders. Cases whose expected
// output comes from this project's own choices (where the exercise leaves a behaviour open
// or mends a fault) are marked mended, and are graded only when asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "exercise.hpp"

namespace osgrade {

// The most random sessions a grading draws.
inline constexpr std::size_t mostRandom = 1000000;

struct Case {
    std::string name;
    std::string checks;  // what it checks, in a line
    std::string input;   // the whole standard input
    bool mended = false;
};

// The named cases of an exercise, in the order they are graded.
std::vector<Case> namedCases(Exercise exercise);

// Random session number `number` (from 1) of the sessions drawn from `seed`: the same on every
// platform. With `mended`, the sessions also reach what this project decided.
Case randomCase(Exercise exercise, std::uint64_t seed, std::size_t number, bool mended);

// What to grade: the named cases (without the mended ones unless asked), then `randomCount`
// random sessions.
std::vector<Case> casesToGrade(Exercise exercise, std::uint64_t seed, std::size_t randomCount,
                               bool mended);

// The case of that name, mended or not, or nothing: "random-17" is random session 17 of `seed`
// (mended or not, as asked).
std::optional<Case> caseNamed(Exercise exercise, std::string_view name, std::uint64_t seed,
                              bool mended);

}  // namespace osgrade
