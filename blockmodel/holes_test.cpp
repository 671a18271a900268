#include "holes.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "generator.hpp"

namespace blockmodel {
namespace {

// The smallest hole with room, found by looking at every hole: the lowest-numbered of the
// smallest.
std::optional<Hole> plainSmallestWithRoom(const std::map<Block, Block>& holes, Block size) {
    std::optional<Hole> found;
    for (const auto& [start, holeSize] : holes)
        if (holeSize >= size && (!found || holeSize < found->size)) found = Hole{start, holeSize};
    return found;
}

// Holes in slots of 1,000 blocks are made, grown, shrunk and taken away with sizes on both sides
// of the small sizes' edge (each small size has a treap of its own, the larger ones share one),
// and each of a range of sizes asks for the smallest hole with room: the answer is a plain
// search's. Ties in size are many, so that the lowest-numbered among them is asked for often.
TEST(Holes, SmallestWithRoomAgreesWithAPlainSearchOnBothSidesOfTheSmallSizes) {
    constexpr Block slot = 1000;
    constexpr Block slots = 60;
    const Block edge = Holes::smallSizes;
    basics::Generator draw(7);
    const auto drawSize = [&] {
        switch (draw.below(3)) {
            case 0: return static_cast<Block>(edge - 3 + draw.below(6));  // around the edge
            case 1: return static_cast<Block>(1 + draw.below(8));         // many equal
            default: return static_cast<Block>(1 + draw.below(slot - 1));
        }
    };
    Holes holes;
    std::map<Block, Block> plain;  // start, size
    for (int step = 0; step < 3000; ++step) {
        const Block start = slot * static_cast<Block>(draw.below(slots));
        const auto held = plain.find(start);
        if (held == plain.end()) {
            const Hole hole{start, drawSize()};
            holes.insert(hole);
            plain[start] = hole.size;
        } else if (draw.below(3) == 0) {
            holes.erase(start);
            plain.erase(held);
        } else {
            const Hole hole{start, drawSize()};
            holes.change({start, held->second}, hole);
            held->second = hole.size;
        }
        const std::string where = "step " + std::to_string(step);
        ASSERT_EQ(holes.count(), plain.size()) << where;
        for (const Block size : {Block{1}, Block{4}, edge - 1, edge, edge + 1, drawSize()}) {
            const std::optional<Hole> found = holes.smallestWithRoom(size);
            const std::optional<Hole> expected = plainSmallestWithRoom(plain, size);
            ASSERT_EQ(found.has_value(), expected.has_value()) << where << ", size " << size;
            if (found) {
                ASSERT_EQ(std::make_pair(found->start, found->size),
                          std::make_pair(expected->start, expected->size))
                    << where << ", size " << size;
            }
        }
    }
}

}  // namespace
}  // namespace blockmodel
