// Settings typed as text (a count of frames or blocks, a seed, a size), read the one way every
// program and the page read them.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>

namespace basics {

// A whole decimal number from `least` to `most` and nothing else (no sign, no blank, no second
// number), or nothing.
inline std::optional<std::uint64_t> wholeNumber(std::string_view text, std::uint64_t least,
                                                std::uint64_t most) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < least || value > most)
        return std::nullopt;
    return value;
}

}  // namespace basics
