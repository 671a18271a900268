// Random: the victim's slot is drawn from a generator seeded by the problem's seed, the same on
// every platform. It starts at the bitwise complement of the seed, so that its draws do not follow
// those of a random reference string made from the same seed.
#pragma once

#include <string>

#include "frames.hpp"
#include "generator.hpp"
#include "rules/rule.hpp"

namespace pagemodel {

class RandomRule {
public:
    static constexpr bool ticks = false;
    static constexpr bool usesReferenced = false;
    static constexpr bool usesLastUse = false;

    explicit RandomRule(const RuleSettings& settings)
        : frames_(settings.frames), generator_(~settings.seed) {}

    void hit(FrameBits& /*bits*/, std::size_t /*slot*/) {}
    void loaded(FrameBits& /*bits*/, std::size_t /*slot*/, bool /*replaced*/) {}
    std::size_t victim(FrameBits& /*bits*/) {
        return static_cast<std::size_t>(generator_.below(frames_));
    }
    void tick(FrameBits& /*bits*/) {}

    [[nodiscard]] static std::string why(const FrameBits& /*bits*/, std::size_t victim,
                                         const NameOfSlot& /*name*/) {
        return "frame " + std::to_string(victim + 1) + " was drawn at random";
    }

private:
    std::size_t frames_;
    basics::Generator generator_;
};

}  // namespace pagemodel
