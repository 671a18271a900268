/*
 * Tests Trace through readInPieces, which feeds a text at a chosen piece size and returns finish's
 * answer, so each expectation also shows that where the pieces break changes nothing. The cases
 * cover telling lackey from words, refusing files that are not traces, the frame counts charted,
 * and faults for each policy compared with pagemodel::totalsOf run directly. The last test covers
 * settings refused before a Trace is built.
 */
#include "trace.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "replacement.hpp"

namespace {

// A trace named "trace" read in pieces of `piece` bytes.
std::string readInPieces(const std::string& text, std::size_t piece, const char* format = "") {
    // With a page size of 4096, lackey addresses lose their low 12 bits, so 04016c00 becomes page
    // 0x4016.
    explorer::Trace trace(format, "4096", "all");
    for (std::size_t at = 0; at < text.size(); at += piece) trace.feed(text.substr(at, piece));
    return trace.finish("trace");
}

// A lackey trace as valgrind writes it: its own lines, the program's output, access lines.
const std::string lackey =
    "==123== Lackey, an example Valgrind tool\n"
    "I  04016c00,3\n"
    " L 1ffefff8f8,8\n"
    "hello from the program\n"
    " S 04017ffe,4\n"
    " M 1ffefff8f8,8\n"
    "I  04016c03,5\n";

TEST(Trace, LackeyOrWordsIsToldByTheLines) {
    // The store crosses a page's end: both pages, both written; the modify writes too.
    const std::string read =
        R"({"format":"lackey","references":6,"distinct":4,"said":"trace: 6 references (a )"
        R"(valgrind lackey trace, pages of 4096 bytes), 4 distinct pages. 1 line skipped: 1 )"
        R"(line of other text (neither accesses nor valgrind's).",)"
        R"("first":"0x4016,0x1ffefff,0x4017*,0x4018*,0x1ffefff*,0x4016","frames":[1,2,3,4]})";
    // Pieces of 1 and 7 bytes split lines, and 1000 takes the trace whole. The six references are
    // the two instruction fetches, the load, the store's two pages and the modify. The program's
    // own line is the one skipped.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{1000}})
        EXPECT_EQ(readInPieces(lackey, piece), read);
    // Commas and newlines separate words as spaces do, giving five references, and a trailing '*'
    // marks a write.
    EXPECT_EQ(readInPieces("1 2* 3\n1,4", 2),
              R"({"format":"words","references":5,"distinct":4,"said":"trace: 5 references )"
              R"((words), 4 distinct pages.","first":"1,2*,3,1,4","frames":[1,2,3,4]})");
    // Told to read words, a lackey trace is words.
    EXPECT_EQ(readInPieces("I  04016c00,3\n", 100, "words"),
              R"({"format":"words","references":3,"distinct":3,"said":"trace: 3 references )"
              R"((words), 3 distinct pages.","first":"I,04016c00,3","frames":[1,2,3]})");
    // A lackey line beyond the first 64 KiB is not looked for: the head decides.
    const std::string late = std::string(explorer::traceHeadBytes, 'x') + "\nI  0400,1\n";
    // The 65536 'x' bytes fill the head with no newline in it, so the format is decided as words
    // before the access line arrives.
    EXPECT_NE(readInPieces(late, 4096).find(R"("format":"words")"), std::string::npos);
}

// A file that is no trace is refused with what it looks like, never charted.
TEST(Trace, WhatIsNoTraceIsSaidSo) {
    struct Case {
        std::string text;
        const char* format;
        std::string error;
    };
    const Case cases[] = {
        {std::string("\x7f"
                     "ELF\2\1\1\0\0\0 words after",
                     16),
         "", "trace: binary (a NUL byte at byte 7), not a trace."},
        {std::string("1 2 3\n", 6) + std::string(70000, 'x') + std::string(1, '\0'), "words",
         "trace: binary (a NUL byte at byte 70,006), not a trace."},
        {"==5== Lackey, an example Valgrind tool\n==5== Command: /bin/true\n", "",
         "trace: a valgrind log without memory accesses: run lackey with --trace-mem=yes."},
        {"hello\n", "lackey",
         R"(trace: not a lackey trace: no line is a memory access such as \" L 1ffefff8,8\".)"},
        {"", "", "trace: no page reference."},
        {" \n\t\n", "words", "trace: no page reference."},
        {"I  0400,1\n", "", ""},
    };
    for (const Case& c : cases) {
        // Pieces of 3 split every line, and 100000 takes each text whole.
        for (const std::size_t piece : {std::size_t{3}, std::size_t{100000}}) {
            const std::string read = readInPieces(c.text, piece, c.format);
            // An empty error means the text must be read without one.
            if (c.error.empty()) {
                EXPECT_EQ(read.find("error"), std::string::npos) << read;
                continue;
            }
            EXPECT_EQ(read, R"({"error":")" + c.error + R"("})") << c.text;
        }
    }
    // A lone instruction fetch, with only data accesses asked for, leaves no reference.
    explorer::Trace dataOnly("lackey", "4096", "data");
    dataOnly.feed("I  0400,1\n");
    EXPECT_EQ(dataOnly.finish("t"), R"({"error":"t: no access of the kind asked for."})");
}

TEST(Trace, FrameCountsAreEveryOneAndThenFurtherApart) {
    EXPECT_EQ(explorer::traceFrames(0), std::vector<std::size_t>{});
    EXPECT_EQ(explorer::traceFrames(3), (std::vector<std::size_t>{1, 2, 3}));
    const std::vector<std::size_t> many = explorer::traceFrames(1000);
    // The first 32 entries are 1 to 32, and the next is ceil(32 × 1.15) = 37.
    EXPECT_EQ(many[31], 32U);
    EXPECT_EQ(many[32], 37U);
    EXPECT_EQ(many.back(), 1000U);
    EXPECT_LT(many.size(), 60U);
    // A million distinct pages chart no further than mostTraceFrames.
    EXPECT_EQ(explorer::traceFrames(1000000).back(), explorer::mostTraceFrames);
}

// The faults charted are those of a run with each frame count, for every policy.
TEST(Trace, FaultsAreThoseOfARunAtEachFrameCount) {
    std::string text;
    // Page values stay below 61 + 48 = 109, spread so that several frame counts are charted and
    // indexes 0, 9 and the last exist.
    for (int i = 0; i < 3000; ++i)
        text += std::to_string((i * 7919) % 61 + (i % 13) * (i % 5)) + " ";
    explorer::Trace trace("words", "4096", "all");
    trace.feed(text);
    trace.finish("trace");
    pagemodel::References references;
    basics::WordCutter cutter;
    cutter.feed(text, [&](std::string_view word) { references.add(word); });
    pagemodel::Settings settings;
    settings.seed = 5;
    // The same words are read directly and run through totalsOf at each count; seed 5 matches the
    // "seed=5" given to faults.
    const pagemodel::Problem problem{references.pages, references.names.size(), settings};
    const std::vector<std::size_t> frames = explorer::traceFrames(references.names.size());
    for (const char* policy : {"lru", "opt"}) {
        std::string expected = R"({"faults":[)";
        for (const std::size_t k : frames) {
            // Frame counts start at 1, so every later count is preceded by a comma.
            if (k > 1) expected += ",";
            expected += std::to_string(
                pagemodel::totalsOf(pagemodel::policyList(policy).chosen[0], k, problem).faults);
        }
        // Stack policies answer for all counts at once, whatever the index.
        EXPECT_EQ(trace.faults(policy, 0, "seed=5"), expected + "]}") << policy;
    }
    for (const char* policy : {"fifo", "clock", "random", "nru", "wsclock"}) {
        for (const std::size_t index : {std::size_t{0}, std::size_t{9}, frames.size() - 1}) {
            const auto faults =
                pagemodel::totalsOf(pagemodel::policyList(policy).chosen[0], frames[index], problem)
                    .faults;
            EXPECT_EQ(trace.faults(policy, index, "seed=5"),
                      R"({"faults":[)" + std::to_string(faults) + "]}")
                << policy << " " << frames[index];
        }
    }
    // frames.size() is one past the last index.
    EXPECT_EQ(trace.faults("fifo", frames.size(), "seed=5"),
              R"({"error":"Frame count: none of that number."})");
    // An unknown name is answered with every policy name, joined by commas and a final "or".
    EXPECT_EQ(trace.faults("best", 0, "seed=5"),
              R"({"error":"Policies: fifo, lru, opt, clock, random, nru, eclock, nfu, aging, )"
              R"(lfu, mfu, mru, ws or wsclock."})");
}

TEST(Trace, SettingsThatCannotBeRead) {
    EXPECT_EQ(explorer::Trace::settingsError("csv", "4096", "all"),
              R"({"error":"Format: words or lackey."})");
    // 4095 is not a power of two; 1, the smallest page size, is accepted below with an empty
    // format.
    EXPECT_EQ(explorer::Trace::settingsError("", "4095", "all"),
              R"({"error":"Page size: a power of two from 1 to 1073741824."})");
    EXPECT_EQ(explorer::Trace::settingsError("lackey", "4096", "some"),
              R"({"error":"Accesses: all, data or instructions."})");
    EXPECT_EQ(explorer::Trace::settingsError("", "1", "data"), std::nullopt);
}

}  // namespace
