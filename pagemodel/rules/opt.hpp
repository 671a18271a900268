// OPT, optimal: the victim is the page whose next use is farthest ahead; a page never used again
// is farther than any use, and among those the page loaded earliest goes. The next uses are found
// in one backward pass (next_uses.hpp), and the slots kept in a heap by how far ahead their page is
// needed next.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frames.hpp"
#include "next_uses.hpp"
#include "opt_heap.hpp"
#include "rules/rule.hpp"

namespace pagemodel {

class OptRule {
public:
    static constexpr bool ticks = false;
    static constexpr bool usesReferenced = false;
    static constexpr bool usesLastUse = false;

    explicit OptRule(const RuleSettings& settings)
        : nextUses_(settings.nextUses),
          references_(settings.references),
          distance_(settings.frames, 0),
          farthest_(settings.frames) {}

    // A page's next use only moves farther ahead.
    void hit(FrameBits& bits, std::size_t slot) {
        distance_[slot] =
            distanceOf((*nextUses_)[bits.time - 1], bits.loadedAt[slot] - 1, references_);
        farthest_.grew(slot, distance_);
    }
    void loaded(FrameBits& bits, std::size_t slot, bool replaced) {
        distance_[slot] = distanceOf((*nextUses_)[bits.time - 1], bits.time - 1, references_);
        if (replaced)
            farthest_.update(slot, distance_);
        else
            farthest_.insert(slot, distance_);
    }
    std::size_t victim(FrameBits& /*bits*/) const { return farthest_.top(); }
    void tick(FrameBits& /*bits*/) {}

    [[nodiscard]] std::string why(const FrameBits& /*bits*/, std::size_t victim,
                                  const NameOfSlot& name) const {
        if (distance_[victim] >= references_) return name(victim) + " is not used again";
        return name(victim) + " is used again farthest ahead (at step " +
               std::to_string(distance_[victim] + 1) + ")";
    }

private:
    std::shared_ptr<const PageIds> nextUses_;
    std::size_t references_;
    std::vector<std::uint64_t> distance_;
    SlotHeap<std::greater<>> farthest_;
};

}  // namespace pagemodel
