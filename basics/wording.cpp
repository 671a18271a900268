/*
 * Turns numbers into text: plain decimal, decimal with thousands set apart by commas, and a count
 * followed by its thing in the plural when the count is not one, both counted forms sharing
 * countedAs. It also measures the terminal columns of a UTF-8 text: characterAt decodes one
 * character at a time, and columnsOf looks each one up in two tables of code ranges. No state is
 * shared between calls.
 */
#include "wording.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <utility>

namespace basics {

std::string decimal(std::uint64_t value) {
    std::array<char, 24> digits{};
    // Twenty-four bytes hold the 20 digits of the largest 64-bit value, so the conversion always
    // fits, and ptr marks where the digits end.
    char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    return {digits.data(), static_cast<std::size_t>(end - digits.data())};
}

std::string grouped(std::uint64_t value) {
    std::string digits = decimal(value);
    // Commas go in from the right, so positions still to be used are not moved. For 1234567 (7
    // digits): a comma at 4 gives "1234,567", then one at 1 gives "1,234,567", and the loop stops
    // at 1.
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

namespace {

std::string countedAs(std::string number, std::uint64_t count, std::string_view thing) {
    std::string text = std::move(number) + " " + std::string(thing);
    // A count of zero is plural too. A thing ending in 's' takes "es": "access" gives "accesses",
    // "fault" gives "faults".
    if (count != 1) text += thing.back() == 's' ? "es" : "s";
    return text;
}

}  // namespace

std::string counted(std::uint64_t count, std::string_view thing) {
    return countedAs(decimal(count), count, thing);
}

std::string countedGrouped(std::uint64_t count, std::string_view thing) {
    return countedAs(grouped(count), count, thing);
}

namespace {

struct CodeRange {
    char32_t first;
    char32_t last;
};

// Characters a terminal draws two columns wide (East Asian Wide and Fullwidth, and the emoji
// drawn as pictures), and those it draws in none.
constexpr CodeRange wide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x23E9, 0x23EC},   {0x2614, 0x2615},
    {0x2648, 0x2653},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},
    {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},   {0x274C, 0x274C},
    {0x2753, 0x2755},   {0x2795, 0x2797},   {0x2B1B, 0x2B1C},   {0x2E80, 0x303E},
    {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},
    {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F},
    {0x1F680, 0x1F6FF}, {0x1F900, 0x1F9FF}, {0x1FA70, 0x1FAFF}, {0x20000, 0x3FFFD},
};
constexpr CodeRange none[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A}, {0x064B, 0x065F},
    {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F}, {0x2028, 0x202E}, {0x2060, 0x206F},
    {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}, {0xE0100, 0xE01EF},
};

// A linear scan with both bounds inclusive, so the tables need not be sorted.
template <std::size_t count>
bool within(char32_t code, const CodeRange (&ranges)[count]) {
    return std::any_of(std::begin(ranges), std::end(ranges), [&](const CodeRange& range) {
        return code >= range.first && code <= range.last;
    });
}

// The character at the start of `text` and its bytes, or for a byte that begins none, that byte
// as a character of its own.
std::pair<char32_t, std::size_t> characterAt(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 1;
    char32_t code = lead;
    // Each lead byte sets the length and keeps its payload bits: 5 for two bytes, 4 for three, 3
    // for four. Any other byte, ASCII or a stray continuation byte, stays a one-byte character of
    // its own value.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1FU;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0FU;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07U;
    }
    // A sequence cut short by the end of the text, or broken by a byte that is no continuation,
    // falls back to the lead byte alone. The following bytes then get their own turns: "\xE4A"
    // counts as two one-byte characters.
    if (length > text.size()) return {lead, 1};
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0U) != 0x80U) return {lead, 1};
        code = code << 6U | (next & 0x3FU);
    }
    return {code, length};
}

}  // namespace

std::size_t columnsOf(std::string_view text) {
    std::size_t columns = 0;
    while (!text.empty()) {
        const auto [code, length] = characterAt(text);
        text.remove_prefix(length);
        // Only multi-byte characters are looked up, and every single byte takes one column. "e"
        // followed by U+0301 takes 1 column, and two CJK ideographs take 4.
        if (length > 1 && within(code, none)) continue;
        columns += length > 1 && within(code, wide) ? 2 : 1;
    }
    return columns;
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// U+2068 and U+2069 in UTF-8, byte by byte: the isolates are what the function is for.
std::string isolated(std::string_view name) {
    const std::string isolate{'\xE2', '\x81', '\xA8'};
    const std::string pop{'\xE2', '\x81', '\xA9'};
    return isolate + std::string(name) + pop;
}

}  // namespace basics
