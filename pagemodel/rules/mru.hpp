// MRU, most recently used: the victim is the page referenced last, which is the page of the
// reference just before the fault.
#pragma once

#include <string>

#include "frames.hpp"
#include "rules/rule.hpp"

namespace pagemodel {

class MruRule {
public:
    static constexpr bool ticks = false;
    static constexpr bool usesReferenced = false;
    static constexpr bool usesLastUse = true;

    explicit MruRule(const RuleSettings& /*settings*/) {}

    void hit(FrameBits& /*bits*/, std::size_t slot) { last_ = slot; }
    void loaded(FrameBits& /*bits*/, std::size_t slot, bool /*replaced*/) { last_ = slot; }
    std::size_t victim(FrameBits& /*bits*/) const { return last_; }
    void tick(FrameBits& /*bits*/) {}

    [[nodiscard]] static std::string why(const FrameBits& bits, std::size_t victim,
                                         const NameOfSlot& name) {
        return name(victim) + " was used most recently (at step " +
               std::to_string(bits.lastUse[victim]) + ")";
    }

private:
    std::size_t last_ = 0;
};

}  // namespace pagemodel
