#include "storage.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "generator.hpp"
#include "operations.hpp"
#include "storage_words.hpp"

namespace blockmodel {
namespace {

// Each step of the operations (separated by blanks) as the test reads it: the result, the blocks
// and the map after it; a refusal with its reason.
std::vector<std::string> traceOf(Policy policy, Block blocks, const std::string& operations) {
    Storage storage(blocks, policy);
    FileNames names;
    std::vector<std::string> steps;
    std::istringstream words(operations);
    for (std::string word; words >> word;) {
        const std::optional<Operation> operation = operationOf(word);
        if (!operation) return {"malformed " + word};
        const FileId file = names.intern(operation->name);
        const Step step = operation->add ? storage.add(file, operation->size) : storage.free(file);
        std::string shown(wordOf(step.result));
        if (step.result == Result::refused)
            shown += " (" + reasonOfRefusal(policy, operation->size, storage.figures()) + ")";
        if (!step.blocks.empty()) shown += " " + rangesText(step.blocks);
        steps.push_back(shown + " " + storage.map(names));
    }
    return steps;
}

using Steps = std::vector<std::string>;

TEST(Storage, StepByStep) {
    struct Case {
        const char* name;
        Policy policy;
        Block blocks;
        const char* operations;
        Steps steps;
    };
    // AAABBCCC, then A and C freed: 6 blocks free, the largest hole 3.
    const char* fragmented = "A+3 B+2 C+3 A- C- D+4";
    const Case cases[] = {
        {"lowest takes the lowest free blocks, contiguous or not",
         Policy::lowest,
         8,
         fragmented,
         {"placed 0-2 AAA.....", "placed 3-4 AAABB...", "placed 5-7 AAABBCCC", "freed 0-2 ...BBCCC",
          "freed 5-7 ...BB...", "placed 0-2 5 DDDBBD.."}},
        {"first fit refuses although enough blocks are free in all",
         Policy::first,
         8,
         fragmented,
         {"placed 0-2 AAA.....", "placed 3-4 AAABB...", "placed 5-7 AAABBCCC", "freed 0-2 ...BBCCC",
          "freed 5-7 ...BB...",
          "refused (needs 4 contiguous blocks, 6 free, largest hole 3) ...BB..."}},
        {"lowest refuses only when too few blocks are free",
         Policy::lowest,
         4,
         "A+3 B+2",
         {"placed 0-2 AAA.", "refused (needs 2 blocks, 1 free) AAA."}},
        {"next fit goes on where it stopped, wraps to block 0, and looks inside the hole it is in",
         Policy::next,
         10,
         "A+4 B+4 A- C+2 D+3 E+1 F+2",
         {"placed 0-3 AAAA......", "placed 4-7 AAAABBBB..", "freed 0-3 ....BBBB..",
          "placed 8-9 ....BBBBCC", "placed 0-2 DDD.BBBBCC", "placed 3 DDDEBBBBCC",
          "refused (needs 2 contiguous blocks, 0 free, largest hole 0) DDDEBBBBCC"}},
        {"next fit starts inside a hole, not at its start",
         Policy::next,
         8,
         "A+2 B+2 A- C+1 B- D+3",
         {"placed 0-1 AA......", "placed 2-3 AABB....", "freed 0-1 ..BB....", "placed 4 ..BBC...",
          "freed 2-3 ....C...", "placed 5-7 ....CDDD"}},
        {"best fit: the smallest hole with room",
         Policy::best,
         12,
         "A+3 B+2 C+2 D+3 E+2 A- C- F+2",
         {"placed 0-2 AAA.........", "placed 3-4 AAABB.......", "placed 5-6 AAABBCC.....",
          "placed 7-9 AAABBCCDDD..", "placed 10-11 AAABBCCDDDEE", "freed 0-2 ...BBCCDDDEE",
          "freed 5-6 ...BB..DDDEE", "placed 5-6 ...BBFFDDDEE"}},
        {"worst fit: the largest hole, the lowest of equals",
         Policy::worst,
         12,
         "A+3 B+2 C+3 D+2 E+2 A- C- F+2",
         {"placed 0-2 AAA.........", "placed 3-4 AAABB.......", "placed 5-7 AAABBCCC....",
          "placed 8-9 AAABBCCCDD..", "placed 10-11 AAABBCCCDDEE", "freed 0-2 ...BBCCCDDEE",
          "freed 5-7 ...BB...DDEE", "placed 0-1 FF.BB...DDEE"}},
        {"an add under a stored name adds to the file; a run next to its own joins it",
         Policy::first,
         6,
         "A+1 B+1 A+2 A+1 A-",
         {"placed 0 A.....", "placed 1 AB....", "placed 2-3 ABAA..", "placed 4 ABAAA.",
          "freed 0 2-4 .B...."}},
        {"a name that holds no block frees nothing",
         Policy::worst,
         3,
         "A+1 B- A- A-",
         {"placed 0 A..", "absent A..", "freed 0 ...", "absent ..."}},
        {"a name is one UTF-8 character, and '+' and '-' are names too",
         Policy::best,
         5,
         "\xc3\xa9+2 ++1 -+1 \xc3\xa9- --",
         {"placed 0-1 \xc3\xa9\xc3\xa9...", "placed 2 \xc3\xa9\xc3\xa9+..",
          "placed 3 \xc3\xa9\xc3\xa9+-.", "freed 0-1 ..+-.", "freed 3 ..+.."}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(traceOf(c.policy, c.blocks, c.operations), c.steps) << c.name;
}

TEST(Storage, Operations) {
    for (const char* malformed : {"A", "A+", "A+0", "A+2147483648", "AB+1", ".+2", "A-1", "A+-1",
                                  "A+ 1", "", "\xc3\xa9", "A*1"})
        EXPECT_EQ(operationOf(malformed), std::nullopt) << malformed;
    const std::optional<Operation> largest = operationOf("\xe6\x9c\xa8+2147483647");
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->name, "\xe6\x9c\xa8");
    EXPECT_EQ(largest->size, 2147483647U);
    // A name is one character: an ASCII byte, or a UTF-8 encoded character; a byte above 127
    // that starts none is no name, as the page could not show it as one of its own.
    EXPECT_EQ(operationOf("\xff-"), std::nullopt);
    EXPECT_EQ(operationOf("\xc3+1"), std::nullopt);
    EXPECT_EQ(operationOf("\x7f-")->name, "\x7f");
    EXPECT_EQ(operationOf(std::string("\0-", 2))->name, std::string(1, '\0'));
    for (const char* name : {",", " ", "\t", "."}) EXPECT_FALSE(isName(name)) << name;
    EXPECT_EQ(textOf(*operationOf("x+07")), "x+7");
}

// Names of one to four bytes, tens of thousands of them as a workload of CJK names has: each is
// numbered in the order first seen, and found again under that number as the table grows.
TEST(FileNames, NumbersEachNameOnceAsTheTableGrows) {
    std::vector<std::string> all;
    for (char c = '!'; c <= '~'; ++c) all.emplace_back(1, c);
    const auto utf8 = [](unsigned code) {
        std::string bytes;
        if (code < 0x800) {
            bytes += static_cast<char>(0xC0 | code >> 6U);
        } else if (code < 0x10000) {
            bytes += static_cast<char>(0xE0 | code >> 12U);
            bytes += static_cast<char>(0x80 | (code >> 6U & 0x3FU));
        } else {
            bytes += static_cast<char>(0xF0 | code >> 18U);
            bytes += static_cast<char>(0x80 | (code >> 12U & 0x3FU));
            bytes += static_cast<char>(0x80 | (code >> 6U & 0x3FU));
        }
        return bytes + static_cast<char>(0x80 | (code & 0x3FU));
    };
    for (unsigned code = 0x80; code < 0x800; ++code) all.push_back(utf8(code));
    for (unsigned code = 0x4E00; code < 0x4E00 + 30000; ++code) all.push_back(utf8(code));
    for (unsigned code = 0x20000; code < 0x20000 + 5000; ++code) all.push_back(utf8(code));
    // Sequences no name is (isName() refuses them) are numbered apart all the same: an overlong
    // 'A', a lead byte without its follower, bytes of two ASCII names, a high byte alone; none
    // shares a number with the character whose bits it carries.
    for (const char* odd : {"\xC1\x81",
                            "\xC3"
                            "A",
                            "ab", "Ab", "\xE4\xB8", "\xFF", "\xE0\x81\x81"})
        all.emplace_back(odd);
    all.push_back(std::string("\0", 1));
    FileNames names;
    for (std::size_t i = 0; i < all.size(); ++i) ASSERT_EQ(names.intern(all[i]), i) << all[i];
    for (std::size_t i = all.size(); i-- > 0;) {
        ASSERT_EQ(names.intern(all[i]), i) << all[i];
        ASSERT_EQ(names.name(static_cast<FileId>(i)), all[i]);
    }
    EXPECT_EQ(names.size(), all.size());
}

TEST(Storage, FiguresAndTheirWords) {
    struct Case {
        Figures figures;
        const char* fragmentation;
    };
    const Case cases[] = {
        {{16, 7, 2, 4, 3}, "42.86%"}, {{16, 0, 0, 0, 5}, "-"},     {{16, 16, 1, 16, 0}, "0.00%"},
        {{16, 3, 3, 1, 3}, "66.67%"}, {{9, 8, 8, 1, 1}, "87.50%"},
    };
    for (const Case& c : cases) EXPECT_EQ(fragmentation(c.figures), c.fragmentation);
    EXPECT_EQ(totalsSentence(Policy::first, {6, 5, 1}, {16, 7, 2, 4, 3}),
              "First fit: 5 placed, 1 refused; 7 free in 2 holes, largest 4, fragmentation 42.86%");
    EXPECT_EQ(totalsSentence(Policy::lowest, {1, 1, 0}, {4, 0, 0, 0, 1}),
              "Lowest: 1 placed, 0 refused; 0 free in 0 holes, largest 0, fragmentation -");
    EXPECT_EQ(totalsSentence(Policy::worst, {0, 0, 0}, {4, 4, 1, 4, 0}),
              "Worst fit: 0 placed, 0 refused; 4 free in 1 hole, largest 4, fragmentation 0.00%");
}

// The placement rules written as plainly as they read, over a map of every block: what
// the model must agree with.
class PlainStorage {
public:
    explicit PlainStorage(Block blocks) : map_(blocks, -1) {}

    // The blocks taken, or none for a refusal.
    std::vector<Block> add(Policy policy, int file, Block size) {
        std::vector<Block> taken;
        const auto n = static_cast<Block>(map_.size());
        const auto freeFrom = [&](Block q) {
            for (Block b = q; b < q + size; ++b)
                if (b >= n || map_[b] != -1) return false;
            return true;
        };
        if (policy == Policy::lowest) {
            for (Block b = 0; b < n && taken.size() < size; ++b)
                if (map_[b] == -1) taken.push_back(b);
            if (taken.size() < size) taken.clear();
        } else if (policy == Policy::next) {
            std::optional<Block> q;
            for (Block t = next_; !q && t + size <= n; ++t)
                if (freeFrom(t)) q = t;
            for (Block t = 0; !q && t < next_; ++t)
                if (freeFrom(t)) q = t;
            if (q) {
                for (Block b = *q; b < *q + size; ++b) taken.push_back(b);
                next_ = *q + size == n ? 0 : *q + size;
            }
        } else {
            std::optional<std::pair<Block, Block>> chosen;  // (start, size) of the hole
            for (Block b = 0; b < n;) {
                if (map_[b] != -1) {
                    ++b;
                    continue;
                }
                Block end = b;
                while (end < n && map_[end] == -1) ++end;
                const Block hole = end - b;
                const bool better = !chosen || (policy == Policy::worst && hole > chosen->second) ||
                                    (policy == Policy::best && hole < chosen->second);
                // Worst fit looks at the largest hole whatever its size; the others at those
                // with room. Among equals the first seen, the lowest-numbered, stays.
                if ((policy == Policy::worst || hole >= size) && better)
                    chosen = std::make_pair(b, hole);
                b = end;
            }
            if (chosen && chosen->second >= size)
                for (Block b = chosen->first; b < chosen->first + size; ++b) taken.push_back(b);
        }
        for (const Block b : taken) map_[b] = file;
        return taken;
    }
    void free(int file) {
        for (int& block : map_)
            if (block == file) block = -1;
    }
    [[nodiscard]] std::string map(const FileNames& names) const {
        std::string text;
        for (const int block : map_)
            text +=
                block < 0 ? std::string(".") : std::string(names.name(static_cast<FileId>(block)));
        return text;
    }
    [[nodiscard]] Figures figures() const {
        Figures figures;
        figures.blocks = static_cast<Block>(map_.size());
        for (std::size_t b = 0; b < map_.size(); ++b) {
            const bool starts = b == 0 || map_[b - 1] != map_[b];
            if (map_[b] == -1) {
                ++figures.free;
                if (starts) ++figures.holes;
            } else if (starts) {
                ++figures.runs;
            }
        }
        for (std::size_t b = 0; b < map_.size();) {
            std::size_t end = b;
            while (end < map_.size() && map_[end] == -1) ++end;
            figures.largest = std::max(figures.largest, static_cast<Block>(end - b));
            b = end == b ? b + 1 : end;
        }
        return figures;
    }

private:
    std::vector<int> map_;
    Block next_ = 0;
};

// Random workloads on every policy: the model and the plain rules give the same blocks, maps and
// figures at every step; a contiguous policy places an add in one run; lowest refuses only when
// too few blocks are free. Small storages, and from seed 150 on some of a few words, whose holes
// go on across the words' borders.
TEST(Storage, AgreesWithThePlainRulesOnRandomWorkloads) {
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        basics::Generator draw(seed);
        const bool small = seed < 150;
        const auto blocks = static_cast<Block>(1 + draw.below(small ? 40 : 400));
        const auto count = static_cast<std::size_t>(draw.below(small ? 60 : 300));
        const auto maxSize = static_cast<Block>(1 + draw.below(blocks));
        for (const PolicyNames& known : policies) {
            Storage storage(blocks, known.policy);
            // The same steps with only their counts said, as blocksim's totals take them.
            Storage counted(blocks, known.policy, StepBlocks::notSaid);
            PlainStorage plain(blocks);
            FileNames names;
            std::size_t step = 0;
            // Five names, so that adds to a stored name and frees of an absent one come often.
            basics::Generator ops(seed);
            const auto apply = [&](const Operation& operation) {
                ++step;
                const FileId file = names.intern(operation.name);
                const std::string where = std::string(known.name) + ", seed " +
                                          std::to_string(seed) + ", step " + std::to_string(step);
                if (operation.add) {
                    const Block freeBefore = storage.figures().free;
                    const Step done = storage.add(file, operation.size);
                    const Step& countedStep = counted.add(file, operation.size);
                    EXPECT_EQ(countedStep.result, done.result) << where;
                    EXPECT_TRUE(countedStep.blocks.empty()) << where;
                    std::vector<Block> taken;
                    for (const Range& range : done.blocks)
                        for (Block b = range.first; b < range.first + range.count; ++b)
                            taken.push_back(b);
                    EXPECT_EQ(taken,
                              plain.add(known.policy, static_cast<int>(file), operation.size))
                        << where;
                    if (known.policy == Policy::lowest) {
                        EXPECT_EQ(done.result == Result::refused, operation.size > freeBefore)
                            << where;
                    } else if (done.result == Result::placed) {
                        EXPECT_EQ(done.blocks.size(), 1U) << where;
                    }
                } else {
                    EXPECT_EQ(counted.free(file).result, storage.free(file).result) << where;
                    plain.free(static_cast<int>(file));
                }
                const Figures model = storage.figures();
                const Figures countedOnly = counted.figures();
                EXPECT_EQ(
                    std::vector<std::size_t>({countedOnly.free, countedOnly.holes,
                                              countedOnly.largest, countedOnly.runs}),
                    std::vector<std::size_t>({model.free, model.holes, model.largest, model.runs}))
                    << where;
                const Figures expected = plain.figures();
                EXPECT_EQ(storage.map(names), plain.map(names)) << where;
                EXPECT_EQ(
                    std::vector<std::size_t>({model.free, model.holes, model.largest, model.runs}),
                    std::vector<std::size_t>(
                        {expected.free, expected.holes, expected.largest, expected.runs}))
                    << where;
            };
            for (std::size_t i = 0; i < count; ++i) {
                const std::string name(1, static_cast<char>('A' + ops.below(5)));
                if (ops.below(3) == 0)
                    apply({name, false, 0});
                else
                    apply({name, true, static_cast<Block>(1 + ops.below(maxSize))});
            }
        }
    }
}

}  // namespace
}  // namespace blockmodel
