#include "lackey.hpp"

#include <array>
#include <charconv>
#include <cstdint>

#include "whole_number.hpp"

namespace pagemodel {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::optional<Accesses> accessesNamed(std::string_view name) {
    if (name == "all") return Accesses::all;
    if (name == "data") return Accesses::data;
    if (name == "instructions") return Accesses::instructions;
    return std::nullopt;
}

std::optional<std::uint64_t> pageSizeOf(std::string_view text) {
    const std::optional<std::uint64_t> bytes = basics::wholeNumber(text, 1, largestPage);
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
    for (int digit = 0; at < line.size() && (digit = hexDigitOf(line[at])) >= 0; ++at) {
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
    access.write = kind == 'S' || kind == 'M';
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
