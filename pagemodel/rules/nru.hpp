// NRU, not recently used: each page is in a class, 2R + M, R sampled since the last tick. The
// victim comes from the lowest class held (0: not referenced, clean; 1: not referenced, dirty;
// 2: referenced, clean; 3: referenced, dirty), and within it is the page loaded earliest.
#pragma once

#include <string>

#include "frames.hpp"
#include "rules/rule.hpp"

namespace pagemodel {

class NruRule {
public:
    static constexpr bool ticks = true;
    static constexpr bool usesReferenced = true;
    static constexpr bool usesLastUse = false;

    explicit NruRule(const RuleSettings& /*settings*/) {}

    void hit(FrameBits& /*bits*/, std::size_t /*slot*/) {}
    void loaded(FrameBits& /*bits*/, std::size_t /*slot*/, bool /*replaced*/) {}
    static std::size_t victim(FrameBits& bits) { return lowest(bits); }
    void tick(FrameBits& /*bits*/) {}

    [[nodiscard]] static std::string why(const FrameBits& bits, std::size_t victim,
                                         const NameOfSlot& name) {
        static const char* const classes[] = {"not referenced since the last tick, and clean",
                                              "not referenced since the last tick, but dirty",
                                              "referenced since the last tick, and clean",
                                              "referenced since the last tick, and dirty"};
        const unsigned chosen = classOf(bits, victim);
        std::size_t alike = 0;
        for (std::size_t slot = 0; slot < bits.used; ++slot)
            if (classOf(bits, slot) == chosen) ++alike;
        std::string text = name(victim) + " is in class " + std::to_string(chosen) +
                           ", the lowest class held: " + classes[chosen];
        if (alike > 1)
            text += "; of the " + std::to_string(alike) +
                    " pages in that class it was loaded earliest (at step " +
                    std::to_string(bits.loadedAt[victim]) + ")";
        return text;
    }

private:
    static unsigned classOf(const FrameBits& bits, std::size_t slot) {
        return 2U * bits.referenced[slot] + bits.modified[slot];
    }

    static std::size_t lowest(const FrameBits& bits) {
        std::size_t best = 0;
        for (std::size_t slot = 1; slot < bits.used; ++slot) {
            const unsigned here = classOf(bits, slot);
            const unsigned was = classOf(bits, best);
            if (here < was || (here == was && bits.loadedAt[slot] < bits.loadedAt[best]))
                best = slot;
        }
        return best;
    }
};

}  // namespace pagemodel
