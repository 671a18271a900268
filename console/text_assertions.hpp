// Checks of one text within another for tests, which on failure print both texts rather than two
// positions.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "text_streams.hpp"

namespace console {

// EXPECT_TRUE(holds(output, "a row")): `text` holds `part` somewhere.
inline ::testing::AssertionResult holds(std::string_view text, std::string_view part) {
    if (text.find(part) != std::string_view::npos) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the text\n"
                                         << text << "\n(end of the text) does not hold\n"
                                         << part << "\n(end)";
}

// EXPECT_TRUE(lacks(output, "a row")): `text` holds `part` nowhere.
inline ::testing::AssertionResult lacks(std::string_view text, std::string_view part) {
    const std::size_t at = text.find(part);
    if (at == std::string_view::npos) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the text\n"
                                         << text << "\n(end of the text) holds at " << at << "\n"
                                         << part << "\n(end)";
}

// What a command-line program writes on standard output, checked to end with status 0 and
// nothing on standard error.
template <typename Run>
std::string outputOf(Run run, const std::vector<std::string>& arguments,
                     std::string_view input = "") {
    const Transcript transcript = runProgram(run, arguments, input);
    EXPECT_EQ(transcript.status, 0) << transcript.errors;
    EXPECT_EQ(transcript.errors, "");
    return transcript.output;
}

}  // namespace console
