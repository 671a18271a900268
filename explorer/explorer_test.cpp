#include "explorer.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "text_assertions.hpp"

namespace {

// Every number that follows `"name":` in `json`, in order: the figures of each policy.
std::vector<long> numbersOf(const std::string& json, const std::string& name) {
    std::vector<long> numbers;
    const std::regex number("\"" + name + "\":(\\d+)");
    for (auto it = std::sregex_iterator(json.begin(), json.end(), number);
         it != std::sregex_iterator(); ++it)
        numbers.push_back(std::stol((*it)[1]));
    return numbers;
}

constexpr const char* belady = "1,2,3,4,1,2,5,1,2,3,4,5";
constexpr const char* textbook = "7 0 1 2 0 3 0 4 2 3 0 3 2 1 2 0 1 7 0 1";

// The string that follows `"name":` in `json`, the first.
std::string stringOf(const std::string& json, const std::string& name) {
    std::smatch found;
    const std::regex string("\"" + name + "\":\"((?:[^\"\\\\]|\\\\.)*)\"");
    return std::regex_search(json, found, string) ? found[1].str() : "(none)";
}

// The array that follows `"name":` in `json`, as written.
std::string arrayOf(const std::string& json, const std::string& name) {
    const std::size_t at = json.find("\"" + name + "\":[");
    if (at == std::string::npos) return "(none)";
    int depth = 0;
    for (std::size_t end = json.find('[', at); end < json.size(); ++end) {
        depth += json[end] == '[' ? 1 : json[end] == ']' ? -1 : 0;
        if (depth == 0) return json.substr(json.find('[', at), end + 1 - json.find('[', at));
    }
    return "(cut)";
}

TEST(Explore, OneReplayWhole) {
    // Two frames: 1 and 2 fill them, 1 hits, 3 replaces 1, 2 hits.
    EXPECT_EQ(explorer::explore("1 2,1 3 2", "fifo", "frames=2"),
              R"({"pages":["1","2","3"],"references":[0,1,0,2,1],"frames":2,)"
              R"("policies":[{"name":"fifo","title":"FIFO","faults":3,"hits":2,)"
              R"("totals":"FIFO: 3 faults, 2 hits, hit ratio 40.00%",)"
              R"("hit":[0,0,1,0,1],"slot":[0,1,0,0,1],"victim":[-1,-1,-1,0,-1],)"
              R"("slots":[0,-1,0,1,0,1,2,1,2,1]}],)"
              R"("chart":{"frames":[1,2,3,4,5,6,7],"faults":[[5,3,3,3,3,3,3]],"anomalies":[]}})");
}

TEST(Explore, TextbookFigures) {
    struct Case {
        const char* references;
        const char* settings;
        const char* policies;
        std::vector<long> faults;
    };
    const std::vector<Case> cases = {
        {belady, "frames=3", "fifo", {9}},
        {belady, "frames=4", "fifo", {10}},
        {textbook, "frames=3", "fifo,lru,opt", {15, 12, 9}},
        {belady, "", "lru,opt,clock", {10, 7, 9}},
        {belady, "frames=4", "lru,opt,clock", {8, 6, 10}},
    };
    for (const Case& c : cases) {
        const std::string json = explorer::explore(c.references, c.policies, c.settings);
        EXPECT_EQ(numbersOf(json, "faults"), c.faults) << c.references << " " << c.settings;
    }
    // The chart shows Belady's anomaly: FIFO faults 9 times with 3 frames and 10 with 4.
    EXPECT_TRUE(
        console::holds(explorer::explore(belady, "fifo", "frames=3"),
                       R"("faults":[[12,12,9,10,5,5,5]],"anomalies":[{"policy":0,"frames":4,)"
                       R"("text":"FIFO faults more with 4 frames (10) than with 3 (9): )"
                       R"(Belady's anomaly"}]})"));
}

// Why each policy did what it did at a step, in the model's words: what explains a victim is
// when FIFO loaded it, when LRU last used it, when OPT uses it next, where Clock's hand started.
TEST(ExplorerWhy, EachPolicySaysWhy) {
    struct Case {
        const char* references;
        const char* policy;
        const char* step;
        const char* why;
    };
    const Case cases[] = {
        {"1 2 3 1 4 2", "fifo", "4",
         "\u20684\u2069 is in no frame, and every frame is taken: FIFO replaces \u20681\u2069 in "
         "frame 1, because \u20681\u2069 has been in memory longest (loaded at step 1)."},
        {"1 2 3 1 4 2", "lru", "5",
         "\u20682\u2069 is in no frame, and every frame is taken: LRU replaces \u20683\u2069 in "
         "frame 3, because \u20683\u2069 was used least recently (last at step 3)."},
        {"1 2 3 4 3 1", "opt", "3",
         "\u20684\u2069 is in no frame, and every frame is taken: OPT replaces \u20682\u2069 in "
         "frame 2, because \u20682\u2069 is not used again."},
        {"1 2 3 4 2 1 3", "opt", "3",
         "\u20684\u2069 is in no frame, and every frame is taken: OPT replaces \u20683\u2069 in "
         "frame 3, because \u20683\u2069 is used again farthest ahead (at step 7)."},
        {"1 2 3 1", "lru", "3", "\u20681\u2069 is in frame 1, so it is a hit."},
        {"1 2 3 1", "lru", "2",
         "\u20683\u2069 is in no frame, and frame 3 is free, so it comes in there."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(explorer::explorerWhy(c.references, c.policy, "frames=3", c.step),
                  std::string(R"({"why":")") + c.why + "\"}")
            << c.policy << " " << c.references;
    // Two frames: 3 finds both use bits set, clears them, wraps and replaces 1.
    EXPECT_EQ(
        stringOf(explorer::explorerWhy("1 2 3 2 4", "clock", "frames=2", "2"), "why"),
        "\u20683\u2069 is in no frame, and every frame is taken: Clock replaces \u20681\u2069 "
        "in frame 1, because the hand, starting at frame 1, clears each use bit that is set "
        "as it passes and stops at \u20681\u2069, whose bit is clear.");
    EXPECT_EQ(explorer::explorerWhy("1 2", "lru", "frames=3", "2"),
              R"({"error":"Step: a whole number from 0 to 1."})");
    EXPECT_EQ(explorer::explorerWhy("1 2", "lru,fifo", "frames=3", "0"),
              R"({"error":"Policies: choose one."})");
}

// Clock: the hand and the use bits after each step.
TEST(Explore, ClocksHandAndUseBits) {
    // Two frames: 1 and 2 fill them (bits 1 1, hand at frame 1); 3 clears both bits, wraps and
    // replaces 1 (bits 1 0, hand at frame 2); 2 hits (bits 1 1); 4 clears frame 2's bit and
    // frame 1's, and replaces 2 (bits 0 1, hand at frame 1).
    const std::string json = explorer::explore("1 2 3 2 4", "clock", "frames=2");
    EXPECT_EQ(arrayOf(json, "victim"), "[-1,-1,0,-1,1]");
    EXPECT_EQ(arrayOf(json, "hand"), "[0,0,1,1,0]");
    EXPECT_EQ(arrayOf(json, "referenced"), "[1,0,1,1,1,0,1,1,0,1]");
    EXPECT_TRUE(console::lacks(explorer::explore("1 2", "fifo", "frames=2"), "\"hand\""));
}

// Writes: which references are, the dirty pages after each step, the pages written back, the
// write-backs by frame count, and the words.
TEST(Explore, WritesAndWriteBacks) {
    // Two frames: 1* dirty, 2, 3 replaces 1 (dirty: written back), 1 replaces 2 (clean).
    const std::string json = explorer::explore("1* 2 3 1", "fifo", "frames=2");
    EXPECT_EQ(arrayOf(json, "writes"), "[1,0,0,0]");
    EXPECT_EQ(arrayOf(json, "dirty"), "[1,0,1,0,0,0,0,0]");
    EXPECT_EQ(arrayOf(json, "writtenBack"), "[[],[],[0],[]]");
    EXPECT_EQ(arrayOf(json, "writeBacks"), "[[1,1,0,0,0,0,0]]");
    EXPECT_EQ(stringOf(json, "totals"),
              "FIFO: 4 faults, 0 hits, hit ratio 0.00%, 1 written back, 0 dirty at the end");
    EXPECT_EQ(stringOf(explorer::explorerWhy("1* 2 3 1", "fifo", "frames=2", "2"), "why"),
              "\u20683\u2069 is in no frame, and every frame is taken: FIFO replaces \u20681\u2069 "
              "in frame 1, because \u20681\u2069 has been in memory longest (loaded at step 1). "
              "\u20681\u2069 is dirty: it is written back first.");
    EXPECT_EQ(stringOf(explorer::explorerStep("1* 2 3 1", "fifo,lru", "frames=2", "3"), "said"),
              "Step 3 of 4, page \u20683\u2069. FIFO: fault, \u20681\u2069 replaced in frame 1, "
              "\u20681\u2069 written back. LRU: fault, \u20681\u2069 replaced in frame 1, "
              "\u20681\u2069 written back.");
    EXPECT_TRUE(console::lacks(explorer::explore("1 2", "fifo", ""), "writ"));
}

// What is said at a step: the narration, and each policy's totals so far.
TEST(ExplorerStep, TheNarrationAndTheTotalsSoFar) {
    const std::string start = explorer::explorerStep(belady, "fifo,lru", "frames=3", "0");
    EXPECT_EQ(stringOf(start, "said"), "Start: none of the 12 references replayed yet.");
    const std::string third = explorer::explorerStep("1 2 1 3", "fifo,lru", "frames=2", "3");
    EXPECT_EQ(stringOf(third, "said"), "Step 3 of 4, page \u20681\u2069. FIFO: hit. LRU: hit.");
    EXPECT_EQ(arrayOf(third, "alone"),
              R"(["FIFO, after step 3: 2 faults, 1 hit","LRU, after step 3: 2 faults, 1 hit"])");
    EXPECT_EQ(arrayOf(third, "withTotals"),
              R"(["FIFO: 3 faults, 1 hit, hit ratio 25.00%; after step 3: 2 faults, 1 hit",)"
              R"("LRU: 3 faults, 1 hit, hit ratio 25.00%; after step 3: 2 faults, 1 hit"])");
    EXPECT_EQ(stringOf(explorer::explorerStep("1 2 3", "fifo", "frames=2", "2"), "said"),
              "Step 2 of 3, page \u20682\u2069. FIFO: fault into free frame 2.");
    EXPECT_EQ(explorer::explorerStep("1 2 3", "fifo", "frames=2", "4"),
              R"({"error":"Step: a whole number from 0 to 3."})");
}

// The explorer cuts pages as pagesim does: a no-break space joins, it does not separate.
TEST(Explore, OnlyAsciiSpacesSeparate) {
    EXPECT_EQ(explorer::explore("a\xc2\xa0"
                                "b c",
                                "fifo", "frames=1")
                  .substr(0, 21),
              "{\"pages\":[\"a\xc2\xa0"
              "b\",\"c\"]");
}

TEST(Explore, NamesAreJsonStrings) {
    EXPECT_EQ(explorer::explore("a\"b\\ \x01", "fifo", "frames=1").substr(0, 29),
              R"({"pages":["a\"b\\","\u0001"],)");
}

TEST(Explore, WhatIsWrongIsSaid) {
    struct Case {
        std::string references;
        const char* policies;
        const char* settings;
        const char* error;
    };
    const std::string tooMany(2 * (explorer::maxReferences + 1), 'x');
    std::string spaced;
    for (std::size_t i = 0; i < explorer::maxReferences + 1; ++i) spaced += "7 ";
    const std::vector<Case> cases = {
        {"1", "fifo", "frames=0", "Frames: a whole number from 1 to 32."},
        {"1", "fifo", "frames=33", "Frames: a whole number from 1 to 32."},
        {"1", "fifo", "frames=3x", "Frames: a whole number from 1 to 32."},
        {"1", "fifo", "frames=", "Frames: a whole number from 1 to 32."},
        {"1", "fifo,best", "frames=3",
         "Policies: fifo, lru, opt, clock, random, nru, eclock, nfu, aging, lfu, mfu, mru, ws or "
         "wsclock."},
        {"1", "", "frames=3", "Policies: choose at least one."},
        {"1", "fifo", "seed=-1", "Seed: a whole number from 0 to 18446744073709551615."},
        {"1", "fifo", "seed=18446744073709551616",
         "Seed: a whole number from 0 to 18446744073709551615."},
        {"1", "nru", "tick=0", "Tick: a whole number from 1 to 1000000."},
        {"1", "aging", "bits=33", "Aging bits: a whole number from 1 to 32."},
        {"1", "ws", "tau=2147483648", "Tau: a whole number from 1 to 2147483647."},
        {"1", "fifo", "frames=3&colour=red", "Settings: 'colour' is none of them."},
        {spaced, "fifo", "frames=3",
         "References: the explorer draws up to 2000 of them; pagesim takes any number."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(explorer::explore(c.references, c.policies, c.settings),
                  std::string(R"({"error":")") + c.error + "\"}")
            << c.settings << " " << c.policies;
    }
    // As many as it draws, and one long word is one reference.
    spaced.resize(spaced.size() - 2);
    EXPECT_EQ(numbersOf(explorer::explore(spaced, "fifo", "frames=3"), "faults"),
              std::vector<long>{1});
    EXPECT_EQ(numbersOf(explorer::explore(tooMany, "fifo", "frames=3"), "faults"),
              std::vector<long>{1});
}

TEST(Explore, NoReferencesIsAnEmptyReplay) {
    const std::string json = explorer::explore(" ,, ", "lru", "frames=3");
    EXPECT_EQ(stringOf(json, "totals"), "LRU: 0 faults, 0 hits, hit ratio -");
}

// The same problem as pagesim draws from the same seed (pagesim -r 12 -m 10 -s 7).
TEST(Generate, DrawsAsPagesimDraws) {
    EXPECT_EQ(explorer::generate("12", "10", "7"), R"({"references":"7,4,6,3,4,5,8,2,5,5,3,6"})");
    EXPECT_EQ(explorer::generate("0", "10", "7"),
              R"({"error":"Count: a whole number from 1 to 2000."})");
    EXPECT_EQ(explorer::generate("3", "0", "7"),
              R"({"error":"Pages: a whole number from 1 to 1000."})");
    EXPECT_EQ(explorer::generate("3", "10", "x"),
              R"({"error":"Seed: a whole number from 0 to 18446744073709551615."})");
}

TEST(PagefifoReferences, AsPagefifoReadsThem) {
    struct Case {
        const char* input;
        const char* references;
    };
    const std::vector<Case> cases = {
        {"7\na b c a d b e\n", "a,b,c,a,d,b,e"},
        {"3 xyzw", "x,y,z"},  // pages are single bytes, and only the count are read
        {"5\nx y", "x,y"},    // the input ended first
        {"", ""},             // no count
        {"0 a", ""},          // none announced
        {"x", ""},            // no number: nothing announced
        {"3 a,b", ""},        // a comma is a page to pagefifo, a separator here
        {"2 \xc3\xa9", ""},   // two bytes of one letter
    };
    for (const Case& c : cases) {
        EXPECT_EQ(explorer::pagefifoReferences(c.input),
                  std::string(R"({"references":")") + c.references + "\"}")
            << c.input;
    }
}

// Each policy with the settings it reads and what decides its victims, from the model's table.
TEST(Policies, AsTheModelNamesThem) {
    const std::string list = explorer::policyList();
    EXPECT_TRUE(console::holds(
        list, R"([{"name":"fifo","title":"FIFO","uses":[],"shows":[],"stack":false},)"
              R"({"name":"lru","title":"LRU","uses":[],"shows":[],"stack":true},)"));
    EXPECT_TRUE(console::holds(list, R"({"name":"random","title":"Random","uses":["seed"],)"));
    EXPECT_TRUE(
        console::holds(list, R"({"name":"wsclock","title":"WSClock","uses":["tick","tau"],)"
                             R"("shows":["referenced","modified","hand","age"],"stack":false}])"));
}

}  // namespace
