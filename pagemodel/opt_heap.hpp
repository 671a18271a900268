// The heaps OPT keeps its slots in, by how far ahead each slot's page is next needed: the replay
// step by step (rules/opt.hpp) and the totals alone (next_uses.cpp) share them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "next_uses.hpp"

namespace pagemodel {

// Slots ordered by their keys (kept by the caller and passed in), the slot whose key comes first
// by `First` on top; a slot's key may change, and update() puts it back in order.
template <typename First>
class SlotHeap {
public:
    explicit SlotHeap(std::size_t slots) : place_(slots, 0) { heap_.reserve(slots); }

    [[nodiscard]] std::uint32_t top() const { return heap_.front(); }
    void insert(std::size_t slot, const std::vector<std::uint64_t>& keys) {
        place_[slot] = heap_.size();
        heap_.push_back(static_cast<std::uint32_t>(slot));
        siftUp(heap_.size() - 1, keys);
    }
    void update(std::size_t slot, const std::vector<std::uint64_t>& keys) {
        siftUp(place_[slot], keys);
        siftDown(place_[slot], keys);
    }
    // The slot's key now comes after every other: the children that come first move up into
    // the hole down to a leaf, where the slot goes, one comparison a level (Floyd's way).
    void sink(std::size_t slot, const std::vector<std::uint64_t>& keys) {
        std::size_t at = place_[slot];
        for (;;) {
            const std::size_t left = 2 * at + 1;
            if (left >= heap_.size()) break;
            std::size_t child = left;
            if (left + 1 < heap_.size() && First()(keys[heap_[left + 1]], keys[heap_[left]]))
                child = left + 1;
            moveTo(at, heap_[child]);
            at = child;
        }
        moveTo(at, static_cast<std::uint32_t>(slot));
        siftUp(at, keys);
    }
    // The slot's key has grown: it can only move one way, half the work of update().
    void grew(std::size_t slot, const std::vector<std::uint64_t>& keys) {
        if (First()(std::uint64_t{1}, std::uint64_t{0}))
            siftUp(place_[slot], keys);
        else
            siftDown(place_[slot], keys);
    }

private:
    // The slot at `at` moves up while its key comes before its parent's, the parents it passes
    // moving down into the hole it leaves.
    void siftUp(std::size_t at, const std::vector<std::uint64_t>& keys) {
        const std::uint32_t slot = heap_[at];
        const std::uint64_t key = keys[slot];
        while (at > 0 && First()(key, keys[heap_[(at - 1) / 2]])) {
            moveTo(at, heap_[(at - 1) / 2]);
            at = (at - 1) / 2;
        }
        moveTo(at, slot);
    }
    // The slot at `at` moves down while a child's key comes before its own, the child moving up.
    void siftDown(std::size_t at, const std::vector<std::uint64_t>& keys) {
        const std::uint32_t slot = heap_[at];
        const std::uint64_t key = keys[slot];
        for (;;) {
            const std::size_t left = 2 * at + 1;
            if (left >= heap_.size()) break;
            std::size_t child = left;
            if (left + 1 < heap_.size() && First()(keys[heap_[left + 1]], keys[heap_[left]]))
                child = left + 1;
            if (!First()(keys[heap_[child]], key)) break;
            moveTo(at, heap_[child]);
            at = child;
        }
        moveTo(at, slot);
    }
    void moveTo(std::size_t at, std::uint32_t slot) {
        heap_[at] = slot;
        place_[slot] = at;
    }

    std::vector<std::uint32_t> heap_;
    std::vector<std::size_t> place_;
};

// How far ahead OPT sees the page loaded into a slot at `loadedAt` and referenced at a position
// whose next use is `next`: that next position, or for a page never needed again more than any
// position, the more the earlier it was loaded. No two slots are ever as far.
inline std::uint64_t distanceOf(std::uint32_t next, std::size_t loadedAt, std::size_t references) {
    if (next != noNextUse) return next;
    return 2 * std::uint64_t{references} - loadedAt;
}

}  // namespace pagemodel
