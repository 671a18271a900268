// Aging: a counter of B bits per frame, 0 when a page is loaded; at each tick it is shifted one
// bit right and R put into its top bit. The victim has the smallest counter (counters.hpp says how
// ties go). A counter is shown as its B bits, the top one first.
#pragma once

#include <string>

#include "frames.hpp"
#include "rules/counters.hpp"
#include "rules/rule.hpp"

namespace pagemodel {

class AgingRule {
public:
    static constexpr bool ticks = true;
    static constexpr bool usesReferenced = true;
    static constexpr bool usesLastUse = false;

    explicit AgingRule(const RuleSettings& settings)
        : counters_(settings.frames), bits_(settings.agingBits) {}

    void hit(FrameBits& /*bits*/, std::size_t /*slot*/) {}
    void loaded(FrameBits& /*bits*/, std::size_t slot, bool /*replaced*/) {
        counters_.loaded(slot);
    }
    std::size_t victim(FrameBits& bits) const { return counters_.smallest(bits); }
    void tick(FrameBits& bits) {
        for (std::size_t slot = 0; slot < bits.used; ++slot)
            counters_[slot] = counters_[slot] >> 1U | std::uint64_t{bits.referenced[slot]}
                                                          << (bits_ - 1);
    }

    [[nodiscard]] std::uint64_t counter(std::size_t slot) const { return counters_[slot]; }
    [[nodiscard]] std::string counterText(std::uint64_t counter) const {
        std::string text(bits_, '0');
        for (std::size_t bit = 0; bit < bits_; ++bit)
            if ((counter >> (bits_ - 1 - bit) & 1U) != 0) text[bit] = '1';
        return text;
    }

    [[nodiscard]] std::string why(const FrameBits& bits, std::size_t victim,
                                  const NameOfSlot& name) const {
        return counters_.why(bits, victim, name,
                             [this](std::uint64_t counter) { return counterText(counter); });
    }

private:
    FrameCounters counters_;
    std::size_t bits_;
};

}  // namespace pagemodel
