#include "lackey.hpp"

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

}  // namespace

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
    if (line.size() > longestAccessLine) return std::nullopt;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t at = 0;
    while (at < line.size() && isBlank(line[at])) ++at;
    if (at == line.size()) return std::nullopt;
    const char kind = line[at++];
    if (kind != 'I' && kind != 'L' && kind != 'S' && kind != 'M') return std::nullopt;
    if (at == line.size() || !isBlank(line[at])) return std::nullopt;
    while (at < line.size() && isBlank(line[at])) ++at;
    // The address: hexadecimal digits, as many leading zeros as there are, the rest in 64 bits.
    std::uint64_t address = 0;
    const std::size_t digits = at;
    for (int digit = 0; at < line.size() && (digit = hexDigit(line[at])) >= 0; ++at) {
        if (address >> 60U != 0) return std::nullopt;
        address = address << 4U | static_cast<std::uint64_t>(digit);
    }
    if (at == digits || at == line.size() || line[at] != ',') return std::nullopt;
    ++at;
    std::uint64_t size = 0;
    const std::size_t sizeDigits = at;
    for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at) {
        size = size * 10 + static_cast<std::uint64_t>(line[at] - '0');
        if (size > mostAccessBytes) return std::nullopt;
    }
    if (at == sizeDigits || size == 0) return std::nullopt;
    while (at < line.size() && isBlank(line[at])) ++at;
    if (at != line.size()) return std::nullopt;
    if (address > UINT64_MAX - (size - 1)) return std::nullopt;  // past the last address
    return Access{kind == 'I', address, size};
}

std::string pageNameOf(std::uint64_t number) {
    std::array<char, 2 + 16> text{'0', 'x'};
    const auto written = std::to_chars(text.data() + 2, text.data() + text.size(), number, 16);
    return {text.data(), written.ptr};
}

PageId PageNumbers::idOf(std::uint64_t number, PageNames& names) {
    if (!last_ || last_->number != number)
        last_ = Seen{number, pages_.idOf(number, [&] { return names.intern(pageNameOf(number)); })};
    return last_->page;
}

LackeyReader::LackeyReader(std::uint64_t pageSize, Accesses accesses) : accesses_(accesses) {
    while ((std::uint64_t{1} << shift_) < pageSize) ++shift_;
}

}  // namespace pagemodel
