// The three programs a class writes, as the grader knows them: their names, and this project's
// own program run in the process on a case's input, as the expected output and where in it each
// value was read.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console.hpp"

namespace osgrade {

enum class Exercise { blockalloc, pagefifo, arraydel };

inline constexpr std::array<std::string_view, 3> exerciseNames = {"blockalloc", "pagefifo",
                                                                  "arraydel"};

[[nodiscard]] inline std::string_view nameOf(Exercise exercise) {
    return exerciseNames[static_cast<std::size_t>(exercise)];
}
// The exercise of that name, or nothing.
std::optional<Exercise> exerciseNamed(std::string_view name);

// What the exact program writes given `input` and then its end, and the position right after each
// value it read (in the order read).
struct Expected {
    std::string output;
    std::vector<console::Position> reads;
};

// Runs this project's program in the process. The programs share state (blockalloc's file table):
// one at a time.
Expected expectedOf(Exercise exercise, std::string_view input);

}  // namespace osgrade
