// A submission's output held against the expected: the same bytes, the same but for white space
// (presentation), or the first difference, told as a person can find it: the byte, line and column
// as cmp counts them, both lines with their invisible characters shown, and the input the program
// had been given when its output went wrong.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "exercise.hpp"

namespace osgrade {

enum class Match { same, presentation, different };

// The same bytes; the same once runs of blanks, CR LF line ends, and white space at line ends and
// at the end are set aside; or neither.
Match matchOf(std::string_view expected, std::string_view actual);

struct Difference {
    std::uint64_t byte = 0;    // from 1, as cmp counts
    std::uint64_t line = 0;    // from 1
    std::uint64_t column = 0;  // from 1, in bytes
    std::string expectedLine;  // shown()
    std::string actualLine;    // shown(), or "(end of output)"
    std::string input;         // the input read before it, its words one space apart
    std::string answering;     // the prompt answered last, shown(), or empty
};

// Where `actual` first differs from `expected`'s output (which it does), and what had been read
// then from `input`.
Difference firstDifference(const Expected& expected, std::string_view input,
                           std::string_view actual);

// A line with its invisible characters shown: \r, \t, \0, \\ and \xNN for other control bytes
// and bytes that begin no UTF-8 character, and · for each blank at its end.
std::string shown(std::string_view line);
// The same for bytes `from` to `to` of `line` only: its blanks are at the end only where they are
// at the line's.
std::string shownPart(std::string_view line, std::size_t from, std::size_t to);

// "after the input `4 1 A 3`, answering "please choose:"", or "before any input was read".
std::string whenSaid(const Difference& difference);

}  // namespace osgrade
