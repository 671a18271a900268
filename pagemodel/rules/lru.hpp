// LRU, least recently used: the victim is the page referenced longest ago. The slots are kept in
// a list from the least to the most recently used one; a reference moves its slot to the end, and
// the victim is the slot at the front.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "frames.hpp"
#include "rules/rule.hpp"

namespace pagemodel {

class LruRule {
public:
    static constexpr bool ticks = false;
    static constexpr bool usesReferenced = false;
    static constexpr bool usesLastUse = true;

    explicit LruRule(const RuleSettings& settings)
        : older_(settings.frames, none), newer_(settings.frames, none) {}

    void hit(FrameBits& /*bits*/, std::size_t slot) {
        makeNewest(static_cast<std::uint32_t>(slot));
    }
    void loaded(FrameBits& /*bits*/, std::size_t slot, bool replaced) {
        if (replaced)
            makeNewest(static_cast<std::uint32_t>(slot));
        else
            append(static_cast<std::uint32_t>(slot));
    }
    std::size_t victim(FrameBits& /*bits*/) const { return oldest_; }
    void tick(FrameBits& /*bits*/) {}

    [[nodiscard]] static std::string why(const FrameBits& bits, std::size_t victim,
                                         const NameOfSlot& name) {
        return name(victim) + " was used least recently (last at step " +
               std::to_string(bits.lastUse[victim]) + ")";
    }

private:
    static constexpr auto none = std::numeric_limits<std::uint32_t>::max();

    void append(std::uint32_t slot) {
        older_[slot] = newest_;
        newer_[slot] = none;
        if (newest_ != none) newer_[newest_] = slot;
        newest_ = slot;
        if (oldest_ == none) oldest_ = slot;
    }

    void makeNewest(std::uint32_t slot) {
        if (slot == newest_) return;
        const std::uint32_t before = older_[slot];
        const std::uint32_t after = newer_[slot];  // not none: slot is not the newest
        if (before != none)
            newer_[before] = after;
        else
            oldest_ = after;
        older_[after] = before;
        append(slot);
    }

    std::vector<std::uint32_t> older_;
    std::vector<std::uint32_t> newer_;
    std::uint32_t oldest_ = none;
    std::uint32_t newest_ = none;
};

}  // namespace pagemodel
