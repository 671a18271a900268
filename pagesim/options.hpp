// pagesim's command line: what to replay, with which policies and frames, and how to show it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "command_line.hpp"
#include "lackey.hpp"
#include "replacement.hpp"

namespace pagesim {

enum class Show { trace, quiz, totals, compare };
enum class Input { words, lackey };

struct Options {
    std::vector<pagemodel::Policy> policies{pagemodel::Policy::fifo};
    std::size_t frames = 3;
    std::size_t fewestFrames = 1;  // --compare's range
    std::size_t mostFrames = 7;
    Show show = Show::trace;
    bool csv = false;
    std::vector<std::string> pages;  // the PAGE arguments, as given
    bool random = false;             // references drawn instead of read
    std::size_t randomCount = 0;
    std::uint32_t maxPage = 10;
    std::uint64_t seed = 0;
    pagemodel::Settings settings;  // the rules' (its seed is `seed`)
    Input input = Input::words;
    std::uint64_t pageSize = pagemodel::defaultPageSize;  // of a lackey trace
    pagemodel::Accesses accesses = pagemodel::Accesses::all;

    [[nodiscard]] bool readsStandardInput() const { return !random && pages.empty(); }
    // What standard input holds, for the hint a person typing at it is given.
    [[nodiscard]] std::string_view standardInputHolds() const {
        return input == Input::lackey ? "a lackey trace" : "pages";
    }
};

using cli::Request;
using CommandLine = cli::CommandLine<Options>;

// The arguments after the program's name.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

}  // namespace pagesim
