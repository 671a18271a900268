// NFU, not frequently used: a counter per frame, 0 when a page is loaded, to which R is added at
// each tick. The victim has the smallest counter (counters.hpp says how ties go).
#pragma once

#include <string>

#include "frames.hpp"
#include "rules/counters.hpp"
#include "rules/rule.hpp"

namespace pagemodel {

class NfuRule {
public:
    static constexpr bool ticks = true;
    static constexpr bool usesReferenced = true;
    static constexpr bool usesLastUse = false;

    explicit NfuRule(const RuleSettings& settings) : counters_(settings.frames) {}

    void hit(FrameBits& /*bits*/, std::size_t /*slot*/) {}
    void loaded(FrameBits& /*bits*/, std::size_t slot, bool /*replaced*/) {
        counters_.loaded(slot);
    }
    std::size_t victim(FrameBits& bits) const { return counters_.smallest(bits); }
    void tick(FrameBits& bits) {
        for (std::size_t slot = 0; slot < bits.used; ++slot)
            counters_[slot] += bits.referenced[slot];
    }

    [[nodiscard]] std::uint64_t counter(std::size_t slot) const { return counters_[slot]; }
    [[nodiscard]] static std::string counterText(std::uint64_t counter) {
        return std::to_string(counter);
    }

    [[nodiscard]] std::string why(const FrameBits& bits, std::size_t victim,
                                  const NameOfSlot& name) const {
        return counters_.why(bits, victim, name, counterText);
    }

private:
    FrameCounters counters_;
};

}  // namespace pagemodel
