/*
 * Classifies lackey trace lines and turns their tallies into messages. lineKindOf handles the
 * lines readUsualLine rejects, checking in order the kind, the hexadecimal address, the comma, the
 * decimal size and any trailing blanks, and it names why a line is no access. LackeyReader's count
 * tallies those kinds, and the two sentence functions word the tallies. PageNumbers maps page
 * numbers to ids, remembering the last two lookups, and pageNameOf gives the hexadecimal names
 * used.
 */
#include "lackey.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <vector>

#include "whole_number.hpp"
#include "wording.hpp"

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
    // x & (x - 1) clears the lowest set bit, so it is zero only for a power of two: 4096 & 4095 is
    // 0, while 4000 & 3999 is not.
    if (!bytes || (*bytes & (*bytes - 1)) != 0) return std::nullopt;
    return bytes;
}

std::optional<Access> accessOf(std::string_view line) {
    Access access{};
    if (lineKindOf(line, access) != LineKind::access) return std::nullopt;
    return access;
}

bool isValgrindLine(std::string_view line) {
    // At least five bytes are needed: two marks, a digit and two more marks, as in ==1==. The
    // second mark must match the first, so =- fails.
    if (line.size() < 5 || (line[0] != '=' && line[0] != '-') || line[1] != line[0]) return false;
    std::size_t at = 2;
    while (at < line.size() && line[at] >= '0' && line[at] <= '9') ++at;
    // at > 2 demands at least one digit, and the two marks after the digits must match the opening
    // ones.
    return at > 2 && at + 1 < line.size() && line[at] == line[0] && line[at + 1] == line[0];
}

namespace {

// Whether a line begins as an access does: blanks, a kind, blanks and a hexadecimal digit.
bool beginsAsAccess(std::string_view line) {
    std::size_t at = 0;
    while (at < line.size() && isBlank(line[at])) ++at;
    if (at == line.size() || std::string_view("ILSM").find(line[at]) == std::string_view::npos)
        return false;
    const std::size_t kind = at++;
    while (at < line.size() && isBlank(line[at])) ++at;
    // at > kind + 1 demands at least one blank between the kind letter and the address.
    return at > kind + 1 && at < line.size() && hexDigitOf(line[at]) >= 0;
}

LineKind notAnAccess(std::string_view line) {
    if (isValgrindLine(line)) return LineKind::valgrind;
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) return LineKind::blank;
    return LineKind::other;
}

}  // namespace

// Every shape a line may have, each part checked as it is read.
LineKind lineKindOf(std::string_view line, Access& access) {
    // A line longer than any access is never read as one. Whether it begins like an access decides
    // between tooLong and the valgrind, blank or other kinds.
    if (line.size() > longestAccessLine)
        return beginsAsAccess(line) ? LineKind::tooLong : notAnAccess(line);
    // A CR before the line end is dropped, so lines ending in CRLF read the same.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t at = 0;
    while (at < line.size() && isBlank(line[at])) ++at;
    if (at == line.size()) return LineKind::blank;
    const char kind = line[at++];
    if (kind != 'I' && kind != 'L' && kind != 'S' && kind != 'M') return notAnAccess(line);
    if (at == line.size() || !isBlank(line[at])) return notAnAccess(line);
    while (at < line.size() && isBlank(line[at])) ++at;
    // The address: hexadecimal digits, as many leading zeros as there are, the rest in 64 bits.
    std::uint64_t address = 0;
    bool tooFar = false;
    const std::size_t digits = at;
    for (int digit = 0; at < line.size() && (digit = hexDigitOf(line[at])) >= 0; ++at) {
        // tooFar notes that a set bit is about to be shifted out, so more than 16 significant
        // digits become pastEnd. Leading zeros never set it.
        tooFar = tooFar || address >> 60U != 0;
        address = address << 4U | static_cast<std::uint64_t>(digit);
    }
    // A line with no digits, or with no comma right after them, is other text rather than a bad
    // access.
    if (at == digits || at == line.size() || line[at] != ',') return LineKind::other;
    ++at;
    std::uint64_t size = 0;
    const std::size_t sizeDigits = at;
    for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at)
        size =
            std::min(size * 10 + static_cast<std::uint64_t>(line[at] - '0'), mostAccessBytes + 1);
    if (at == sizeDigits || size == 0) return LineKind::other;
    while (at < line.size() && isBlank(line[at])) ++at;
    if (at != line.size()) return LineKind::other;
    if (size > mostAccessBytes) return LineKind::tooLarge;
    // The last byte, address + size - 1, must not pass 2^64 - 1. The subtraction is done on the
    // bound, so it cannot wrap.
    if (tooFar || address > UINT64_MAX - (size - 1)) return LineKind::pastEnd;
    access.instruction = kind == 'I';
    access.write = kind == 'S' || kind == 'M';
    access.address = address;
    access.size = size;
    return LineKind::access;
}

std::string skippedLinesSentence(const LineCounts& counts) {
    const std::uint64_t accessesSkipped = counts.tooLarge + counts.pastEnd + counts.tooLong;
    const std::uint64_t skipped = accessesSkipped + counts.other;
    // A trace with no access at all is not one: noAccessSentence() says so, in fewer words.
    if (skipped == 0 || (counts.accesses == 0 && accessesSkipped == 0)) return {};
    std::vector<std::string> why;
    if (counts.tooLarge > 0)
        why.push_back(basics::countedGrouped(counts.tooLarge, "access") + " larger than " +
                      std::to_string(mostAccessBytes) + " bytes");
    if (counts.pastEnd > 0)
        why.push_back(basics::countedGrouped(counts.pastEnd, "access") +
                      " past the last address (2^64 - 1)");
    if (counts.tooLong > 0)
        why.push_back(basics::countedGrouped(counts.tooLong, "line") + " longer than " +
                      std::to_string(longestAccessLine) + " bytes");
    if (counts.other > 0)
        why.push_back(basics::countedGrouped(counts.other, "line") +
                      " of other text (neither accesses nor valgrind's)");
    std::string sentence = basics::countedGrouped(skipped, "line") + " skipped: ";
    // The reasons are joined by commas in a fixed order: too large, past the end, too long, other
    // text.
    for (std::size_t i = 0; i < why.size(); ++i) sentence += (i > 0 ? ", " : "") + why[i];
    return sentence;
}

std::optional<std::string> noAccessSentence(const LineCounts& counts) {
    if (counts.accesses > 0) return std::nullopt;
    // The order of these checks picks the message: skipped accesses first, then a valgrind log,
    // then other text. Blank lines alone give nothing.
    if (counts.tooLarge + counts.pastEnd + counts.tooLong > 0)
        return "a trace whose every access was skipped";
    if (counts.valgrind > 0)
        return "a valgrind log without memory accesses: run lackey with --trace-mem=yes";
    if (counts.other > 0)
        return "not a lackey trace: no line is a memory access such as \" L 1ffefff8,8\"";
    return std::nullopt;
}

void LackeyReader::count(LineKind kind) {
    switch (kind) {
        case LineKind::access: ++counts_.accesses; return;
        case LineKind::blank: return;
        case LineKind::valgrind: ++counts_.valgrind; return;
        case LineKind::tooLarge: ++counts_.tooLarge; return;
        case LineKind::pastEnd: ++counts_.pastEnd; return;
        case LineKind::tooLong: ++counts_.tooLong; return;
        case LineKind::other: ++counts_.other; return;
    }
}

std::string pageNameOf(std::uint64_t number) {
    // There is room for 0x and 16 hexadecimal digits, the most a 64-bit number needs. to_chars
    // writes lowercase digits.
    std::array<char, 2 + 16> text{'0', 'x'};
    const auto written = std::to_chars(text.data() + 2, text.data() + text.size(), number, 16);
    return {text.data(), written.ptr};
}

PageId PageNumbers::idOfNew(std::uint64_t number, PageNames& names) {
    // The first two new pages fill both slots. After that, a new page overwrites the slot that was
    // not used last.
    const std::size_t slot = seen_ < recent_.size() ? seen_++ : older_;
    recent_[slot] = {number, pages_.idOf(number, [&] { return names.intern(pageNameOf(number)); })};
    // The slot just written becomes the recent one, and the other becomes the next to be replaced.
    older_ = 1 - slot;
    return recent_[slot].page;
}

LackeyReader::LackeyReader(std::uint64_t pageSize, Accesses accesses) : accesses_(accesses) {
    while ((std::uint64_t{1} << shift_) < pageSize) ++shift_;
}

}  // namespace pagemodel
