#include "holes.hpp"

#include <algorithm>

#include "bit_words.hpp"

namespace blockmodel {

Holes::Holes() { sizeRoots_.fill(none); }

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

// The two orders, each with its node's links and what a node knows of its subtree.
struct Holes::ByStart {
    static constexpr bool summarises = true;
    static bool before(const Hole& a, const Hole& b) { return a.start < b.start; }
    static std::uint32_t& low(Node& node) { return node.left; }
    static std::uint32_t& high(Node& node) { return node.right; }
    static void update(Holes& holes, std::uint32_t node) {
        Node& n = holes.nodes_[node];
        n.most = std::max({n.hole.size, holes.mostOf(n.left), holes.mostOf(n.right)});
    }
};

struct Holes::BySize {
    static constexpr bool summarises = false;
    static bool before(const Hole& a, const Hole& b) {
        return a.size < b.size || (a.size == b.size && a.start < b.start);
    }
    static std::uint32_t& low(Node& node) { return node.smaller; }
    static std::uint32_t& high(Node& node) { return node.larger; }
    static void update(Holes& /*holes*/, std::uint32_t /*node*/) {}
};

// split, merge and firstWithRoomIn recurse as deep as the treap is:
// O(log holes), with random priorities.
template <class Order>
std::pair<std::uint32_t, std::uint32_t> Holes::split(  // NOLINT(misc-no-recursion)
    std::uint32_t node, Hole key) {
    if (node == none) return {none, none};
    Node& n = nodes_[node];
    if (Order::before(n.hole, key)) {
        const auto [low, high] = split<Order>(Order::high(n), key);
        Order::high(n) = low;
        Order::update(*this, node);
        return {node, high};
    }
    const auto [low, high] = split<Order>(Order::low(n), key);
    Order::low(n) = high;
    Order::update(*this, node);
    return {low, node};
}

template <class Order>
std::uint32_t Holes::merge(std::uint32_t low,  // NOLINT(misc-no-recursion)
                           std::uint32_t high) {
    if (low == none) return high;
    if (high == none) return low;
    if (nodes_[low].priority > nodes_[high].priority) {
        Order::high(nodes_[low]) = merge<Order>(Order::high(nodes_[low]), high);
        Order::update(*this, low);
        return low;
    }
    Order::low(nodes_[high]) = merge<Order>(low, Order::low(nodes_[high]));
    Order::update(*this, high);
    return high;
}

// The nodes passed on the way down (path_) are made anew from the bottom up, until one whose
// largest hole below stays as it was: those above it stay so too.
template <class Order>
void Holes::updatePath() {
    if constexpr (Order::summarises) {
        for (auto node = path_.rbegin(); node != path_.rend(); ++node) {
            const Block most = nodes_[*node].most;
            Order::update(*this, *node);
            if (nodes_[*node].most == most) return;
        }
    }
}

// Down to where the new node's priority puts it, then what was there split around it: one way
// down and one split of a subtree, instead of a split and two merges of the whole tree.
template <class Order>
void Holes::insertInto(std::uint32_t& root, std::uint32_t made) {
    path_.clear();
    std::uint32_t* link = &root;
    Node& m = nodes_[made];
    while (*link != none && nodes_[*link].priority >= m.priority) {
        Node& n = nodes_[*link];
        if constexpr (Order::summarises) path_.push_back(*link);
        link = Order::before(m.hole, n.hole) ? &Order::low(n) : &Order::high(n);
    }
    const auto [low, high] = split<Order>(*link, m.hole);
    Order::low(m) = low;
    Order::high(m) = high;
    Order::update(*this, made);
    *link = made;
    updatePath<Order>();
}

// Down to the node equal to `key`, which its two subtrees merged take the place of; the node, or
// none.
template <class Order>
std::uint32_t Holes::eraseFrom(std::uint32_t& root, Hole key) {
    path_.clear();
    std::uint32_t* link = &root;
    while (*link != none) {
        Node& n = nodes_[*link];
        const bool low = Order::before(key, n.hole);
        if (!low && !Order::before(n.hole, key)) break;
        if constexpr (Order::summarises) path_.push_back(*link);
        link = low ? &Order::low(n) : &Order::high(n);
    }
    const std::uint32_t found = *link;
    if (found == none) return none;
    *link = merge<Order>(Order::low(nodes_[found]), Order::high(nodes_[found]));
    updatePath<Order>();
    return found;
}

void Holes::insert(Hole hole) {
    const std::uint32_t made = make(hole);
    insertInto<ByStart>(root_, made);
    if (bySizeKept_) insertBySize(made);
    ++count_;
}

void Holes::erase(Block start) {
    const std::uint32_t found = eraseFrom<ByStart>(root_, {start, 0});
    if (found == none) return;
    if (bySizeKept_) eraseBySize(nodes_[found].hole);
    unused_.push_back(found);
    --count_;
}

// Down the one path to the hole; the largest below each node on it made anew on the way back up.
void Holes::changeAt(Block start, Hole hole) {
    path_.clear();
    std::uint32_t node = root_;
    while (nodes_[node].hole.start != start) {
        path_.push_back(node);
        node = start < nodes_[node].hole.start ? nodes_[node].left : nodes_[node].right;
    }
    nodes_[node].hole = hole;
    ByStart::update(*this, node);
    updatePath<ByStart>();
}

// A hole that changes size moves in the order by size: the same node, taken out and put back.
void Holes::change(Hole was, Hole hole) {
    const std::uint32_t node = bySizeKept_ ? eraseBySize(was) : none;
    changeAt(was.start, hole);
    if (node == none) return;
    nodes_[node].smaller = nodes_[node].larger = none;
    insertBySize(node);
}

void Holes::insertBySize(std::uint32_t node) {
    const Block size = nodes_[node].hole.size;
    insertInto<BySize>(sizeRoot(size), node);
    if (size < smallSizes)
        smallSizesHeld_[size / basics::bitwords::wordBits] |= basics::bitwords::bitOf(size);
}

std::uint32_t Holes::eraseBySize(Hole hole) {
    const std::uint32_t found = eraseFrom<BySize>(sizeRoot(hole.size), hole);
    if (hole.size < smallSizes && sizeRoot(hole.size) == none)
        smallSizesHeld_[hole.size / basics::bitwords::wordBits] &=
            ~basics::bitwords::bitOf(hole.size);
    return found;
}

void Holes::keepBySize() {
    if (bySizeKept_) return;
    bySizeKept_ = true;
    std::vector<bool> spare(nodes_.size());
    for (const std::uint32_t node : unused_) spare[node] = true;
    for (std::uint32_t node = 0; node < nodes_.size(); ++node) {
        if (spare[node]) continue;
        nodes_[node].smaller = nodes_[node].larger = none;
        insertBySize(node);
    }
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

// The first small size from `size` on that has holes, and its lowest-numbered (all of its holes
// are as small); or else the larger holes' treap, down to the smallest with room.
std::optional<Hole> Holes::smallestWithRoom(Block size) {
    using namespace basics::bitwords;
    keepBySize();
    for (std::size_t word = size / wordBits; word < smallSizesHeld_.size(); ++word) {
        const Word held =
            smallSizesHeld_[word] & (word == size / wordBits ? bitsFrom(size) : allSet);
        if (held == 0) continue;
        std::uint32_t node = sizeRoots_[word * wordBits + lowestSet(held)];
        while (nodes_[node].smaller != none) node = nodes_[node].smaller;
        return nodes_[node].hole;
    }
    std::optional<Hole> found;
    for (std::uint32_t node = sizeRoots_[smallSizes]; node != none;) {
        const Node& n = nodes_[node];
        if (n.hole.size >= size) {
            found = n.hole;
            node = n.smaller;
        } else {
            node = n.larger;
        }
    }
    return found;
}

// The lowest hole with room for the largest is the lowest of the largest.
std::optional<Hole> Holes::largestHole() const {
    if (root_ == none) return std::nullopt;
    return firstWithRoom(0, mostOf(root_));
}

}  // namespace blockmodel
