// What words input holds besides its words, watched as it arrives: a NUL byte, which text never
// has and a binary file nearly always does, and a first line of valgrind's or lackey's, which
// asks to be read as a trace.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pagemodel {

class InputWatch {
public:
    // The next piece of the input.
    void feed(std::string_view piece);

    // The offset of its first NUL byte, if it had one.
    [[nodiscard]] std::optional<std::uint64_t> nulAt() const { return nul_; }
    // Whether its first line is valgrind's own or one of lackey's accesses.
    [[nodiscard]] bool looksLikeLackey() const;

private:
    std::uint64_t seen_ = 0;
    std::optional<std::uint64_t> nul_;
    std::string firstLine_;  // as much of it as tells
    bool firstLineEnded_ = false;
};

// What input with a NUL byte at `offset` is said to be: "binary (a NUL byte at byte 1,234)".
std::string binarySentence(std::uint64_t offset);

}  // namespace pagemodel
