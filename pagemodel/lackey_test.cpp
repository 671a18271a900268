#include "lackey.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pagemodel {
namespace {

TEST(Lackey, AccessLinesAndEverythingElse) {
    using K = LineKind;
    struct Case {
        std::string line;
        LineKind kind;
        bool instruction = false;
        std::uint64_t address = 0;
        std::uint64_t size = 0;
    };
    const Case cases[] = {
        {"I  04016c0,3", K::access, true, 0x4016c0, 3},
        {" L 1ffefffd48,8", K::access, false, 0x1ffefffd48, 8},
        {" S 0000000000ffffffffffffffff,1", K::access, false, UINT64_MAX, 1},  // leading zeros
        {" M 7ff000a3C,16\r", K::access, false, 0x7ff000a3c, 16},
        {" L fffffffffffffff8,8", K::access, false, 0xfffffffffffffff8, 8},  // ends on the last
        {" L fffffffffffffff9,8", K::pastEnd},                               // goes past it
        {" L 10000000000000000,4", K::pastEnd},                              // more than 64 bits
        {"==12345== Memcheck, a memory error detector", K::valgrind},
        {"--12345-- warning: something", K::valgrind},
        {"==12345 not valgrind's", K::other},
        {"total 40", K::other},
        {"I 4016c0", K::other},
        {" L 4016c0,", K::other},
        {" L ,4", K::other},
        {" L 4016c0,0", K::other},
        {" L 4016c0,4097", K::tooLarge},  // larger than any access
        {" L 4016c0,99999999999999999999999", K::tooLarge},
        {" L 4016c0,4096", K::access, false, 0x4016c0, 4096},
        {" X 4016c0,4", K::other},
        {" L4016c0,4", K::other},
        {" L 4016c0,4 extra", K::other},
        {" L 40g6c0,4", K::other},
        // The usual shapes, read the short way: each part still checked.
        {"I  4016C0,32", K::access, true, 0x4016c0, 32},
        {" L 4016c0,08", K::access, false, 0x4016c0, 8},
        {"I  00000000004016c,4", K::access, true, 0x4016c, 4},  // 15 digits
        {"I  4016c0,1a", K::other},
        {"I  4016c0,a1", K::other},
        {"I  4016c0,-1", K::other},
        {" L 4016c0,,4", K::other},
        {"I  ,44", K::other},
        {"IL 4016c0,4", K::other},
        {"I  4016g0,16", K::other},
        {"", K::blank},
        {" \t\r", K::blank},
        // Longer than an access line: told by how it begins.
        {std::string(300, ' ') + "L 1,1", K::tooLong},
        {" L 1" + std::string(300, '0') + ",4", K::tooLong},
        {"==1== " + std::string(300, 'x'), K::valgrind},
        {std::string(300, 'x'), K::other},
    };
    for (const Case& c : cases) {
        Access read{};
        ASSERT_EQ(lineKindOf(c.line, read), c.kind) << c.line;
        const std::optional<Access> access = accessOf(c.line);
        ASSERT_EQ(access.has_value(), c.kind == K::access) << c.line;
        // The reader takes a whole line of the usual shape in one pass, and the others the long
        // way: both give the bytes the line names, with pages of one byte, and count the line by
        // its kind.
        std::vector<std::uint64_t> bytes;
        LackeyReader reader(1, Accesses::all);
        reader.feed(c.line + "\n",
                    [&](std::uint64_t page, bool /*write*/) { bytes.push_back(page); });
        reader.finish([&](std::uint64_t page, bool /*write*/) { bytes.push_back(page); });
        const LineCounts& counts = reader.counts();
        const std::uint64_t counted = counts.accesses + counts.valgrind + counts.tooLarge +
                                      counts.pastEnd + counts.tooLong + counts.other;
        EXPECT_EQ(counted, c.kind == K::blank ? 0U : 1U) << c.line;
        if (!access) {
            EXPECT_TRUE(bytes.empty()) << c.line;
            continue;
        }
        EXPECT_EQ(counts.accesses, 1U) << c.line;
        EXPECT_EQ(access->instruction, c.instruction) << c.line;
        EXPECT_EQ(access->address, c.address) << c.line;
        EXPECT_EQ(access->size, c.size) << c.line;
        ASSERT_EQ(bytes.size(), c.size) << c.line;
        EXPECT_EQ(bytes.front(), c.address) << c.line;
    }
}

// What a trace's lines were, in words: the lines skipped and why, and what a trace without an
// access is.
TEST(Lackey, SkippedLinesAndTracesWithoutAccessesAreSaid) {
    struct Case {
        std::string trace;
        std::string skipped;
        std::optional<std::string> noAccess;
    };
    const std::string longLine = " L 1" + std::string(5000, '0') + ",4\n";
    const Case cases[] = {
        {"==1== Lackey\n L 10,4\n\n", "", std::nullopt},
        {"", "", std::nullopt},
        {"\n\n", "", std::nullopt},
        {" L 10,4\n L 0,8192\n", "1 line skipped: 1 access larger than 4096 bytes", std::nullopt},
        {" L 10,4\nout\n L ffffffffffffffff,2\n" + longLine + longLine,
         "4 lines skipped: 1 access past the last address (2^64 - 1), 2 lines longer than 256 "
         "bytes, 1 line of other text (neither accesses nor valgrind's)",
         std::nullopt},
        {"==1== Lackey\n==1== Command: /bin/true\n", "",
         "a valgrind log without memory accesses: run lackey with --trace-mem=yes"},
        {"==1== Lackey\nHello, world\n", "",
         "a valgrind log without memory accesses: run lackey with --trace-mem=yes"},
        {"\x89PNG\r\n\x1a\n", "",
         "not a lackey trace: no line is a memory access such as \" L 1ffefff8,8\""},
        {" L 0,8192\n L 0,8192\n", "2 lines skipped: 2 accesses larger than 4096 bytes",
         "a trace whose every access was skipped"},
    };
    for (const Case& c : cases) {
        LackeyReader reader(4096, Accesses::all);
        const auto ignore = [](std::uint64_t /*page*/, bool /*write*/) {};
        reader.feed(c.trace, ignore);
        reader.finish(ignore);
        EXPECT_EQ(skippedLinesSentence(reader.counts()), c.skipped) << c.trace;
        EXPECT_EQ(noAccessSentence(reader.counts()), c.noAccess) << c.trace;
    }
}

std::vector<std::uint64_t> pagesOf(const std::vector<std::string>& pieces, std::uint64_t pageSize,
                                   Accesses accesses) {
    std::vector<std::uint64_t> pages;
    LackeyReader reader(pageSize, accesses);
    const auto onPage = [&](std::uint64_t page, bool /*write*/) { pages.push_back(page); };
    for (const std::string& piece : pieces) reader.feed(piece, onPage);
    reader.finish(onPage);
    return pages;
}

const std::string trace =
    "==7== Command: ls\n"
    "I  04016c0,3\n"
    " S 1ffefffd48,8\n"
    " L 0403ffe,4\n"  // crosses from page 0x403 to 0x404
    " M 0404010,2\n"
    "hello from the program\n"
    "I  0401fff,2";  // the last line, without a line end, crossing too

// However the trace is cut into pieces, the same pages come out; each kind of access as asked;
// an access that crosses a page's end references both pages.
TEST(Lackey, PagesOfATraceInAnyPieces) {
    const std::vector<std::uint64_t> all = {0x401, 0x1ffefff, 0x403, 0x404, 0x404, 0x401, 0x402};
    for (std::size_t cut = 0; cut <= trace.size(); ++cut) {
        for (std::size_t second = cut; second <= trace.size(); second += 7) {
            const std::vector<std::string> pieces = {
                trace.substr(0, cut), trace.substr(cut, second - cut), trace.substr(second)};
            ASSERT_EQ(pagesOf(pieces, 4096, Accesses::all), all) << cut << " " << second;
        }
    }
    EXPECT_EQ(pagesOf({trace}, 4096, Accesses::instructions),
              (std::vector<std::uint64_t>{0x401, 0x401, 0x402}));
    EXPECT_EQ(pagesOf({trace}, 4096, Accesses::data),
              (std::vector<std::uint64_t>{0x1ffefff, 0x403, 0x404, 0x404}));
    EXPECT_EQ(pagesOf({trace}, 1U << 30U, Accesses::all),
              (std::vector<std::uint64_t>{0, 0x7f, 0, 0, 0}));
    EXPECT_EQ(pagesOf({" L 10,3\n"}, 1, Accesses::all),
              (std::vector<std::uint64_t>{0x10, 0x11, 0x12}));
    // The last bytes of all: the pages end there, with bytes of a page each as with larger ones.
    EXPECT_EQ(pagesOf({" L fffffffffffffffe,2\n"}, 1, Accesses::all),
              (std::vector<std::uint64_t>{UINT64_MAX - 1, UINT64_MAX}));
    EXPECT_EQ(pagesOf({" L fffffffffffffff0,16\n"}, 4096, Accesses::all),
              (std::vector<std::uint64_t>{0xfffffffffffff}));
}

// A line longer than any access is skipped whole, however long and however it arrives, and the
// next line is read.
TEST(Lackey, LongLinesAreSkippedWhole) {
    const std::string longLine = " L 1" + std::string(5000, '0') + ",4\n";
    const std::vector<std::uint64_t> one = {0x2};
    EXPECT_EQ(pagesOf({longLine + " L 2000,4\n"}, 4096, Accesses::all), one);
    EXPECT_EQ(pagesOf({longLine.substr(0, 100), longLine.substr(100), " L 2000,4\n"}, 4096,
                      Accesses::all),
              one);
    EXPECT_EQ(pagesOf({longLine.substr(0, 3000), longLine.substr(3000), " L 2000,4"}, 4096,
                      Accesses::all),
              one);
    // Counted by how they began, in any pieces.
    for (const std::size_t cut : {std::size_t{1}, std::size_t{100}, std::size_t{256},
                                  std::size_t{257}, std::size_t{3000}}) {
        LackeyReader reader(4096, Accesses::all);
        const auto ignore = [](std::uint64_t /*page*/, bool /*write*/) {};
        const std::string text = longLine + "==1==" + std::string(400, '=') + "\n" + longLine;
        reader.feed(text.substr(0, cut), ignore);
        reader.feed(text.substr(cut), ignore);
        reader.finish(ignore);
        EXPECT_EQ(reader.counts().tooLong, 2U) << cut;
        EXPECT_EQ(reader.counts().valgrind, 1U) << cut;
        EXPECT_EQ(reader.counts().other, 0U) << cut;
    }
}

TEST(Lackey, PagesAreNamedInHexadecimalAndNumberedOnce) {
    EXPECT_EQ(pageNameOf(0x4016c), "0x4016c");
    EXPECT_EQ(pageNameOf(0), "0x0");
    EXPECT_EQ(pageNameOf(UINT64_MAX), "0xffffffffffffffff");
    PageNames names;
    PageNumbers numbers;
    for (std::uint64_t n = 0; n < 5000; ++n) ASSERT_EQ(numbers.idOf(n * 4097, names), n);
    for (std::uint64_t n = 5000; n-- > 0;) ASSERT_EQ(numbers.idOf(n * 4097, names), n);
    EXPECT_EQ(names.name(7), pageNameOf(7 * 4097));
}

}  // namespace
}  // namespace pagemodel
