// What every harness does with the fuzzer's bytes: they are the whole standard input of one
// session, run in process; the session must return, with status 0 since its output is memory.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "text_streams.hpp"

namespace fuzzing {

// Runs `dialogue` on `input` and returns what it wrote. Odd-sized inputs run as if on a terminal,
// so that the flushing and clearing of that mode are reached as well.
inline std::string runSession(std::string_view input, void (*dialogue)(console::Console&)) {
    const auto destination =
        input.size() % 2 == 1 ? console::Destination::terminal : console::Destination::pipe;
    console::Transcript session = console::runOnText(input, dialogue, destination);
    if (session.status != 0) std::abort();
    return std::move(session.output);
}

inline bool startsWith(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

inline std::string_view bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The fuzzer's first line as a command line, cut at blanks.
inline std::vector<std::string> argumentsOf(std::string_view line) {
    std::vector<std::string> arguments;
    std::string argument;
    for (const char c : line) {
        if (c != ' ') {
            argument += c;
            continue;
        }
        if (!argument.empty()) arguments.push_back(argument);
        argument.clear();
    }
    if (!argument.empty()) arguments.push_back(argument);
    return arguments;
}

// Numbers of four digits and more ask for work in proportion (frames, blocks, drawn operations),
// which would only slow the search down.
inline bool asksForMuch(std::string_view line) {
    std::size_t digits = 0;
    for (const char c : line) {
        digits = c >= '0' && c <= '9' ? digits + 1 : 0;
        if (digits >= 4) return true;
    }
    return false;
}

// Whether `text` is whole lines, each starting "PROGRAM: ": what a program says of its own on
// standard error (nothing at all is such a text too).
inline bool onlyLinesOf(std::string_view program, std::string_view text) {
    const std::string prefix = std::string(program) + ": ";
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos || text.substr(0, end).rfind(prefix, 0) != 0)
            return false;
        text.remove_prefix(end + 1);
    }
    return true;
}

// A command-line program, run(arguments, streams), on the fuzzer's bytes: the first line is its
// command line, the rest its standard input. A wrong command line or operation writes only on
// standard error, starting "PROGRAM: ", with status 2; anything else ends with status 0 (the
// output is memory) and writes on standard error at most notes of its own, each a line starting
// "PROGRAM: " (input that looks binary, lines of a trace skipped).
template <typename Run>
int runCommandLine(std::string_view program, const std::uint8_t* data, std::size_t size, Run run) {
    const std::string_view input = bytes(data, size);
    const std::size_t lineEnd = std::min(input.find('\n'), input.size());
    const std::string_view line = input.substr(0, lineEnd);
    if (asksForMuch(line)) return -1;
    console::TextInput in(input.substr(std::min(lineEnd + 1, input.size())));
    console::TextOutput out;
    console::TextOutput errors;
    console::Streams streams{
        in, out, errors,
        size % 2 == 1 ? console::Destination::terminal : console::Destination::pipe};
    const int status = run(argumentsOf(line), streams);
    if (status == 2) {
        if (!out.text.empty() || !startsWith(errors.text, std::string(program) + ": "))
            std::abort();
        return 0;
    }
    if (status != 0 || !onlyLinesOf(program, errors.text)) std::abort();
    return 0;
}

}  // namespace fuzzing
