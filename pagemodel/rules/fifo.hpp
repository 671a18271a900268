// FIFO, first in, first out: the victim is the page loaded earliest. Slots fill 0, 1, ..., k - 1,
// and each fault after that replaces the slot after the one replaced last: that slot always holds
// the page loaded earliest, so one hand that moves on at each replacement, wrapping, names it.
// pagefifo runs this rule too, on byte pages over three frames.
#pragma once

#include <string>

#include "frames.hpp"
#include "rules/rule.hpp"

namespace pagemodel {

class FifoRule {
public:
    static constexpr bool ticks = false;
    static constexpr bool usesReferenced = false;
    static constexpr bool usesLastUse = false;

    explicit FifoRule(const RuleSettings& settings) : frames_(settings.frames) {}

    void hit(FrameBits& /*bits*/, std::size_t /*slot*/) {}
    void loaded(FrameBits& /*bits*/, std::size_t /*slot*/, bool /*replaced*/) {}
    std::size_t victim(FrameBits& /*bits*/) {
        const std::size_t slot = hand_;
        hand_ = hand_ + 1 == frames_ ? 0 : hand_ + 1;
        return slot;
    }
    void tick(FrameBits& /*bits*/) {}

    [[nodiscard]] static std::string why(const FrameBits& bits, std::size_t victim,
                                         const NameOfSlot& name) {
        return name(victim) + " has been in memory longest (loaded at step " +
               std::to_string(bits.loadedAt[victim]) + ")";
    }

private:
    std::size_t frames_;
    std::size_t hand_ = 0;
};

}  // namespace pagemodel
