#include "holes.hpp"

#include <algorithm>

namespace blockmodel {

std::uint32_t Holes::make(Hole hole) {
    seed_ ^= seed_ << 13U;
    seed_ ^= seed_ >> 17U;
    seed_ ^= seed_ << 5U;
    const Node node{hole, hole.size, seed_};
    if (!unused_.empty()) {
        const std::uint32_t at = unused_.back();
        unused_.pop_back();
        nodes_[at] = node;
        return at;
    }
    nodes_.push_back(node);
    return static_cast<std::uint32_t>(nodes_.size() - 1);
}

void Holes::update(std::uint32_t node) {
    Node& n = nodes_[node];
    n.most = std::max({n.hole.size, mostOf(n.left), mostOf(n.right)});
}

// split, merge and firstWithRoomIn recurse as deep as the treap is: O(log holes), with random
// priorities.
std::pair<std::uint32_t, std::uint32_t> Holes::split(  // NOLINT(misc-no-recursion)
    std::uint32_t node, Block start) {
    if (node == none) return {none, none};
    if (nodes_[node].hole.start < start) {
        const auto [low, high] = split(nodes_[node].right, start);
        nodes_[node].right = low;
        update(node);
        return {node, high};
    }
    const auto [low, high] = split(nodes_[node].left, start);
    nodes_[node].left = high;
    update(node);
    return {low, node};
}

std::uint32_t Holes::merge(std::uint32_t left,  // NOLINT(misc-no-recursion)
                           std::uint32_t right) {
    if (left == none) return right;
    if (right == none) return left;
    if (nodes_[left].priority > nodes_[right].priority) {
        nodes_[left].right = merge(nodes_[left].right, right);
        update(left);
        return left;
    }
    nodes_[right].left = merge(left, nodes_[right].left);
    update(right);
    return right;
}

// Down to where the new hole's priority puts it, then what was there split around it: one way
// down instead of a split and two merges of the whole tree.
std::uint32_t Holes::insertIn(std::uint32_t node,  // NOLINT(misc-no-recursion)
                              std::uint32_t made) {
    if (node == none) return made;
    if (nodes_[made].priority > nodes_[node].priority) {
        const auto [low, high] = split(node, nodes_[made].hole.start);
        nodes_[made].left = low;
        nodes_[made].right = high;
        update(made);
        return made;
    }
    if (nodes_[made].hole.start < nodes_[node].hole.start)
        nodes_[node].left = insertIn(nodes_[node].left, made);
    else
        nodes_[node].right = insertIn(nodes_[node].right, made);
    update(node);
    return node;
}

void Holes::insert(Hole hole) {
    const std::uint32_t made = make(hole);
    root_ = insertIn(root_, made);
    ++count_;
    if (bySizeKept_) bySize_.emplace(hole.size, hole.start);
}

void Holes::forget(std::uint32_t node) {
    if (bySizeKept_) bySize_.erase({nodes_[node].hole.size, nodes_[node].hole.start});
    unused_.push_back(node);
    --count_;
}

// Down to the hole, which its two subtrees merged take the place of.
std::uint32_t Holes::eraseIn(std::uint32_t node, Block start) {  // NOLINT(misc-no-recursion)
    if (node == none) return none;
    Node& n = nodes_[node];
    if (start < n.hole.start) {
        n.left = eraseIn(n.left, start);
    } else if (start > n.hole.start) {
        n.right = eraseIn(n.right, start);
    } else {
        forget(node);
        return merge(n.left, n.right);
    }
    update(node);
    return node;
}

void Holes::erase(Block start) { root_ = eraseIn(root_, start); }

// Down the one path to the hole, and the largest below each node made anew on the way back up.
void Holes::changeIn(std::uint32_t node, Block start, Hole hole) {  // NOLINT(misc-no-recursion)
    Node& n = nodes_[node];
    if (start < n.hole.start)
        changeIn(n.left, start, hole);
    else if (start > n.hole.start)
        changeIn(n.right, start, hole);
    else
        n.hole = hole;
    update(node);
}

void Holes::change(Hole was, Hole hole) {
    if (bySizeKept_) {
        // The set's own node is used again: no allocation for a hole that only changes.
        auto node = bySize_.extract({was.size, was.start});
        node.value() = {hole.size, hole.start};
        bySize_.insert(std::move(node));
    }
    changeIn(root_, was.start, hole);
}

void Holes::keepBySize() const {
    if (bySizeKept_) return;
    bySizeKept_ = true;
    for (std::optional<Hole> hole = firstFrom(0); hole; hole = firstFrom(hole->end()))
        bySize_.emplace(hole->size, hole->start);
}

std::optional<Hole> Holes::holding(Block block) const {
    // The last hole that starts at or before the block.
    std::optional<Hole> found;
    for (std::uint32_t node = root_; node != none;) {
        const Hole& hole = nodes_[node].hole;
        if (hole.start <= block) {
            found = hole;
            node = nodes_[node].right;
        } else {
            node = nodes_[node].left;
        }
    }
    if (found && block < found->end()) return found;
    return std::nullopt;
}

Holes::Around Holes::around(Block block) const {
    Around found;
    for (std::uint32_t node = root_; node != none;) {
        const Hole& hole = nodes_[node].hole;
        if (hole.start < block) {
            found.before = hole;
            node = nodes_[node].right;
        } else {
            found.after = hole;
            node = nodes_[node].left;
        }
    }
    return found;
}

std::optional<Hole> Holes::firstFrom(Block from) const {
    std::optional<Hole> found;
    for (std::uint32_t node = root_; node != none;) {
        const Hole& hole = nodes_[node].hole;
        if (hole.start >= from) {
            found = hole;
            node = nodes_[node].left;
        } else {
            node = nodes_[node].right;
        }
    }
    return found;
}

// Subtrees whose largest hole is too small are passed over whole, so this visits O(log holes)
// nodes beside those on the way to `from`.
std::uint32_t Holes::firstWithRoomIn(  // NOLINT(misc-no-recursion)
    std::uint32_t node, Block from, Block size) const {
    if (node == none || nodes_[node].most < size) return none;
    const Node& n = nodes_[node];
    if (n.hole.start < from) return firstWithRoomIn(n.right, from, size);
    if (const std::uint32_t left = firstWithRoomIn(n.left, from, size); left != none) return left;
    if (n.hole.size >= size) return node;
    return firstWithRoomIn(n.right, from, size);
}

std::optional<Hole> Holes::firstWithRoom(Block from, Block size) const {
    const std::uint32_t node = firstWithRoomIn(root_, from, size);
    if (node == none) return std::nullopt;
    return nodes_[node].hole;
}

std::optional<Hole> Holes::smallestWithRoom(Block size) const {
    keepBySize();
    const auto found = bySize_.lower_bound({size, 0});
    if (found == bySize_.end()) return std::nullopt;
    return Hole{found->second, found->first};
}

// The lowest hole with room for the largest is the lowest of the largest.
std::optional<Hole> Holes::largestHole() const {
    if (root_ == none) return std::nullopt;
    return firstWithRoom(0, mostOf(root_));
}

}  // namespace blockmodel
