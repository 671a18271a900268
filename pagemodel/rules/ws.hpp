// WS, the working set with window tau. At a fault with every frame taken the slots are scanned in
// order 1..k, each page with R = 1 getting t as its time of last use (R is not cleared): the
// victim is the first page with R = 0 and an age over tau; if there is none, the page with R = 0
// of the greatest age (the lowest slot among equals); if every page has R = 1, the first clean
// page in slot order, else slot 1's page.
#pragma once

#include <string>

#include "frames.hpp"
#include "rules/rule.hpp"
#include "rules/working_set.hpp"

namespace pagemodel {

class WsRule {
public:
    static constexpr bool ticks = true;
    static constexpr bool usesReferenced = true;
    static constexpr bool usesLastUse = false;

    explicit WsRule(const RuleSettings& settings) : times_(settings.frames, settings.tau) {}

    void hit(FrameBits& /*bits*/, std::size_t /*slot*/) {}
    void loaded(FrameBits& bits, std::size_t slot, bool /*replaced*/) { times_.loaded(bits, slot); }
    std::size_t victim(FrameBits& bits) {
        for (std::size_t slot = 0; slot < bits.used; ++slot)
            if (bits.referenced[slot] != 0) times_.used(bits, slot);
        return choose(bits).slot;
    }
    void tick(FrameBits& /*bits*/) {}

    [[nodiscard]] std::uint64_t age(const FrameBits& bits, std::size_t slot) const {
        return times_.age(bits, slot);
    }

    [[nodiscard]] std::string why(const FrameBits& bits, std::size_t victim,
                                  const NameOfSlot& name) const {
        WsRule after = *this;
        FrameBits scanned = bits;
        for (std::size_t slot = 0; slot < scanned.used; ++slot)
            if (scanned.referenced[slot] != 0) after.times_.used(scanned, slot);
        const Choice choice = after.choose(scanned);
        const std::string tau = std::to_string(times_.tau());
        const std::string age = std::to_string(after.age(scanned, victim));
        switch (choice.why) {
            case Why::old:
                return name(victim) + " has R = 0 and age " + age + ", more than tau = " + tau +
                       ": it has left the working set, the first such page in slot order";
            case Why::oldest:
                return "every page is in the working set (no page has R = 0 and an age over " +
                       tau + "): " + name(victim) + " has R = 0 and the greatest age, " + age;
            case Why::clean:
                return "every page was referenced since the last tick: " + name(victim) +
                       " is the first clean page in slot order";
            case Why::first: break;
        }
        return "every page was referenced since the last tick and is dirty: the page in frame 1, " +
               name(victim);
    }

private:
    enum class Why { old, oldest, clean, first };
    struct Choice {
        std::size_t slot;
        Why why;
    };

    [[nodiscard]] Choice choose(const FrameBits& bits) const {
        std::size_t oldest = notLoaded;
        for (std::size_t slot = 0; slot < bits.used; ++slot) {
            if (bits.referenced[slot] != 0) continue;
            if (times_.old(bits, slot)) return {slot, Why::old};
            if (oldest == notLoaded || times_.age(bits, slot) > times_.age(bits, oldest))
                oldest = slot;
        }
        if (oldest != notLoaded) return {oldest, Why::oldest};
        for (std::size_t slot = 0; slot < bits.used; ++slot)
            if (bits.modified[slot] == 0) return {slot, Why::clean};
        return {0, Why::first};
    }

    UseTimes times_;
};

}  // namespace pagemodel
