#include "wording.hpp"

#include <algorithm>
#include <array>
#include <charconv>

namespace basics {

std::string decimal(std::uint64_t value) {
    std::array<char, 24> digits{};
    char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    return {digits.data(), static_cast<std::size_t>(end - digits.data())};
}

std::string grouped(std::uint64_t value) {
    std::string digits = decimal(value);
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

namespace {

std::string countedAs(std::string number, std::size_t count, std::string_view thing) {
    std::string text = std::move(number) + " " + std::string(thing);
    if (count != 1) text += 's';
    return text;
}

}  // namespace

std::string counted(std::size_t count, std::string_view thing) {
    return countedAs(decimal(count), count, thing);
}

std::string countedGrouped(std::size_t count, std::string_view thing) {
    return countedAs(grouped(count), count, thing);
}

std::size_t columnsOf(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U;
    }));
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// U+2068 and U+2069 in UTF-8, byte by byte: the isolates are what the function is for.
std::string isolated(std::string_view name) {
    const std::string isolate{'\xE2', '\x81', '\xA8'};
    const std::string pop{'\xE2', '\x81', '\xA9'};
    return isolate + std::string(name) + pop;
}

}  // namespace basics
