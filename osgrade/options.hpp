// osgrade's command line: the exercise, the submissions, the cases, the limits and the reports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "command_line.hpp"
#include "exercise.hpp"
#include "run.hpp"

namespace osgrade {

enum class Write { nothing, input, expected };

struct Options {
    Exercise exercise = Exercise::blockalloc;
    std::vector<std::string> submissions;  // as given
    std::string classFolder;               // --each
    std::string runTemplate;               // --run
    bool list = false;
    std::string caseName;          // --case
    Write write = Write::nothing;  // with --case: its input or its expected output
    bool mended = false;
    std::size_t randomCount = 200;
    std::uint64_t seed = 0;
    Limits limits;
    std::string sandbox = "auto";
    unsigned jobs = 1;
    std::size_t details = 3;
    bool lenient = false;
    std::string csv;
    std::string gradescope;
    std::string html;

    [[nodiscard]] static bool readsStandardInput() { return false; }
    [[nodiscard]] static std::string_view standardInputHolds() { return ""; }
};

using CommandLine = cli::CommandLine<Options>;

// The arguments after the program's name; `processors` is the default of -j.
CommandLine parseCommandLine(const std::vector<std::string>& arguments, unsigned processors);

}  // namespace osgrade
