/*
 * Tests the fault trace and the whole pagefifo session. faultRows drives traceFaults alone on
 * fresh frames with empty input, session runs runPagefifo on text input, and row builds an
 * expected line the way writeFaultRow does. The cases cover FIFO order, hits, unusual bytes, row
 * numbering, the ways the count and pages may be typed, input that ends early, tracing across
 * storage pieces, and agreement with the shared FIFO simulation.
 */
#include "trace.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "reference_strings.hpp"
#include "replacement.hpp"
#include "text_assertions.hpp"
#include "text_streams.hpp"

namespace pagefifo {
namespace {

const std::string countPrompt = "please enter your number of input :";
const std::string pagesPrompt = "Enter the values for the page :\n";
const std::string header = "     page1    page2    page3\n";

std::string session(const std::string& input) {
    return console::runOnText(input, runPagefifo).output;
}

// A fault row: the position, then each page held, right-aligned in 9 columns.
std::string row(int position, const std::string& frames) {
    std::string text = std::to_string(position);
    for (char page : frames) text += std::string(8, ' ') + page;
    return text + "\n";
}

std::string faultRows(const std::string& pages) {
    console::TextInput in("");
    console::TextOutput out;
    {
        console::Console con(in, out, console::Destination::pipe);
        Frames frames = emptyFrames();
        traceFaults(con, pages, 1, frames);
    }
    return out.text;
}

std::size_t lineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(Trace, WritesARowPerFaultWithTheFramesInFrameOrder) {
    // a, b and c fill slots 0 to 2. a at 4 hits. d at 5 replaces a, the first in. b at 6 hits. e
    // at 7 replaces b, now the oldest.
    EXPECT_EQ(faultRows("abcadbe"),
              row(1, "a") + row(2, "ab") + row(3, "abc") + row(5, "dbc") + row(7, "dec"));
}

TEST(Trace, ReplacesTheFrameFilledLongestAgo) {
    // At 4 the 2 replaces 7, the first page in. Positions 5 and 12 hit (0 and 3 are still held),
    // so ten of the twelve references fault, the last at 11, where 0 replaces 4.
    const std::string rows = faultRows("701203042303");
    EXPECT_EQ(lineCount(rows), 10U);
    EXPECT_TRUE(console::holds(rows, row(4, "201")));
    EXPECT_TRUE(console::holds(rows, row(8, "430")));
    EXPECT_EQ(rows.substr(rows.rfind("11")), row(11, "023"));
    EXPECT_TRUE(console::lacks(rows, "\n5 "));
    EXPECT_TRUE(console::lacks(rows, "\n12 "));
}

TEST(Trace, TextbookStringsGiveTheirFaultCounts) {
    // Both are well-known FIFO examples with three frames: 15 faults and 9 faults.
    EXPECT_EQ(lineCount(faultRows("7012030423030321201701")), 15U);
    EXPECT_EQ(lineCount(faultRows("123412512345")), 9U);
}

TEST(Trace, RepeatedPagesAreHits) {
    EXPECT_EQ(faultRows("zzz"), row(1, "z"));
    // Pages are compared as bytes, so a and A are different pages.
    EXPECT_EQ(faultRows("aAa"), row(1, "a") + row(2, "aA"));
    // An empty string writes no row.
    EXPECT_EQ(faultRows(""), "");
}

TEST(Trace, AnEmptyFrameMatchesNoPageWhateverItsByte) {
    const std::string nul(1, '\0');
    // The unused slots hold zero bytes, yet the first NUL faults because only used slots are
    // searched. The NUL at 2 then hits, x faults at 3, and the NUL at 4 hits.
    EXPECT_EQ(faultRows(nul + nul + "x" + nul), row(1, nul) + row(3, nul + "x"));
    EXPECT_EQ(faultRows("\xff\xff"), row(1, "\xff"));
}

TEST(Trace, RowNumbersAreNotPadded) {
    const std::string rows = faultRows("abcdefghijkl");
    // Row 9 is the digit followed at once by the eight spaces of the indent, so single-digit
    // positions are not padded to the width of 12.
    EXPECT_EQ(rows.substr(rows.find("\n9 ") + 1, 3), "9  ");
    const std::string last = row(12, "jkl");
    EXPECT_EQ(rows.substr(rows.size() - last.size()), last);
}

TEST(Pagefifo, ReadsPagesTypedAnyWay) {
    // The count and the pages may be separated by any whitespace or by none, and the pages may be
    // spread over lines.
    const std::string expected = countPrompt + pagesPrompt + header + row(1, "a") + row(2, "ab");
    EXPECT_EQ(session("2\na\nb\n"), expected);
    EXPECT_EQ(session("2 ab"), expected);
    EXPECT_EQ(session("  2\r\n a  b \r\n"), expected);
    EXPECT_EQ(session("2ab"), expected);
}

TEST(Pagefifo, TracesEveryAnnouncedReferencePastThirty) {
    // abcd over and over: with three frames every reference is a fault, each replacing the frame
    // after the one replaced before.
    std::string pages;
    std::string rows;
    for (int p = 0; p < 45; ++p) pages += static_cast<char>('a' + p % 4);
    rows = row(1, "a") + row(2, "ab") + row(3, "abc");
    std::string frames = "abc";
    for (int p = 3; p < 45; ++p) {
        // Once the three slots are full, reference p (counted from 0) replaces slot p % 3: page d
        // at p = 3 takes slot 0, page a at 4 takes slot 1.
        frames[static_cast<std::size_t>(p % 3)] = pages[static_cast<std::size_t>(p)];
        rows += row(p + 1, frames);
    }
    // At row 30 page b takes slot 2, and at row 31 page c takes slot 0.
    EXPECT_TRUE(
        console::holds(rows, "\n30        d        a        b\n31        c        a        b\n"));
    EXPECT_EQ(session("45 " + pages), countPrompt + pagesPrompt + header + rows);
}

// pagesim's FIFO with three frames is pagefifo: the same frames after every fault, on random
// strings over a few pages.
TEST(Trace, RowsAreThoseOfTheSharedFifoWithThreeFrames) {
    for (std::uint64_t seed = 0; seed < 100; ++seed) {
        const pagemodel::References references = pagemodel::randomReferences(40, 5, seed);
        std::string pages;
        // The same references go to pagefifo by name and to the shared simulation by id. The
        // expected rows are built from the simulation's slots after each fault.
        for (const pagemodel::PageId page : references.pages) pages += references.names.name(page);
        pagemodel::Simulation fifo(
            pagemodel::Policy::fifo, 3,
            {references.pages, references.names.size(), pagemodel::Settings{seed}});
        std::string rows;
        for (int position = 1; !fifo.done(); ++position) {
            if (fifo.next().hit) continue;
            std::string frames;
            for (std::size_t slot = 0; slot < fifo.used(); ++slot)
                frames += references.names.name(fifo.slots()[slot]);
            rows += row(position, frames);
        }
        EXPECT_EQ(faultRows(pages), rows) << pages;
    }
}

TEST(Pagefifo, CountsThatReadNoPages) {
    const std::string none = countPrompt + pagesPrompt + header;
    // Zero, negative, non-numeric, a lone minus and an out-of-range negative count all read no
    // pages. The prompts and the header are still written.
    for (const char* input : {"0 abc", "-5 abc", "x abc", "- abc", "-99999999999 abc"})
        EXPECT_EQ(session(input), none) << input;
}

TEST(Pagefifo, EndOfInputTracesWhatWasRead) {
    // With no count at all, only the count prompt appears and no header follows.
    EXPECT_EQ(session(""), countPrompt);
    EXPECT_EQ(session("   \n"), countPrompt);
    EXPECT_EQ(session("5"), countPrompt + pagesPrompt + header);
    EXPECT_EQ(session("5 ab"), countPrompt + pagesPrompt + header + row(1, "a") + row(2, "ab"));
    // A count up to the largest 32-bit int is accepted, and only the pages that arrived are
    // traced. A count beyond it in 272 traces the given pages as well.
    EXPECT_EQ(session("2147483647 abc"),
              countPrompt + pagesPrompt + header + row(1, "a") + row(2, "ab") + row(3, "abc"));
    EXPECT_EQ(session("99999999999 abc"),
              countPrompt + pagesPrompt + header + row(1, "a") + row(2, "ab") + row(3, "abc"));
}

// The pages are stored in pieces; a trace goes on across them with the same frames.
TEST(Pagefifo, TracesAcrossTheStoragePieces) {
    const std::size_t piece = RefString::pieceSize;
    // Faults straddle the piece boundary. b is at pieceSize, the last byte of piece 0, and c at
    // pieceSize + 1, the first of piece 1. d at pieceSize + 4 replaces a, and e at 2 * pieceSize +
    // 4 replaces b.
    const std::string pages = std::string(piece - 1, 'a') + "bcab" + std::string(piece, 'd') + "e";
    const std::string rows =
        row(1, "a") + row(static_cast<int>(piece), "ab") + row(static_cast<int>(piece + 1), "abc") +
        row(static_cast<int>(piece + 4), "dbc") + row(static_cast<int>(2 * piece + 4), "dec");
    EXPECT_EQ(faultRows(pages), rows);
    EXPECT_EQ(session(std::to_string(pages.size()) + "\n" + pages),
              countPrompt + pagesPrompt + header + rows);
}

TEST(Pagefifo, ACountThatIsNotANumberIsAnsweredWithoutWaiting) {
    // Nothing after the first byte that cannot continue the count is needed, or taken.
    console::TextInput in({{"x", 0}, {"", EAGAIN}});
    console::TextOutput out;
    console::TextOutput errors;
    console::Console con(in, out, console::Destination::pipe);
    runPagefifo(con);
    EXPECT_EQ(console::finish(con, "pagefifo", errors), 0);
    EXPECT_EQ(out.text, countPrompt + pagesPrompt + header);
    EXPECT_EQ(in.waits, 0);
}

TEST(Pagefifo, LeavesPagesBeyondTheCountUnread) {
    // A count of 1 reads a single page, so b is never traced.
    EXPECT_EQ(session("1 ab"), countPrompt + pagesPrompt + header + row(1, "a"));
}

}  // namespace
}  // namespace pagefifo
