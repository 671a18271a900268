// The holes of a storage area (maximal runs of free blocks), kept in order of position in a treap
// whose nodes also know the largest hole below them, and, from the first time a policy asks for
// the smallest hole with room, in order of size too: so that each policy finds its hole, and each
// add or free updates them, in O(log holes), whatever the storage's size. The order by size is a
// treap for each size below smallSizes and one for the larger holes: best fit leaves many small
// holes, and each small size's treap is far shallower than one of every hole.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "blocks.hpp"

namespace blockmodel {

struct Hole {
    Block start;
    Block size;
    [[nodiscard]] Block end() const { return start + size; }
};

class Holes {
public:
    // The sizes that have a treap of their own in the order by size.
    static constexpr Block smallSizes = 256;

    Holes();
    void insert(Hole hole);
    // Removes the hole that starts at `start`, which must exist.
    void erase(Block start);
    // The hole `was` becomes `hole`, which lies between the same neighbours.
    void change(Hole was, Hole hole);

    [[nodiscard]] std::size_t count() const { return count_; }
    [[nodiscard]] Block largest() const { return mostOf(root_); }
    // The hole that holds block `block` (starting at it or before it), if any.
    [[nodiscard]] std::optional<Hole> holding(Block block) const;
    // The holes on either side of `block`: the last that starts before it and the first that
    // starts at or after it, found on one way down.
    struct AroundHoles {
        std::optional<Hole> before;
        std::optional<Hole> after;
    };
    [[nodiscard]] AroundHoles around(Block block) const;
    // The lowest-numbered hole that starts at or after `from` and has at least `size` blocks.
    [[nodiscard]] std::optional<Hole> firstWithRoom(Block from, Block size) const;
    // The smallest hole of at least `size` blocks, the lowest-numbered among equals.
    [[nodiscard]] std::optional<Hole> smallestWithRoom(Block size);
    // The largest hole, the lowest-numbered among equals.
    [[nodiscard]] std::optional<Hole> largestHole() const;

private:
    static constexpr std::uint32_t none = UINT32_MAX;
    // Each node is in two treaps with the same priority: by position, knowing the largest hole
    // below it, and (once kept) by size then position.
    struct Node {
        Hole hole;
        Block most;  // the largest hole in this node's subtree by position
        std::uint32_t priority;
        // The subtrees by position: lower starts, then higher ones (an index the comparison
        // gives, so that the way down is loads, not branches a machine guesses).
        std::array<std::uint32_t, 2> child{none, none};
        std::uint32_t smaller = none;
        std::uint32_t larger = none;
    };
    struct ByStart;
    struct BySize;

    std::uint32_t make(Hole hole);
    [[nodiscard]] Block mostOf(std::uint32_t node) const {
        return node == none ? 0 : nodes_[node].most;
    }
    // Splits `node`'s tree into the nodes ordered before `key` and the others.
    template <class Order>
    std::pair<std::uint32_t, std::uint32_t> split(std::uint32_t node, Hole key);
    template <class Order>
    std::uint32_t merge(std::uint32_t low, std::uint32_t high);
    template <class Order>
    void insertInto(std::uint32_t& root, std::uint32_t made);
    // Takes the node equal to `key` out of the tree at `root`: the node, or none.
    template <class Order>
    std::uint32_t eraseFrom(std::uint32_t& root, Hole key);
    template <class Order>
    void updatePath();
    [[nodiscard]] std::uint32_t firstWithRoomIn(std::uint32_t node, Block from, Block size) const;
    void changeAt(Block start, Hole hole);
    void keepBySize();
    // The root of the treap by size that holds holes of `size` blocks.
    std::uint32_t& sizeRoot(Block size) { return sizeRoots_[std::min(size, smallSizes)]; }
    void insertBySize(std::uint32_t node);
    // Takes `hole` out of the order by size: its node.
    std::uint32_t eraseBySize(Hole hole);

    // The nodes of the last hole that starts before `block` and of the first that starts at or
    // after it, or none.
    struct Around {
        std::uint32_t before;
        std::uint32_t after;
    };
    [[nodiscard]] Around aroundNodes(Block block) const;
    // The way down to a node with the hole that starts at `start`: the last search's, when it
    // passed such a node (a change mostly follows the search that found the hole), else a new
    // one. Leaves the nodes above it in path_.
    std::uint32_t reach(Block start);

    std::vector<Node> nodes_;
    std::vector<std::uint32_t> unused_;  // nodes to be made again
    std::vector<std::uint32_t> path_;    // the nodes above the one an update reached
    // The nodes the last search passed, from the root, while no insert or erase has changed the
    // tree's shape since (a change of a hole keeps it).
    mutable std::vector<std::uint32_t> searched_;
    mutable bool searchedValid_ = false;
    std::uint32_t root_ = none;
    std::uint32_t seed_ = 0x9e3779b9U;  // the priorities' generator (xorshift)
    std::size_t count_ = 0;
    // The order by size is kept from the first time best fit asks for it: the other policies
    // never do. A root for each small size and one for the others; a bit for each small size
    // that has holes.
    std::array<std::uint32_t, smallSizes + 1> sizeRoots_{};
    std::array<std::uint64_t, smallSizes / 64> smallSizesHeld_{};
    bool bySizeKept_ = false;
};

}  // namespace blockmodel
