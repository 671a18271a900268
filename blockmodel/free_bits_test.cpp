#include "free_bits.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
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
    [[nodiscard]] Hole holeFrom(Block from, Block wanted) const {
        Block start = from;
        while (start < free.size() && !free[start]) ++start;
        if (start >= free.size()) return {0, 0};
        Block end = start;
        while (end < free.size() && free[end] && end - start < wanted) ++end;
        return {start, end - start};
    }
};

// Storages around the sizes where a word, a piece of 4,096 blocks and a piece of 64 pieces end,
// with runs taken from anywhere in holes (splitting them) and freed again, some short and some
// across many words: the holes, the largest and the holes found agree with the plain count.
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
                const auto at = static_cast<std::size_t>(draw.below(taken.size()));
                const Hole run = taken[at];
                taken.erase(taken.begin() + static_cast<std::ptrdiff_t>(at));
                bits.release(run.start, run.size);
                for (Block b = run.start; b < run.end(); ++b) plain.free[b] = true;
            } else {
                const auto from = static_cast<Block>(draw.below(blocks));
                const Hole hole = plain.holeFrom(from, blocks);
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
                const auto from = static_cast<Block>(draw.below(blocks));
                const auto wanted = static_cast<Block>(1 + draw.below(longest));
                const Hole found = bits.holeFrom(from, wanted);
                const Hole expected = plain.holeFrom(from, wanted);
                ASSERT_EQ(std::make_pair(found.start, found.size),
                          std::make_pair(expected.start, expected.size))
                    << where << ", from " << from << " wanting " << wanted;
            }
        }
    }
}

// A storage of the largest size costs memory only for the words its files touch.
TEST(FreeBits, TheLargestStorageTakesAndFreesAtItsEnds) {
    FreeBits bits(mostBlocks);
    bits.take(mostBlocks - 3, 3);
    EXPECT_EQ(bits.largest(), mostBlocks - 3);
    EXPECT_EQ(bits.holeFrom(mostBlocks - 10, 100).size, 7U);
    // A count that, added to the start, passes 2^32 (a 32-bit machine's size_t).
    EXPECT_EQ(bits.holeFrom(mostBlocks - 10, UINT32_MAX).size, 7U);
    bits.take(0, 1);
    EXPECT_EQ(bits.holes(), 1U);
    EXPECT_EQ(bits.holeFrom(0, 5).start, 1U);
    bits.release(mostBlocks - 3, 3);
    EXPECT_EQ(bits.largest(), mostBlocks - 1);
    EXPECT_EQ(bits.holeFrom(mostBlocks - 1, 5).size, 1U);
}

}  // namespace
}  // namespace blockmodel
