// A console's ends in memory, for a program's own code that runs a dialogue on text it already
// has (the page runs pagefifo's reading on a session's input, the grader the programs on a case):
// a plain text as input, an output that keeps every byte, and one that keeps none. Tests act out
// failures with text_streams.hpp.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "streams.hpp"

namespace console {

// The text, then the end of input.
class StringInput final : public ByteInput {
public:
    explicit StringInput(std::string_view text) : text_(text) {}
    Transfer read(char* into, std::size_t size) override {
        const std::size_t count = std::min(size, text_.size());
        std::copy_n(text_.data(), count, into);
        text_.remove_prefix(count);
        return {count, 0};
    }
    int waitUntilReadable() override { return 0; }

private:
    std::string_view text_;
};

// Takes every write whole, and keeps it.
class StringOutput final : public ByteOutput {
public:
    Transfer write(const char* from, std::size_t size) override {
        text_.append(from, size);
        return {size, 0};
    }
    int waitUntilWritable() override { return 0; }
    [[nodiscard]] const std::string& text() const { return text_; }

private:
    std::string text_;
};

// Takes every write whole, and drops it.
class DiscardingOutput final : public ByteOutput {
public:
    Transfer write(const char* /*from*/, std::size_t size) override { return {size, 0}; }
    int waitUntilWritable() override { return 0; }
};

}  // namespace console
