// What the simulators' command lines share: their words for a wrong command line, and its report.
#pragma once

#include <string>
#include <string_view>

#include "streams.hpp"

namespace cli {

// 'text', as a message quotes what was typed.
std::string quoted(std::string_view text);

// args's words for what it could not parse, as a person reads an option: "unknown option '-x'",
// "option '--frames' needs a value".
std::string argsMessage(const std::string& message);

// "PROGRAM: ERROR" and the hint to try --help, on `errors`; the exit status of a wrong command
// line, 2.
int usageError(std::string_view program, std::string_view error, console::ByteOutput& errors);

}  // namespace cli
