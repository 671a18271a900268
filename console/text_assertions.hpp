// Checks of one text within another for tests, which on failure print both texts rather than two
// positions.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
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

// A command-line program run(arguments, streams) that reads `input` from standard input and
// writes more than ten bytes: a read that fails after the input, and standard output that is full
// after ten bytes, each end it with status 1, nothing more on standard output, and one line.
template <typename Run>
void expectReadAndWriteFailuresReported(Run run, std::string_view program, std::string_view input) {
    TextInput in({{std::string(input), 0}, {"", EIO}});
    TextOutput out;
    TextOutput errors;
    Streams streams{in, out, errors, Destination::pipe};
    EXPECT_EQ(run({}, streams), 1);
    EXPECT_EQ(out.text, "");
    EXPECT_EQ(errors.text, std::string(program) + ": cannot read standard input: " +
                               std::string(std::strerror(EIO)) + "\n");

    TextInput whole(input);
    TextOutput full;
    full.room = 10;
    TextOutput fullErrors;
    Streams fullStreams{whole, full, fullErrors, Destination::pipe};
    EXPECT_EQ(run({}, fullStreams), 1);
    EXPECT_EQ(fullErrors.text, std::string(program) + ": cannot write to standard output: " +
                                   std::string(std::strerror(ENOSPC)) + "\n");
}

}  // namespace console
