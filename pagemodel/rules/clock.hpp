// Clock, or second chance: R is the use bit. At a fault with every frame taken the hand clears
// each R that is set as it passes, and the first slot whose R is clear is the victim; the hand
// then moves on one. Free slots are filled without moving the hand, which starts at slot 1.
#pragma once

#include <string>

#include "frames.hpp"
#include "rules/rule.hpp"

namespace pagemodel {

class ClockRule {
public:
    static constexpr bool ticks = false;
    static constexpr bool usesReferenced = true;
    static constexpr bool usesLastUse = false;

    explicit ClockRule(const RuleSettings& settings) : frames_(settings.frames) {}

    void hit(FrameBits& /*bits*/, std::size_t /*slot*/) {}
    void loaded(FrameBits& /*bits*/, std::size_t /*slot*/, bool replaced) {
        if (replaced) moveHand();
    }
    std::size_t victim(FrameBits& bits) {
        while (bits.referenced[hand_] != 0) {
            bits.referenced[hand_] = 0;
            moveHand();
        }
        return hand_;
    }
    void tick(FrameBits& /*bits*/) {}

    [[nodiscard]] std::size_t hand() const { return hand_; }

    [[nodiscard]] std::string why(const FrameBits& /*bits*/, std::size_t victim,
                                  const NameOfSlot& name) const {
        return "the hand, starting at frame " + std::to_string(hand_ + 1) +
               ", clears each use bit that is set as it passes and stops at " + name(victim) +
               ", whose bit is clear";
    }

private:
    void moveHand() { hand_ = hand_ + 1 == frames_ ? 0 : hand_ + 1; }

    std::size_t frames_;
    std::size_t hand_ = 0;
};

}  // namespace pagemodel
