#include "allocation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "allocation_problem.hpp"
#include "blockalloc_session.hpp"
#include "blocksim.hpp"
#include "dialogue.hpp"
#include "text_assertions.hpp"
#include "text_streams.hpp"

namespace {

// Every string that follows `"name":` in `json`, in order.
std::vector<std::string> stringsOf(const std::string& json, const std::string& name) {
    std::vector<std::string> found;
    const std::regex string("\"" + name + "\":\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(json.begin(), json.end(), string);
         it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1]);
    return found;
}

// The strings of the array that follows `"name":` in `json`.
std::vector<std::string> arrayOf(const std::string& json, const std::string& name) {
    const std::size_t from = json.find("\"" + name + "\":[");
    if (from == std::string::npos) return {};
    const std::string rest = json.substr(from, json.find(']', from) - from);
    std::vector<std::string> found;
    const std::regex string("\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(rest.begin(), rest.end(), string);
         it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1]);
    found.erase(found.begin());  // the name
    return found;
}

// Each map of an answer of allocationMaps as one character per block, '.' for free.
std::vector<std::string> mapsOf(const std::string& json) {
    std::vector<std::string> maps;
    const std::regex map(R"re(\[(\["[^"]*",\d+,\d+\],?)+\])re");
    const std::regex stretch(R"re(\["(.)",(\d+),(\d+)\])re");
    for (auto it = std::sregex_iterator(json.begin(), json.end(), map);
         it != std::sregex_iterator(); ++it) {
        const std::string text = it->str();
        std::string blocks;
        for (auto part = std::sregex_iterator(text.begin(), text.end(), stretch);
             part != std::sregex_iterator(); ++part)
            blocks.append(std::stoul((*part)[3]), (*part)[1].str()[0]);
        maps.push_back(blocks);
    }
    return maps;
}

// Three holes after the frees: 0-2 (3 blocks), 5-8 (4) and 13-15 (3); next fit looks from 13.
constexpr const char* threeHoles = "A+3,B+2,C+4,D+1,E+3,A-,C-";

// Each policy's choice for an add of 2 into the three holes, and why, as the page tells it.
TEST(Allocate, EachPolicySaysWhyItTookItsHole) {
    struct Case {
        const char* policy;
        const char* blocks;
        const char* why;
    };
    const Case cases[] = {
        {"lowest", "0-1",
         "Lowest takes the 2 lowest-numbered free blocks, contiguous or not: 0-1."},
        {"first", "0-1",
         "First fit takes the lowest hole with room for 2: the hole of 3 at block 0."},
        {"next", "13-14",
         "Next fit looks from block 13 on, then from block 0: it takes the 2 blocks from block "
         "13."},
        {"best", "0-1",
         "Best fit takes the smallest hole with room for 2: the hole of 3 at block 0; the hole of "
         "4 at block 5 is larger; the hole of 3 at block 13 is as small but higher up."},
        {"worst", "5-6",
         "Worst fit takes the largest hole: the hole of 4 at block 5; the hole of 3 at block 0 and "
         "the hole of 3 at block 13 are smaller."},
    };
    for (const Case& c : cases) {
        const std::string ops = std::string(threeHoles) + ",F+2";
        EXPECT_EQ(stringsOf(explorer::allocate("16", ops, c.policy), "blocks").back(), c.blocks)
            << c.policy;
        EXPECT_EQ(stringsOf(explorer::allocationWhy("16", ops, c.policy, "7"), "why").back(), c.why)
            << c.policy;
    }
}

// Holes passed over are named in the order the policy tried them, at most three of them.
TEST(Allocate, HolesPassedOverAreNamed) {
    // Holes of 1 at blocks 0, 2, 4 and 6, then 8 free from block 8.
    const std::string ops = "A+1,B+1,C+1,D+1,E+1,F+1,G+1,H+1,A-,C-,E-,G-,I+2";
    EXPECT_EQ(stringsOf(explorer::allocationWhy("16", ops, "first", "12"), "why").back(),
              "First fit takes the lowest hole with room for 2: the hole of 8 at block 8; the "
              "hole of 1 at block 0, the hole of 1 at block 2, the hole of 1 at block 4 and 1 "
              "more are too small.");
    // Next fit looks from 15, where E ended: the hole of one block there is too small, and it
    // wraps to the hole from block 1.
    std::string wrapped = "A+4,B+2,C+10,A-,D+1,C-,E+9,F+2";
    EXPECT_EQ(stringsOf(explorer::allocate("16", wrapped, "next"), "blocks").back(), "1-2");
    EXPECT_EQ(stringsOf(explorer::allocationWhy("16", wrapped, "next", "7"), "why").back(),
              "Next fit looks from block 15 on, then from block 0: it takes the 2 blocks from "
              "block 1; the hole of 1 at block 15 is too small.");
    // Next fit looks from 5, inside the one hole: the 11 blocks from there are too few, and
    // after the wrap the whole hole has room.
    wrapped = "A+3,B+2,A-,B-,C+12";
    EXPECT_EQ(stringsOf(explorer::allocate("16", wrapped, "next"), "blocks").back(), "0-11");
    EXPECT_EQ(stringsOf(explorer::allocationWhy("16", wrapped, "next", "4"), "why").back(),
              "Next fit looks from block 5 on, then from block 0: it takes the 12 blocks from "
              "block 0; the 11 free blocks from block 5 are too small.");
}

TEST(Allocate, ARefusalSaysWhy) {
    // 10 free in the three holes, none of 5.
    const std::string json = explorer::allocate("16", std::string(threeHoles) + ",F+5", "first");
    EXPECT_EQ(stringsOf(json, "result").back(), "refused");
    EXPECT_EQ(stringsOf(json, "outcome").back(),
              "refused: needs 5 contiguous blocks, 10 free, largest hole 4");
    EXPECT_EQ(
        stringsOf(explorer::allocationWhy("16", std::string(threeHoles) + ",F+5", "first", "7"),
                  "why")
            .back(),
        "First fit refuses it: it needs 5 contiguous blocks, 10 free, largest hole 4.");
    EXPECT_NE(json.find("\"first\":-1,\"free\""), std::string::npos);
    // A free has no why; a step beyond the operations, or two policies, are not asked.
    EXPECT_EQ(explorer::allocationWhy("16", threeHoles, "first", "5"), R"({"why":""})");
    EXPECT_EQ(explorer::allocationWhy("16", threeHoles, "first", "7"),
              R"({"error":"Step: a whole number from 0 to 6."})");
    EXPECT_EQ(explorer::allocationWhy("16", threeHoles, "first,best", "1"),
              R"({"error":"Policies: choose one."})");
    EXPECT_EQ(
        stringsOf(json, "totals").back(),
        "First fit: 5 placed, 1 refused; 10 free in 3 holes, largest 4, fragmentation 60.00%");
}

// One block is one, in every sentence; next fit from block 1 also wraps to block 0.
TEST(Allocate, OneBlockIsSaidAsOne) {
    EXPECT_EQ(stringsOf(explorer::allocationWhy("16", "A+1,B+1", "next", "1"), "why").back(),
              "Next fit looks from block 1 on, then from block 0: it takes block 1.");
    EXPECT_EQ(stringsOf(explorer::allocationWhy("16", "A+1,B+1", "lowest", "1"), "why").back(),
              "Lowest takes the lowest-numbered free block: 1.");
    EXPECT_EQ(
        stringsOf(explorer::allocate("2", "A+2,B+1", "lowest,first"), "outcome"),
        (std::vector<std::string>{"placed 0-1", "refused: needs 1 block, 0 free", "placed 0-1",
                                  "refused: needs 1 contiguous block, 0 free, largest hole 0"}));
}

// An add placed gives the page its first block; a refusal and a free give none (-1).
TEST(Allocate, TheFirstBlockOfEachAdd) {
    const std::string json = explorer::allocate("8", "A+3,B+2,A-,C+4,D+1", "first");
    std::vector<std::string> firsts;
    const std::regex first("\"first\":(-?\\d+)");
    for (auto it = std::sregex_iterator(json.begin(), json.end(), first);
         it != std::sregex_iterator(); ++it)
        firsts.push_back((*it)[1]);
    EXPECT_EQ(firsts, (std::vector<std::string>{"0", "3", "-1", "-1", "0"}));
}

// Whatever the model is asked of a problem it cannot read, it answers what is wrong with it.
TEST(Allocate, EveryCallSaysWhatIsWrongWithAProblem) {
    const std::string wrong = R"({"error":"Blocks: a whole number from 1 to 1024."})";
    EXPECT_EQ(explorer::allocate("0", "A+1", "first"), wrong);
    EXPECT_EQ(explorer::allocationWhy("0", "A+1", "first", "0"), wrong);
    EXPECT_EQ(explorer::allocationMaps("0", "A+1", "first", "0", "0"), wrong);
    EXPECT_EQ(explorer::allocationStep("0", "A+1", "first", "0"), wrong);
    const std::string malformed =
        R"({"error":"Operations: 'A' (operation 1) is not one: NAME+SIZE, SIZE from 1 to )"
        R"(2147483647, or NAME-."})";
    EXPECT_EQ(explorer::allocationWhy("8", "A", "first", "0"), malformed);
    EXPECT_EQ(explorer::allocationMaps("8", "A", "first", "0", "0"), malformed);
}

TEST(Allocate, TheChartHasEveryStepFromTheEmptyStorage) {
    const std::string json = explorer::allocate("4", "A+4,A-,B+1", "first,worst");
    EXPECT_NE(json.find(R"("chart":{"fragmentation":[[0,null,0,0],[0,null,0,0]],)"
                        R"("largest":[[4,0,4,3],[4,0,4,3]]}})"),
              std::string::npos)
        << json;
}

TEST(Allocate, WhatItCannotDrawIsSaidOnce) {
    struct Case {
        const char* blocks;
        const char* operations;
        const char* policies;
        const char* error;
    };
    const std::string tooMany(explorer::maxOperations + 1, 'x');
    std::string manyOperations;
    for (std::size_t i = 0; i <= explorer::maxOperations; ++i) manyOperations += "A-,";
    const Case cases[] = {
        {"0", "A+1", "first", "Blocks: a whole number from 1 to 1024."},
        {"1025", "A+1", "first", "Blocks: a whole number from 1 to 1024."},
        {"16", "A+1", "", "Policies: choose at least one."},
        {"16", "A+1", "first,fifo", "Policies: lowest, first, next, best or worst."},
        {"16", "A+1,B+0", "first",
         "Operations: 'B+0' (operation 2) is not one: NAME+SIZE, SIZE from 1 to 2147483647, or "
         "NAME-."},
        {"16", manyOperations.c_str(), "first",
         "Operations: the explorer draws up to 2000 of them; blocksim takes any number."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(explorer::allocate(c.blocks, c.operations, c.policies),
                  std::string(R"({"error":")") + c.error + R"("})")
            << c.blocks << " " << c.policies;
}

// The storage of a window of steps, for each policy: the steps before it are replayed, not given.
TEST(AllocationMaps, TheStorageOfAWindowOfSteps) {
    EXPECT_EQ(
        mapsOf(explorer::allocationMaps("16", threeHoles, "first,worst", "5", "7")),
        (std::vector<std::string>{"AAABBCCCCDEEE...", "...BBCCCCDEEE...", "...BB....DEEE...",
                                  "AAABBCCCCDEEE...", "...BBCCCCDEEE...", "...BB....DEEE..."}));
    EXPECT_EQ(explorer::allocationMaps("4", "A+2", "first", "0", "0"),
              R"({"maps":[[[[".",0,4]]]]})");
    EXPECT_EQ(explorer::allocationMaps("4", "A+2", "first", "0", "2"),
              R"({"error":"Last step: a whole number from 0 to 1."})");
    std::string many;
    for (int i = 0; i < 200; ++i) many += "A+1,A-,";
    EXPECT_EQ(explorer::allocationMaps("4", many, "first", "10", "110"),
              R"({"error":"Last step: a whole number from 10 to 109."})");
}

// What each policy did at a step, and the figures after it, as the page says them.
TEST(AllocationStep, SaysWhatEachPolicyDidAndTheFigures) {
    const std::string ops = std::string(threeHoles) + ",F+5,A-";
    EXPECT_EQ(explorer::allocationStep("16", ops, "lowest,first", "0"),
              R"({"said":"Start: none of the 9 operations done yet.","figures":[)"
              R"("At the start: 16 free blocks in 1 hole, largest hole 16, external )"
              R"(fragmentation 0.00%, 0 file runs.","At the start: 16 free blocks in 1 hole, )"
              R"(largest hole 16, external fragmentation 0.00%, 0 file runs."]})");
    EXPECT_EQ(stringsOf(explorer::allocationStep("16", ops, "lowest,first", "8"), "said").back(),
              "Step 8 of 9, \u2068F+5\u2069. Lowest: placed 0-2 5-6. First fit: refused: needs "
              "5 contiguous blocks, 10 free, largest hole 4.");
    EXPECT_EQ(arrayOf(explorer::allocationStep("16", ops, "first", "9"), "figures").at(0),
              "After step 9: 10 free blocks in 3 holes, largest hole 4, external fragmentation "
              "60.00%, 3 file runs.");
    EXPECT_EQ(stringsOf(explorer::allocationStep("16", ops, "first", "9"), "said").back(),
              "Step 9 of 9, \u2068A-\u2069. First fit: nothing to free.");
    EXPECT_EQ(explorer::allocationStep("16", ops, "first", "10"),
              R"({"error":"Step: a whole number from 0 to 9."})");
}

// The page draws operations as blocksim --random draws them, for the same count, largest size
// and seed.
TEST(GenerateOperations, AsBlocksimDrawsThem) {
    for (const std::string seed : {"0", "12345"}) {
        const std::string drawn =
            stringsOf(explorer::generateOperations("40", "4", seed), "operations").at(0);
        const std::string csv = console::outputOf(
            blocksim::runBlocksim,
            {"--random=40", "--max-size=4", "--seed=" + seed, "--quiz", "--csv"}, "");
        std::istringstream lines(csv);
        std::string line;
        std::getline(lines, line);  // the header
        std::string asBlocksim;
        while (std::getline(lines, line)) {
            const std::size_t from = line.find(',', line.find(',') + 1) + 1;
            if (!asBlocksim.empty()) asBlocksim += ',';
            asBlocksim += line.substr(from, line.find(',', from) - from);
        }
        EXPECT_EQ(drawn, asBlocksim) << "seed " << seed;
    }
    EXPECT_EQ(explorer::generateOperations("0", "4", "0"),
              R"({"error":"Count: a whole number from 1 to 2000."})");
    EXPECT_EQ(explorer::generateOperations("5", "1025", "0"),
              R"({"error":"Largest size: a whole number from 1 to 1024."})");
}

TEST(BlockallocOperations, TheAddsAndFreesThatChangedTheMap) {
    struct Case {
        const char* input;
        const char* answer;
    };
    const Case cases[] = {
        // Add A 3, add B 2, remove the first file (A), display, end.
        {"16\n1\nA\n3\n1\nB\n2\n2\n1\n3\n4\n", R"({"blocks":16,"operations":"A+3,B+2,A-"})"},
        // Adds that did not fit, a wrong choice, and blocks placed under the hole marker.
        {"4 1 A 5 1 B 0 1 H 2 2 7 1 C 4", R"({"blocks":4,"operations":"C+4"})"},
        // No storage made.
        {"x", R"({"blocks":0,"operations":""})"},
        {"1 1 . 1", R"({"error":"This session named a file \".\", which the explorer cannot )"
                    R"(show as a name of its own."})"},
        {"1 1 , 1", R"({"error":"This session named a file \",\", which the explorer cannot )"
                    R"(show as a name of its own."})"},
        {"1 1 \xC3 1", R"({"error":"This session named a file with the byte 0xC3, which the )"
                       R"(explorer cannot show as a name of its own."})"},
        {"2000 1 A 1", R"({"error":"This session's storage has 2000 blocks; the explorer draws )"
                       R"(up to 1024."})"},
    };
    for (const Case& c : cases) EXPECT_EQ(explorer::blockallocOperations(c.input), c.answer);
}

// The explorer's map after a session's operations, under lowest, is the one blockalloc's
// Display shows at the end of it, H for free: drawn sessions of adds, removals and displays.
TEST(BlockallocOperations, TheLastMapIsWhatDisplayShows) {
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        const int blocks = 1 + static_cast<int>(random() % 24);
        std::string input = std::to_string(blocks) + "\n";
        for (int i = 0; i < 30; ++i) {
            if (random() % 3 != 0)
                input += "1\n" + std::string(1, static_cast<char>('A' + random() % 6)) + "\n" +
                         std::to_string(1 + random() % 6) + "\n";
            else
                input += "2\n" + std::to_string(1 + random() % 4) + "\n";
        }
        input += "3\n4\n";
        void (*const session)(console::Console&) = blockalloc::runBlockalloc;
        const std::string output = console::runOnText(input, session).output;
        std::string shown;
        const std::regex row(R"((?:^|\n)\d+\.\t(.)(?=\n))");
        const std::size_t display = output.rfind("1.Add file");
        const std::string lastDisplay = output.substr(0, display);
        const std::size_t from = lastDisplay.rfind("4.End\n");
        const std::string rows = lastDisplay.substr(from + 5);
        for (auto it = std::sregex_iterator(rows.begin(), rows.end(), row);
             it != std::sregex_iterator(); ++it)
            shown += (*it)[1].str() == "H" ? '.' : (*it)[1].str()[0];
        const std::string opened = explorer::blockallocOperations(input);
        const std::vector<std::string> operations = stringsOf(opened, "operations");
        ASSERT_EQ(operations.size(), 1U) << opened;
        const auto steps = operations[0].empty()
                               ? 0
                               : 1 + std::count(operations[0].begin(), operations[0].end(), ',');
        const std::vector<std::string> maps =
            mapsOf(explorer::allocationMaps(std::to_string(blocks), operations[0], "lowest",
                                            std::to_string(steps), std::to_string(steps)));
        ASSERT_EQ(maps.size(), 1U);
        EXPECT_EQ(maps[0], shown.substr(0, static_cast<std::size_t>(blocks))) << input;
    }
}

}  // namespace
