// LFU, least frequently used, and MFU, most frequently used: a count of references per frame, 1
// when a page is loaded and raised at each hit (a page that leaves and comes back starts again).
// LFU's victim has the smallest count, MFU's the largest; ties go to the page loaded earliest.
// The slots are kept in a heap by count and load time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frames.hpp"
#include "opt_heap.hpp"
#include "rules/rule.hpp"

namespace pagemodel {

// `Most`: MFU's rule; else LFU's.
template <bool Most>
class CountingRule {
public:
    static constexpr bool ticks = false;
    static constexpr bool usesReferenced = false;
    static constexpr bool usesLastUse = false;

    explicit CountingRule(const RuleSettings& settings)
        : counts_(settings.frames, 0), keys_(settings.frames, 0), heap_(settings.frames) {}

    void hit(FrameBits& bits, std::size_t slot) {
        ++counts_[slot];
        keys_[slot] = keyOf(bits, slot);
        heap_.grew(slot, keys_);
    }
    void loaded(FrameBits& bits, std::size_t slot, bool replaced) {
        counts_[slot] = 1;
        keys_[slot] = keyOf(bits, slot);
        if (!replaced)
            heap_.insert(slot, keys_);
        else if (Most)
            heap_.sink(slot, keys_);  // once used and loaded last, it comes after every other
        else
            heap_.update(slot, keys_);
    }
    std::size_t victim(FrameBits& /*bits*/) const { return heap_.top(); }
    void tick(FrameBits& /*bits*/) {}

    [[nodiscard]] std::uint64_t counter(std::size_t slot) const { return counts_[slot]; }
    [[nodiscard]] static std::string counterText(std::uint64_t counter) {
        return std::to_string(counter);
    }

    [[nodiscard]] std::string why(const FrameBits& bits, std::size_t victim,
                                  const NameOfSlot& name) const {
        std::size_t equal = 0;
        for (std::size_t slot = 0; slot < bits.used; ++slot)
            if (counts_[slot] == counts_[victim]) ++equal;
        const std::uint64_t count = counts_[victim];
        std::string text = name(victim) + " was used the " + (Most ? "most" : "fewest") +
                           " times since it came in: " + std::to_string(count) +
                           (count == 1 ? " time" : " times");
        if (equal > 1)
            text += "; of the " + std::to_string(equal) +
                    " pages used as often it was loaded earliest (at step " +
                    std::to_string(bits.loadedAt[victim]) + ")";
        return text;
    }

private:
    // The count above and the load time below: among equal counts, the earlier load comes first,
    // whichever way the heap is ordered.
    [[nodiscard]] std::uint64_t keyOf(const FrameBits& bits, std::size_t slot) const {
        const std::uint64_t loaded = bits.loadedAt[slot];
        return counts_[slot] << 32U | (Most ? UINT32_MAX - loaded : loaded);
    }

    using Order = std::conditional_t<Most, std::greater<>, std::less<>>;

    std::vector<std::uint64_t> counts_;
    std::vector<std::uint64_t> keys_;
    SlotHeap<Order> heap_;
};

using LfuRule = CountingRule<false>;
using MfuRule = CountingRule<true>;

}  // namespace pagemodel
