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
    static std::uint32_t& low(Node& node) { return node.child[0]; }
    static std::uint32_t& high(Node& node) { return node.child[1]; }
    static void update(Holes& holes, std::uint32_t node) {
        Node& n = holes.nodes_[node];
        n.most = std::max({n.hole.size, holes.mostOf(n.child[0]), holes.mostOf(n.child[1])});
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
    searchedValid_ = false;
    const std::uint32_t made = make(hole);
    insertInto<ByStart>(root_, made);
    if (bySizeKept_) insertBySize(made);
    ++count_;
}

// Down to the hole (along the last search's way, mostly), whose two subtrees merged take its
// place.
void Holes::erase(Block start) {
    const std::uint32_t found = reach(start);
    searchedValid_ = false;
    std::uint32_t& link = path_.empty()                            ? root_
                          : nodes_[path_.back()].child[0] == found ? nodes_[path_.back()].child[0]
                                                                   : nodes_[path_.back()].child[1];
    link = merge<ByStart>(nodes_[found].child[0], nodes_[found].child[1]);
    updatePath<ByStart>();
    if (bySizeKept_) eraseBySize(nodes_[found].hole);
    unused_.push_back(found);
    --count_;
}

std::uint32_t Holes::reach(Block start) {
    if (searchedValid_) {
        for (std::size_t depth = searched_.size(); depth-- > 0;) {
            if (nodes_[searched_[depth]].hole.start != start) continue;
            path_.assign(searched_.begin(), searched_.begin() + static_cast<std::ptrdiff_t>(depth));
            return searched_[depth];
        }
    }
    path_.clear();
    std::uint32_t node = root_;
    while (nodes_[node].hole.start != start) {
        path_.push_back(node);
        node = nodes_[node].child[static_cast<std::size_t>(nodes_[node].hole.start < start)];
    }
    return node;
}

// Down the one path to the hole, or along the last search's; the largest below each node on it
// made anew on the way back up.
void Holes::changeAt(Block start, Hole hole) {
    const std::uint32_t node = reach(start);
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

// The searches go down by the comparison's value, and keep the nodes on either side of the block
// as numbers chosen in arithmetic: no branch but the loop's own.
Holes::Around Holes::aroundNodes(Block block) const {
    std::uint32_t before = none;
    std::uint32_t after = none;
    searched_.clear();
    searchedValid_ = true;
    for (std::uint32_t node = root_; node != none;) {
        searched_.push_back(node);
        const bool below = nodes_[node].hole.start < block;
        before = below ? node : before;
        after = below ? after : node;
        node = nodes_[node].child[static_cast<std::size_t>(below)];
    }
    return {before, after};
}

std::optional<Hole> Holes::holding(Block block) const {
    // The last hole that starts at or before the block: before the block after it.
    const std::uint32_t found = aroundNodes(block + 1).before;
    if (found == none || block >= nodes_[found].hole.end()) return std::nullopt;
    return nodes_[found].hole;
}

Holes::AroundHoles Holes::around(Block block) const {
    const Around nodes = aroundNodes(block);
    AroundHoles found;
    if (nodes.before != none) found.before = nodes_[nodes.before].hole;
    if (nodes.after != none) found.after = nodes_[nodes.after].hole;
    return found;
}

// Subtrees whose largest hole is too small are passed over whole, so this visits O(log holes)
// nodes beside those on the way to `from`.
std::uint32_t Holes::firstWithRoomIn(  // NOLINT(misc-no-recursion)
    std::uint32_t node, Block from, Block size) const {
    if (node == none || nodes_[node].most < size) return none;
    const Node& n = nodes_[node];
    if (n.hole.start < from) return firstWithRoomIn(n.child[1], from, size);
    if (const std::uint32_t left = firstWithRoomIn(n.child[0], from, size); left != none)
        return left;
    if (n.hole.size >= size) return node;
    return firstWithRoomIn(n.child[1], from, size);
}

// From the start, the one way down to the hole: into the left subtree while it has room, else
// this node if it has, else into the right one (which has).
std::optional<Hole> Holes::firstWithRoom(Block from, Block size) const {
    if (from > 0) {
        const std::uint32_t node = firstWithRoomIn(root_, from, size);
        if (node == none) return std::nullopt;
        return nodes_[node].hole;
    }
    if (mostOf(root_) < size) return std::nullopt;
    searched_.clear();
    searchedValid_ = true;
    std::uint32_t node = root_;
    for (;;) {
        searched_.push_back(node);
        const Node& n = nodes_[node];
        if (mostOf(n.child[0]) >= size) {
            node = n.child[0];
        } else if (n.hole.size >= size) {
            return n.hole;
        } else {
            node = n.child[1];
        }
    }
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
