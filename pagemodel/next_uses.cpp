// OPT without the steps: next uses found in one backward pass, and the faults counted from them
// alone (the policies step by step, OPT among them, are in replacement.cpp; FIFO in frames.hpp).
#include "next_uses.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "opt_heap.hpp"

namespace pagemodel {

void makeNextUses(PageIds& pages, std::size_t distinctPages) {
    std::vector<std::uint32_t> seenAt(distinctPages, noNextUse);
    for (std::size_t i = pages.size(); i-- > 0;) {
        const PageId page = pages[i];
        pages[i] = seenAt[page];
        seenAt[page] = static_cast<std::uint32_t>(i);
    }
}

PageIds nextUsesOf(const PageIds& pages, std::size_t distinctPages) {
    PageIds nextUses;
    nextUses.append(pages.begin(), pages.size());
    makeNextUses(nextUses, distinctPages);
    return nextUses;
}

namespace {

// For a few frames a look at every slot costs less than keeping two heaps in order.
constexpr std::size_t fewFrames = 8;

Totals optTotalsOverFewFrames(std::size_t frames, const PageIds& nextUses) {
    const std::size_t references = nextUses.size();
    std::array<std::uint64_t, fewFrames> distance{};
    std::array<std::size_t, fewFrames> loadedAt{};
    std::size_t used = 0;
    Totals totals;
    totals.references = references;
    for (std::size_t p = 0; p < references; ++p) {
        std::size_t slot = 0;
        while (slot < used && distance[slot] != p) ++slot;
        if (slot == used) {
            ++totals.faults;
            if (used < frames) {
                ++used;
            } else {
                slot = static_cast<std::size_t>(
                    std::max_element(distance.begin(), distance.begin() + static_cast<long>(used)) -
                    distance.begin());
            }
            loadedAt[slot] = p;
        }
        distance[slot] = distanceOf(nextUses[p], loadedAt[slot], references);
    }
    return totals;
}

}  // namespace

// The page referenced at a position is in a slot exactly when that slot's page is next needed
// there, and then that is the nearest next use of all the slots: so no page is looked up.
Totals optTotalsOf(std::size_t frames, const PageIds& nextUses) {
    if (frames <= fewFrames) return optTotalsOverFewFrames(frames, nextUses);
    const std::size_t references = nextUses.size();
    std::vector<std::uint64_t> distance(frames, 0);
    std::vector<std::size_t> loadedAt(frames, 0);
    SlotHeap<std::greater<>> farthest(frames);
    SlotHeap<std::less<>> nearest(frames);
    std::size_t used = 0;
    Totals totals;
    totals.references = references;
    for (std::size_t p = 0; p < references; ++p) {
        if (used > 0 && distance[nearest.top()] == p) {
            const std::size_t slot = nearest.top();
            distance[slot] = distanceOf(nextUses[p], loadedAt[slot], references);
            farthest.grew(slot, distance);
            nearest.grew(slot, distance);
            continue;
        }
        ++totals.faults;
        const bool full = used == frames;
        const std::size_t slot = full ? farthest.top() : used++;
        loadedAt[slot] = p;
        distance[slot] = distanceOf(nextUses[p], p, references);
        if (full) {
            farthest.update(slot, distance);
            nearest.update(slot, distance);
        } else {
            farthest.insert(slot, distance);
            nearest.insert(slot, distance);
        }
    }
    return totals;
}

}  // namespace pagemodel
