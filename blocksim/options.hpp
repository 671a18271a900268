// blocksim's command line: which operations, on how many blocks, by which policies, and how to
// show them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "command_line.hpp"
#include "policy.hpp"
#include "storage.hpp"

namespace blocksim {

enum class Show { trace, quiz, totals };

// The largest --random.
inline constexpr std::size_t mostRandomOperations = 100'000'000;

struct Options {
    blockmodel::Block blocks = 16;
    std::vector<blockmodel::Policy> policies{blockmodel::Policy::lowest};
    Show show = Show::trace;
    bool csv = false;
    std::vector<std::string> operations;  // the OPERATION arguments, as given
    bool random = false;                  // operations drawn instead of read
    std::size_t randomCount = 0;
    blockmodel::Block maxSize = 0;  // 0: a quarter of the blocks, at least 1
    std::uint64_t seed = 0;

    [[nodiscard]] bool readsStandardInput() const { return !random && operations.empty(); }
    // What standard input holds, for the hint a person typing at it is given.
    [[nodiscard]] static std::string_view standardInputHolds() { return "operations"; }
};

using cli::Request;
using CommandLine = cli::CommandLine<Options>;

// The arguments after the program's name.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

}  // namespace blocksim
