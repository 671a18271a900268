#include "lackey.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

#include "whole_number.hpp"

namespace pagemodel {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Each byte's value as a hexadecimal digit, or -1: a trace has tens of millions of addresses.
constexpr std::array<std::int8_t, 256> hexValues = [] {
    std::array<std::int8_t, 256> values{};
    for (std::int8_t& value : values) value = -1;
    for (std::size_t c = 0; c < 10; ++c) values['0' + c] = static_cast<std::int8_t>(c);
    for (std::size_t c = 0; c < 6; ++c) {
        values['a' + c] = static_cast<std::int8_t>(10 + c);
        values['A' + c] = static_cast<std::int8_t>(10 + c);
    }
    return values;
}();

int hexDigit(char c) { return hexValues[static_cast<unsigned char>(c)]; }

// The line as valgrind writes nearly all of them: "I  " or " L ", " S ", " M ", at most 15
// hexadecimal digits (an address that fits in 64 bits whatever they are), a comma and a size of
// one digit or two, up to the line's end. Read without the checks a line of any shape needs;
// nothing when the line has another shape, for the full reading to decide.
constexpr std::size_t mostUsualDigits = 15;

bool readUsualAccess(std::string_view line, Access& access) {
    constexpr std::size_t prefix = 3;
    if (line.size() < prefix + 3 || line.size() > prefix + mostUsualDigits + 3) return false;
    const char* const start = line.data();
    const bool instruction = start[0] == 'I' && start[1] == ' ';
    if (!instruction &&
        (start[0] != ' ' || (start[1] != 'L' && start[1] != 'S' && start[1] != 'M')))
        return false;
    if (start[2] != ' ') return false;
    // valgrind's sizes are 1 to 32 bytes: the comma's place is chosen from the two it can have
    // without a branch that guesses, and the address read in a loop of known length whose every
    // digit is checked at once after it.
    const std::size_t end = line.size();
    const bool oneDigit = start[end - 2] == ',';
    const std::size_t comma = oneDigit ? end - 2 : end - 3;
    const std::size_t digits = comma - prefix;
    if (start[comma] != ',' || digits == 0 || digits > mostUsualDigits) return false;
    std::uint64_t address = 0;
    int wrong = 0;
    for (std::size_t at = prefix; at < comma; ++at) {
        const int digit = hexDigit(start[at]);
        wrong |= digit;
        address = address << 4U | static_cast<std::uint64_t>(digit & 15);
    }
    const auto last = static_cast<unsigned char>(start[end - 1] - '0');
    const auto tens = static_cast<unsigned char>(oneDigit ? 0 : start[end - 2] - '0');
    if (last > 9 || tens > 9) return false;
    const std::uint64_t size = std::uint64_t{tens} * 10 + last;
    if (wrong < 0 || size == 0) return false;
    access.instruction = instruction;
    access.address = address;
    access.size = size;
    return true;
}

}  // namespace

std::size_t readUsualLine(std::string_view text, Access& access) {
    constexpr std::size_t prefix = 3;
    const char* const start = text.data();
    const std::size_t size = text.size();
    if (size < prefix + 4) return 0;
    const bool instruction = start[0] == 'I' && start[1] == ' ';
    if (!instruction &&
        (start[0] != ' ' || (start[1] != 'L' && start[1] != 'S' && start[1] != 'M')))
        return 0;
    if (start[2] != ' ') return 0;
    std::size_t at = prefix;
    std::uint64_t address = 0;
    const std::size_t digitsEnd = std::min(size, prefix + mostUsualDigits + 1);
    for (; at < digitsEnd; ++at) {
        const int digit = hexDigit(start[at]);
        if (digit < 0) break;
        address = address << 4U | static_cast<std::uint64_t>(digit);
    }
    const std::size_t digits = at - prefix;
    if (digits == 0 || digits > mostUsualDigits || at + 2 >= size || start[at] != ',') return 0;
    // One digit or two, and the line's end.
    const auto first = static_cast<unsigned char>(start[at + 1] - '0');
    if (first > 9) return 0;
    std::uint64_t bytes = first;
    at += 2;
    if (start[at] != '\n') {
        const auto second = static_cast<unsigned char>(start[at] - '0');
        if (second > 9 || ++at == size || start[at] != '\n') return 0;
        bytes = bytes * 10 + second;
    }
    if (bytes == 0) return 0;
    access.instruction = instruction;
    access.address = address;
    access.size = bytes;
    return at + 1;
}

std::optional<Accesses> accessesNamed(std::string_view name) {
    if (name == "all") return Accesses::all;
    if (name == "data") return Accesses::data;
    if (name == "instructions") return Accesses::instructions;
    return std::nullopt;
}

std::optional<std::uint64_t> pageSizeOf(std::string_view text) {
    const std::optional<std::uint64_t> bytes = cli::wholeNumber(text, 1, largestPage);
    if (!bytes || (*bytes & (*bytes - 1)) != 0) return std::nullopt;
    return bytes;
}

std::optional<Access> accessOf(std::string_view line) {
    Access access{};
    if (!readAccess(line, access)) return std::nullopt;
    return access;
}

// Every shape a line may have, each part checked as it is read.
bool readAccess(std::string_view line, Access& access) {
    if (readUsualAccess(line, access)) return true;
    if (line.size() > longestAccessLine) return false;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t at = 0;
    while (at < line.size() && isBlank(line[at])) ++at;
    if (at == line.size()) return false;
    const char kind = line[at++];
    if (kind != 'I' && kind != 'L' && kind != 'S' && kind != 'M') return false;
    if (at == line.size() || !isBlank(line[at])) return false;
    while (at < line.size() && isBlank(line[at])) ++at;
    // The address: hexadecimal digits, as many leading zeros as there are, the rest in 64 bits.
    std::uint64_t address = 0;
    const std::size_t digits = at;
    for (int digit = 0; at < line.size() && (digit = hexDigit(line[at])) >= 0; ++at) {
        if (address >> 60U != 0) return false;
        address = address << 4U | static_cast<std::uint64_t>(digit);
    }
    if (at == digits || at == line.size() || line[at] != ',') return false;
    ++at;
    std::uint64_t size = 0;
    const std::size_t sizeDigits = at;
    for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at) {
        size = size * 10 + static_cast<std::uint64_t>(line[at] - '0');
        if (size > mostAccessBytes) return false;
    }
    if (at == sizeDigits || size == 0) return false;
    while (at < line.size() && isBlank(line[at])) ++at;
    if (at != line.size()) return false;
    if (address > UINT64_MAX - (size - 1)) return false;  // past the last address
    access.instruction = kind == 'I';
    access.address = address;
    access.size = size;
    return true;
}

std::string pageNameOf(std::uint64_t number) {
    std::array<char, 2 + 16> text{'0', 'x'};
    const auto written = std::to_chars(text.data() + 2, text.data() + text.size(), number, 16);
    return {text.data(), written.ptr};
}

PageId PageNumbers::idOfNew(std::uint64_t number, PageNames& names) {
    const std::size_t slot = seen_ < recent_.size() ? seen_++ : older_;
    recent_[slot] = {number, pages_.idOf(number, [&] { return names.intern(pageNameOf(number)); })};
    older_ = 1 - slot;
    return recent_[slot].page;
}

LackeyReader::LackeyReader(std::uint64_t pageSize, Accesses accesses) : accesses_(accesses) {
    while ((std::uint64_t{1} << shift_) < pageSize) ++shift_;
}

}  // namespace pagemodel
