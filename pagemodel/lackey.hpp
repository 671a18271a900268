// Memory references from a trace of valgrind's lackey tool (valgrind --tool=lackey
// --trace-mem=yes PROGRAM), as pages. Its access lines are "I  ADDR,SIZE" (an instruction fetch),
// " L ADDR,SIZE" (a load), " S ADDR,SIZE" (a store) and " M ADDR,SIZE" (a load and a store of the
// same bytes: one reference), ADDR in hexadecimal and SIZE in decimal; every other line (valgrind's
// own "==PID==" lines, the program's output, garbage) is skipped. The trace is read as it arrives,
// a line at a time: only a line's worth of its text is ever held.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "number_ids.hpp"
#include "pages.hpp"

namespace pagemodel {

enum class Accesses { all, data, instructions };

// The accesses named "all", "data" or "instructions", or nothing.
std::optional<Accesses> accessesNamed(std::string_view name);

// Pages are a power of two bytes from 1 to this.
inline constexpr std::uint64_t largestPage = std::uint64_t{1} << 30U;
inline constexpr std::uint64_t defaultPageSize = 4096;

// The page size `text` gives, or nothing when it is no power of two from 1 to largestPage.
std::optional<std::uint64_t> pageSizeOf(std::string_view text);

struct Access {
    bool instruction;
    bool write;  // a store or a modify (S, M)
    std::uint64_t address;
    std::uint64_t size;  // 1 to mostAccessBytes
};

// The longest line read as an access (longer ones are skipped, however they go on), and the
// largest access: valgrind's are of a few dozen bytes at most (a vector register), and a larger
// size in a garbled line would stand for thousands of references with small pages.
inline constexpr std::size_t longestAccessLine = 256;
inline constexpr std::uint64_t mostAccessBytes = 4096;

// What a line of a trace is: an access, or why it is not read as one.
enum class LineKind {
    access,
    blank,
    valgrind,  // valgrind's own: "==PID== ..." or "--PID-- ..."
    tooLarge,  // an access of more than mostAccessBytes
    pastEnd,   // an access past the last address, 2^64 - 1
    tooLong,   // a line that begins as an access and is longer than longestAccessLine
    other,     // anything else: the program's own output, garbage
};

// The kind of a line (without its line end), its access read into `access` when it is one: the
// reader's way for the lines readUsualLine() leaves.
LineKind lineKindOf(std::string_view line, Access& access);
// The access a line writes, or nothing for any other line.
std::optional<Access> accessOf(std::string_view line);
// Whether `line` (or its first bytes) begins as valgrind's own lines do: "==123==" or "--123--".
bool isValgrindLine(std::string_view line);

// A trace's lines, counted by kind as they are read.
struct LineCounts {
    std::uint64_t accesses = 0;  // read as accesses, whether of the kind asked for or not
    std::uint64_t valgrind = 0;
    std::uint64_t tooLarge = 0;
    std::uint64_t pastEnd = 0;
    std::uint64_t tooLong = 0;
    std::uint64_t other = 0;
};

// The lines skipped and why, in words: "3 lines skipped: 1 access larger than 4096 bytes, 2 lines
// of other text"; empty when none but valgrind's and blank ones were, or when no line was an
// access nor begun as one (what noAccessSentence() says).
std::string skippedLinesSentence(const LineCounts& counts);
// What a trace with lines that gives no access is, in words: "a valgrind log without memory
// accesses: run lackey with --trace-mem=yes", "not a lackey trace: ...", "a trace whose every
// access was skipped"; nothing when it read one, or had no line but blank ones.
std::optional<std::string> noAccessSentence(const LineCounts& counts);

// Each byte's value as a hexadecimal digit, or -1: a trace has tens of millions of addresses.
inline constexpr std::array<std::int8_t, 256> hexValues = [] {
    std::array<std::int8_t, 256> values{};
    for (std::int8_t& value : values) value = -1;
    for (std::size_t c = 0; c < 10; ++c) values['0' + c] = static_cast<std::int8_t>(c);
    for (std::size_t c = 0; c < 6; ++c) {
        values['a' + c] = static_cast<std::int8_t>(10 + c);
        values['A' + c] = static_cast<std::int8_t>(10 + c);
    }
    return values;
}();

inline int hexDigitOf(char c) { return hexValues[static_cast<unsigned char>(c)]; }

// The length of the line at the start of `text`, its line end included, when it is of the usual
// shape ("I  " or " L ", " S ", " M ", at most 15 hexadecimal digits, a comma, a size of one or
// two digits) and ends in `text`, its access read into `access`; 0 for any other line, which is
// then cut and read the long way. Nearly every line of a trace is read so, in one pass, in the
// reader's own loop.
inline std::size_t readUsualLine(std::string_view text, Access& access) {
    constexpr std::size_t prefix = 3;
    constexpr std::size_t mostDigits = 15;  // an address of 64 bits whatever they are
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
    const std::size_t digitsEnd = std::min(size, prefix + mostDigits + 1);
    for (; at < digitsEnd; ++at) {
        const int digit = hexDigitOf(start[at]);
        if (digit < 0) break;
        address = address << 4U | static_cast<std::uint64_t>(digit);
    }
    const std::size_t digits = at - prefix;
    if (digits == 0 || digits > mostDigits || at + 2 >= size || start[at] != ',') return 0;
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
    access.write = start[1] == 'S' || start[1] == 'M';
    access.address = address;
    access.size = bytes;
    return at + 1;
}

// The name of page `number`, as every output shows it: "0x4016c".
std::string pageNameOf(std::uint64_t number);

// Page numbers to the page's number in a reference string, a name made only for a page not seen
// before: a trace of millions of accesses has a few thousand pages.
class PageNumbers {
public:
    PageId idOf(std::uint64_t number, PageNames& names) {
        for (std::size_t slot = 0; slot < seen_; ++slot) {
            if (recent_[slot].number != number) continue;
            older_ = 1 - slot;
            return recent_[slot].page;
        }
        return idOfNew(number, names);
    }

private:
    // A page not among the two looked up last.
    PageId idOfNew(std::uint64_t number, PageNames& names);

    struct Seen {
        std::uint64_t number;
        PageId page;
    };
    basics::NumberIds pages_;
    // The two pages looked up last, and which of them was not the last: an instruction's page and
    // the page of the data it touches take turns, and each is mostly the same again.
    std::array<Seen, 2> recent_{};
    std::size_t seen_ = 0;
    std::size_t older_ = 0;
};

// Cuts a trace that arrives in pieces into lines, and hands each page its accesses of the kind
// asked for reference to onPage(page's number, whether it is a write: a store or a modify),
// pages of `pageSize` bytes, a power of two: an access that crosses a page's end references each
// page it touches, in increasing order.
class LackeyReader {
public:
    LackeyReader(std::uint64_t pageSize, Accesses accesses);

    template <typename OnPage>
    void feed(std::string_view piece, OnPage onPage) {
        for (std::size_t at = 0; at < piece.size();) {
            if (partial_.empty() && !overlong_) {
                Access access{};
                const std::size_t length = readUsualLine(piece.substr(at), access);
                if (length > 0) {
                    ++counts_.accesses;
                    takeAccess(access, onPage);
                    at += length;
                    continue;
                }
            }
            const std::size_t end = piece.find('\n', at);
            const std::string_view part = piece.substr(at, end - at);
            if (end == std::string_view::npos) {
                keep(part);
                return;
            }
            if (partial_.empty() && !overlong_) {
                take(part, onPage);
            } else {
                keep(part);
                if (!overlong_) take(partial_, onPage);
                partial_.clear();
                overlong_ = false;
            }
            at = end + 1;
        }
    }

    // The trace has ended: its last line, if it had no line end.
    template <typename OnPage>
    void finish(OnPage onPage) {
        if (!overlong_) take(partial_, onPage);
        partial_.clear();
        overlong_ = false;
    }

    // The lines read so far, by kind.
    [[nodiscard]] const LineCounts& counts() const { return counts_; }

private:
    // Holds the part of a line that has come so far; a line that grows longer than any access
    // is counted by how it began, and the rest of it dropped as it comes.
    void keep(std::string_view part) {
        if (overlong_) return;
        if (partial_.size() + part.size() <= longestAccessLine) {
            partial_.append(part);
            return;
        }
        partial_.append(part.substr(0, longestAccessLine + 1 - partial_.size()));
        Access unread{};
        count(lineKindOf(partial_, unread));
        overlong_ = true;
        partial_.clear();
    }

    template <typename OnPage>
    void take(std::string_view line, OnPage onPage) {
        Access access{};
        const LineKind kind = lineKindOf(line, access);
        count(kind);
        if (kind == LineKind::access) takeAccess(access, onPage);
    }

    void count(LineKind kind);

    template <typename OnPage>
    void takeAccess(const Access& access, OnPage onPage) {
        if (!wanted(access)) return;
        // Counted to the last page, not past it: the last page of all has no page after it.
        const std::uint64_t last = (access.address + (access.size - 1)) >> shift_;
        for (std::uint64_t page = access.address >> shift_;; ++page) {
            onPage(page, access.write);
            if (page == last) return;
        }
    }

    [[nodiscard]] bool wanted(const Access& access) const {
        return accesses_ == Accesses::all ||
               access.instruction == (accesses_ == Accesses::instructions);
    }

    unsigned shift_ = 0;
    Accesses accesses_;
    std::string partial_;
    bool overlong_ = false;
    LineCounts counts_;
};

}  // namespace pagemodel
