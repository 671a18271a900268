#include "used_bits.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "generator.hpp"
#include "holes.hpp"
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
    // The lowest run of free blocks from block `from` on, cut at its word's end, as the bits give
    // it: with the word's free blocks above it.
    [[nodiscard]] UsedBits::RunInWord runFrom(std::size_t from) const {
        for (std::size_t block = from; block < free.size(); ++block) {
            if (!free[block]) continue;
            UsedBits::RunInWord run{block / 64, 0, 0, static_cast<std::uint32_t>(block % 64), 0};
            for (std::size_t bit = run.start; bit < 64 && run.word * 64 + bit < free.size();
                 ++bit) {
                if (!free[run.word * 64 + bit]) continue;
                const bool inRun = bit == run.start + run.size;
                (inRun && run.above == 0 ? run.blocks : run.above) |= UsedBits::Word{1} << bit;
                if (inRun && run.above == 0) ++run.size;
            }
            return run;
        }
        return {};
    }
};

// Storages around the sizes where a word, a piece of 4,096 blocks and a piece of 64 pieces end,
// with runs taken from anywhere in holes (splitting them) and freed again, some short and some
// across many words: the holes, the largest and the runs found agree with the plain count.
TEST(UsedBits, AgreeWithAPlainCountAtEveryEdgeOfTheirWords) {
    for (const Block blocks : {1U, 63U, 64U, 65U, 4095U, 4096U, 4097U, 262145U}) {
        basics::Generator draw(blocks);
        UsedBits bits(blocks);
        PlainBlocks plain{std::vector<bool>(blocks, true)};
        std::vector<Hole> taken;
        const Block longest = blocks > 4096 ? 9000 : blocks;
        const std::size_t steps = blocks > 4096 ? 40 : 400;
        for (std::size_t step = 0; step < steps; ++step) {
            const std::string where =
                std::to_string(blocks) + " blocks, step " + std::to_string(step);
            if (!taken.empty() && draw.below(3) == 0) {
                const auto at = static_cast<std::size_t>(draw.below(taken.size()));
                const Hole run = taken[at];
                taken.erase(taken.begin() + static_cast<std::ptrdiff_t>(at));
                bits.release(run.start, run.size);
                for (Block b = run.start; b < run.end(); ++b) plain.free[b] = true;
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
                const UsedBits::RunInWord found = bits.runFrom(word);
                const UsedBits::RunInWord expected = plain.runFrom(word * 64);
                const auto fields = [](const UsedBits::RunInWord& run) {
                    return std::make_tuple(run.word, run.blocks, run.above, run.start, run.size);
                };
                ASSERT_EQ(fields(found), fields(expected)) << where << ", from word " << word;
                if (found.size == 0) continue;
                const std::size_t end = found.word * 64 + found.start + found.size;
                ASSERT_EQ(fields(bits.runAfter(found)), fields(plain.runFrom(end)))
                    << where << ", after block " << end;
            }
        }
    }
}

// Blocks that fill whole words of every level (64 words of blocks, and 64 of those, twice) are
// passed over, and a block freed among them is found again, at each level.
TEST(UsedBits, RunsAreFoundPastFullWordsOfEveryLevel) {
    constexpr Block pieceOfPieces = 64 * 64 * 64;
    UsedBits bits(3 * pieceOfPieces + 7);
    const Block filled = 2 * pieceOfPieces + 5 * 64 * 64 + 3;
    bits.take(0, filled);
    const auto firstOf = [](const UsedBits::RunInWord& run) {
        return run.size == 0 ? Block{0} : static_cast<Block>(run.word * 64 + run.start);
    };
    EXPECT_EQ(firstOf(bits.runFrom(0)), filled);
    for (const Block freed : {Block{5000}, pieceOfPieces - 1, pieceOfPieces + 64 * 64}) {
        bits.release(freed, 1);
        const UsedBits::RunInWord run = bits.runFrom(0);
        EXPECT_EQ(firstOf(run), freed);
        EXPECT_EQ(firstOf(bits.runAfter(run)), filled) << "after " << freed;
        EXPECT_EQ(bits.holes(), 2U);
        bits.take(freed, 1);
        EXPECT_EQ(firstOf(bits.runFrom(0)), filled) << "taken again: " << freed;
    }
}

// A storage of the largest size costs memory only for the words its files touch.
TEST(UsedBits, TheLargestStorageTakesAndFreesAtItsEnds) {
    UsedBits bits(mostBlocks);
    const std::size_t lastWord = (mostBlocks - 1) / 64;
    bits.take(mostBlocks - 3, 3);
    EXPECT_EQ(bits.largest(), mostBlocks - 3);
    // The last word's free blocks, and none of those past the end.
    EXPECT_EQ(bits.runFrom(lastWord).size, mostBlocks % 64 - 3);
    bits.take(0, 1);
    EXPECT_EQ(bits.holes(), 1U);
    EXPECT_EQ(bits.runFrom(0).blocks, ~UsedBits::Word{1});
    bits.release(mostBlocks - 3, 3);
    EXPECT_EQ(bits.largest(), mostBlocks - 1);
    EXPECT_EQ(bits.runFrom(lastWord).size, mostBlocks % 64);
    // Past full words, and a full piece of 4,096 blocks, to the next free word.
    bits.take(64, 64 * 100);
    EXPECT_EQ(bits.runFrom(1).word, 101U);
    EXPECT_EQ(bits.holes(), 2U);
}

}  // namespace
}  // namespace blockmodel
