#include "free_bits.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "random.hpp"
#include "storage.hpp"

namespace blockmodel {
namespace {

// The storage as one flag a block, and its figures counted block by block.
struct PlainBlocks {
    std::vector<bool> free;

    [[nodiscard]] std::size_t holes() const {
        std::size_t count = 0;
        for (std::size_t b = 0; b < free.size(); ++b)
            if (free[b] && (b == 0 || !free[b - 1])) ++count;
        return count;
    }
    [[nodiscard]] Block largest() const {
        Block best = 0;
        Block run = 0;
        for (const bool isFree : free) {
            run = isFree ? run + 1 : 0;
            best = std::max(best, run);
        }
        return best;
    }
    [[nodiscard]] Hole holeFrom(Block from) const {
        Block start = from;
        while (start < free.size() && !free[start]) ++start;
        Block end = start;
        while (end < free.size() && free[end]) ++end;
        return {start, end - start};
    }
    // The free blocks of the first word from `word` on that has any, as the bits would give them.
    [[nodiscard]] FreeBits::FreeInWord freeInWordFrom(std::size_t word) const {
        for (; word * 64 < free.size(); ++word) {
            FreeBits::FreeInWord found{word, 0, 0};
            for (std::size_t bit = 0; bit < 64 && word * 64 + bit < free.size(); ++bit) {
                if (!free[word * 64 + bit]) continue;
                found.free |= FreeBits::Word{1} << bit;
                ++found.size;
            }
            if (found.size > 0) return found;
        }
        return {};
    }
};

// Storages around the sizes where a word, a piece of 4,096 blocks and a piece of 64 pieces end,
// with runs taken from anywhere in holes (splitting them) and freed again, one or several at once,
// some short and some across many words: the holes, the largest and the free words found agree
// with the plain count.
TEST(FreeBits, AgreeWithAPlainCountAtEveryEdgeOfTheirWords) {
    for (const Block blocks : {1U, 63U, 64U, 65U, 4095U, 4096U, 4097U, 262145U}) {
        cli::Generator draw(blocks);
        FreeBits bits(blocks);
        PlainBlocks plain{std::vector<bool>(blocks, true)};
        std::vector<Hole> taken;
        const Block longest = blocks > 4096 ? 9000 : blocks;
        const std::size_t steps = blocks > 4096 ? 40 : 400;
        for (std::size_t step = 0; step < steps; ++step) {
            const std::string where =
                std::to_string(blocks) + " blocks, step " + std::to_string(step);
            if (!taken.empty() && draw.below(3) == 0) {
                // Up to four runs, in increasing order, some of them mostly in one word.
                std::vector<Range> runs;
                for (std::size_t n = 1 + draw.below(4); n > 0 && !taken.empty(); --n) {
                    const auto at = static_cast<std::size_t>(draw.below(taken.size()));
                    runs.push_back({taken[at].start, taken[at].size});
                    taken.erase(taken.begin() + static_cast<std::ptrdiff_t>(at));
                }
                std::sort(runs.begin(), runs.end(),
                          [](const Range& a, const Range& b) { return a.first < b.first; });
                Block count = 0;
                for (const Range& run : runs) {
                    count += run.count;
                    for (Block b = run.first; b < run.first + run.count; ++b) plain.free[b] = true;
                }
                ASSERT_EQ(bits.releaseRuns(runs), count) << where;
            } else {
                const Hole hole = plain.holeFrom(static_cast<Block>(draw.below(blocks)));
                if (hole.size == 0) continue;
                const auto start = static_cast<Block>(hole.start + draw.below(hole.size));
                const auto size = static_cast<Block>(
                    1 + draw.below(std::min<Block>(hole.end() - start, longest)));
                bits.take(start, size);
                for (Block b = start; b < start + size; ++b) plain.free[b] = false;
                taken.push_back({start, size});
            }
            ASSERT_EQ(bits.holes(), plain.holes()) << where;
            ASSERT_EQ(bits.largest(), plain.largest()) << where;
            for (int probe = 0; probe < 4; ++probe) {
                const auto word = static_cast<std::size_t>(draw.below(blocks / 64 + 1));
                const FreeBits::FreeInWord found = bits.freeInWordFrom(word);
                const FreeBits::FreeInWord expected = plain.freeInWordFrom(word);
                ASSERT_EQ(std::make_tuple(found.word, found.free, found.size),
                          std::make_tuple(expected.word, expected.free, expected.size))
                    << where << ", from word " << word;
            }
        }
    }
}

// A storage of the largest size costs memory only for the words its files touch.
TEST(FreeBits, TheLargestStorageTakesAndFreesAtItsEnds) {
    FreeBits bits(mostBlocks);
    const std::size_t lastWord = (mostBlocks - 1) / 64;
    bits.take(mostBlocks - 3, 3);
    EXPECT_EQ(bits.largest(), mostBlocks - 3);
    // The last word's free blocks, and none of those past the end.
    EXPECT_EQ(bits.freeInWordFrom(lastWord).size, mostBlocks % 64 - 3);
    bits.take(0, 1);
    EXPECT_EQ(bits.holes(), 1U);
    EXPECT_EQ(bits.freeInWordFrom(0).free, ~FreeBits::Word{1});
    bits.release(mostBlocks - 3, 3);
    EXPECT_EQ(bits.largest(), mostBlocks - 1);
    EXPECT_EQ(bits.freeInWordFrom(lastWord).size, mostBlocks % 64);
    // Past full words, and a full piece of 4,096 blocks, to the next free word.
    bits.take(64, 64 * 100);
    EXPECT_EQ(bits.freeInWordFrom(1).word, 101U);
    EXPECT_EQ(bits.holes(), 2U);
}

}  // namespace
}  // namespace blockmodel
