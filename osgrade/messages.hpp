// What osgrade and its server in the sandbox say to each other: a run asked for (the command,
// the input, the limits) and how it went, each as bytes, and read back from bytes that are
// checked, never trusted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "run.hpp"

namespace osgrade {

// A run asked of the server.
struct Request {
    std::vector<std::string> command;
    std::string input;
    Limits limits;
};

// The most words a command may have, and the most bytes a message may take.
inline constexpr std::uint64_t mostWords = 4096;
inline constexpr std::uint64_t mostMessageBytes = std::uint64_t{1} << 32U;

std::string requestBytes(const Request& request);
// The request in `bytes`, or false when they are not one, whole and nothing more.
bool readRequest(std::string_view bytes, Request& request);

std::string answerBytes(const Run& run);
// How the run went, from `bytes`, or false when they are not an answer, whole and nothing more.
bool readAnswer(std::string_view bytes, Run& run);

}  // namespace osgrade
