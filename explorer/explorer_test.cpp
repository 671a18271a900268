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

TEST(Explore, OneReplayWhole) {
    // Two frames: 1 and 2 fill them, 1 hits, 3 replaces 1 (loaded at step 1), 2 hits.
    EXPECT_EQ(explorer::explore("1 2,1 3 2", "2", "fifo", "0"),
              R"({"pages":["1","2","3"],"references":[0,1,0,2,1],"frames":2,)"
              R"("policies":[{"name":"fifo","title":"FIFO","faults":3,"hits":2,)"
              R"("totals":"FIFO: 3 faults, 2 hits, hit ratio 40.00%",)"
              R"("hit":[0,0,1,0,1],"slot":[0,1,0,0,1],"victim":[-1,-1,-1,0,-1],"why":[0,0,0,1,0],)"
              R"("slots":[0,-1,0,1,0,1,2,1,2,1]}],)"
              R"("chart":{"frames":[1,2,3,4,5,6,7],"faults":[[5,3,3,3,3,3,3]],"anomalies":[]}})");
}

TEST(Explore, TextbookFigures) {
    struct Case {
        const char* references;
        const char* frames;
        const char* policies;
        std::vector<long> faults;
    };
    const std::vector<Case> cases = {
        {belady, "3", "fifo", {9}},
        {belady, "4", "fifo", {10}},
        {textbook, "3", "fifo,lru,opt", {15, 12, 9}},
        {belady, "3", "lru,opt,clock", {10, 7, 9}},
        {belady, "4", "lru,opt,clock", {8, 6, 10}},
    };
    for (const Case& c : cases) {
        const std::string json = explorer::explore(c.references, c.frames, c.policies, "0");
        EXPECT_EQ(numbersOf(json, "faults"), c.faults) << c.references << " " << c.frames;
    }
    // The chart shows Belady's anomaly: FIFO faults 9 times with 3 frames and 10 with 4.
    EXPECT_TRUE(
        console::holds(explorer::explore(belady, "3", "fifo", "0"),
                       R"("faults":[[12,12,9,10,5,5,5]],"anomalies":[{"policy":0,"frames":4,)"
                       R"("text":"FIFO faults more with 4 frames (10) than with 3 (9): )"
                       R"(Belady's anomaly"}]})"));
}

// What explains each victim: when FIFO loaded it, when LRU last used it, when OPT uses it next.
TEST(Explore, WhyEachVictimGoes) {
    const std::string references = "1 2 3 1 4 2";
    const auto whyOf = [&](const char* policy) {
        const std::string json = explorer::explore(references, "3", policy, "0");
        const std::size_t at = json.find("\"why\":");
        return json.substr(at, json.find(']', at) - at + 1);
    };
    EXPECT_EQ(whyOf("fifo"), R"("why":[0,0,0,0,1,0])");  // 4 replaces 1, loaded at step 1
    EXPECT_EQ(whyOf("lru"),
              R"("why":[0,0,0,0,2,3])");  // 4 replaces 2 (step 2); 2 replaces 3 (step 3)
    EXPECT_EQ(whyOf("opt"), R"("why":[0,0,0,0,0,0])");  // 4 replaces 3, never used again
    // 4 replaces 2, never used again, rather than 3 or 1, used at steps 5 and 6.
    const std::string opt = explorer::explore("1 2 3 4 3 1", "3", "opt", "0");
    EXPECT_TRUE(console::holds(opt, R"("victim":[-1,-1,-1,1,-1,-1],"why":[0,0,0,0,0,0])"));
    // 4 replaces 3, next used at step 7; then 3 replaces 1, never used again.
    const std::string soon = explorer::explore("1 2 3 4 2 1 3", "3", "opt", "0");
    EXPECT_TRUE(console::holds(soon, R"("victim":[-1,-1,-1,2,-1,-1,0],"why":[0,0,0,7,0,0,0])"));
}

// Clock: the hand and the use bits after each step, and where the hand started at a replacement.
TEST(Explore, ClocksHandAndUseBits) {
    // Two frames: 1 and 2 fill them (bits 1 1, hand at frame 1); 3 clears both bits, wraps and
    // replaces 1 (bits 1 0, hand at frame 2); 2 hits (bits 1 1); 4 clears frame 2's bit and
    // frame 1's, and replaces 2 (bits 0 1, hand at frame 1).
    const std::string json = explorer::explore("1 2 3 2 4", "2", "clock", "0");
    EXPECT_TRUE(console::holds(json, R"("victim":[-1,-1,0,-1,1],"why":[0,0,1,0,2],)")) << json;
    EXPECT_TRUE(console::holds(json, R"("hand":[0,0,1,1,0],"bits":[1,0,1,1,1,0,1,1,0,1]})"))
        << json;
    EXPECT_TRUE(console::lacks(explorer::explore("1 2", "2", "fifo", "0"), "\"hand\""));
}

// The explorer cuts pages as pagesim does: a no-break space joins, it does not separate.
TEST(Explore, OnlyAsciiSpacesSeparate) {
    EXPECT_EQ(explorer::explore("a\xc2\xa0"
                                "b c",
                                "1", "fifo", "0")
                  .substr(0, 21),
              "{\"pages\":[\"a\xc2\xa0"
              "b\",\"c\"]");
}

TEST(Explore, NamesAreJsonStrings) {
    EXPECT_EQ(explorer::explore("a\"b\\ \x01", "1", "fifo", "0").substr(0, 29),
              R"({"pages":["a\"b\\","\u0001"],)");
}

TEST(Explore, WhatIsWrongIsSaid) {
    struct Case {
        std::string references;
        const char* frames;
        const char* policies;
        const char* seed;
        const char* error;
    };
    const std::string tooMany(2 * (explorer::maxReferences + 1), 'x');
    std::string spaced;
    for (std::size_t i = 0; i < explorer::maxReferences + 1; ++i) spaced += "7 ";
    const std::vector<Case> cases = {
        {"1", "0", "fifo", "0", "Frames: a whole number from 1 to 32."},
        {"1", "33", "fifo", "0", "Frames: a whole number from 1 to 32."},
        {"1", "3x", "fifo", "0", "Frames: a whole number from 1 to 32."},
        {"1", "", "fifo", "0", "Frames: a whole number from 1 to 32."},
        {"1", "3", "fifo,best", "0", "Policies: fifo, lru, opt, clock or random."},
        {"1", "3", "", "0", "Policies: choose at least one."},
        {"1", "3", "fifo,", "0", "Policies: fifo, lru, opt, clock or random."},
        {"1", "3", "fifo", "-1", "Seed: a whole number from 0 to 18446744073709551615."},
        {"1", "3", "fifo", "18446744073709551616",
         "Seed: a whole number from 0 to 18446744073709551615."},
        {spaced, "3", "fifo", "0",
         "References: the explorer draws up to 2000 of them; pagesim takes any number."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(explorer::explore(c.references, c.frames, c.policies, c.seed),
                  std::string(R"({"error":")") + c.error + "\"}")
            << c.frames << " " << c.policies << " " << c.seed;
    }
    // As many as it draws, and one long word is one reference.
    spaced.resize(spaced.size() - 2);
    EXPECT_EQ(numbersOf(explorer::explore(spaced, "3", "fifo", "0"), "faults"),
              std::vector<long>{1});
    EXPECT_EQ(numbersOf(explorer::explore(tooMany, "3", "fifo", "0"), "faults"),
              std::vector<long>{1});
}

TEST(Explore, NoReferencesIsAnEmptyReplay) {
    const std::string json = explorer::explore(" ,, ", "3", "lru", "0");
    EXPECT_TRUE(console::holds(
        json, R"("faults":0,"hits":0,"totals":"LRU: 0 faults, 0 hits, hit ratio -")"))
        << json;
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

TEST(Policies, AsTheModelNamesThem) {
    EXPECT_EQ(explorer::policyList(),
              R"([{"name":"fifo","title":"FIFO"},{"name":"lru","title":"LRU"},)"
              R"({"name":"opt","title":"OPT"},{"name":"clock","title":"Clock"},)"
              R"({"name":"random","title":"Random"}])");
}

}  // namespace
