// Enhanced second chance: a clock over R and M. At a fault with every frame taken: (1) from the
// hand, one full turn looking for a page with R = 0 and M = 0, changing nothing; (2) if none, one
// full turn from the hand looking for R = 0 and M = 1, clearing R of every frame passed over;
// (3) if none, (1) and then (2) again. The first frame found is the victim; the new page takes
// its slot and the hand moves to the slot after it. Free slots are filled without moving the
// hand, which starts at slot 1.
#pragma once

#include <string>
#include <vector>

#include "frames.hpp"
#include "rules/rule.hpp"

namespace pagemodel {

class EclockRule {
public:
    static constexpr bool ticks = false;
    static constexpr bool usesReferenced = true;
    static constexpr bool usesLastUse = false;

    explicit EclockRule(const RuleSettings& settings) : frames_(settings.frames) {}

    void hit(FrameBits& /*bits*/, std::size_t /*slot*/) {}
    void loaded(FrameBits& /*bits*/, std::size_t slot, bool replaced) {
        if (replaced) hand_ = slot + 1 == frames_ ? 0 : slot + 1;
    }
    std::size_t victim(FrameBits& bits) const {
        return search(bits.referenced, bits.modified).slot;
    }
    void tick(FrameBits& /*bits*/) {}

    [[nodiscard]] std::size_t hand() const { return hand_; }

    [[nodiscard]] std::string why(const FrameBits& bits, std::size_t victim,
                                  const NameOfSlot& name) const {
        std::vector<Flag> referenced = bits.referenced;
        const std::size_t turns = search(referenced, bits.modified).turn;
        const std::string from = "from frame " + std::to_string(hand_ + 1);
        const std::string page = name(victim);
        switch (turns) {
            case 1:
                return "the hand's first turn " + from + " looks for a page neither referenced " +
                       "nor modified (R = 0, M = 0), and finds " + page;
            case 2:
                return "no page has R = 0 and M = 0; the second turn " + from +
                       " looks for R = 0 and M = 1, clearing R as it passes, and finds " + page;
            case 3:
                return "no page had R = 0 on the first two turns " + from +
                       ", which cleared every R; the third turn finds " + page +
                       ", now R = 0 and M = 0";
            default: break;
        }
        return "every page is dirty, and the first two turns " + from +
               " cleared every R; the fourth turn finds " + page + ", now R = 0 and M = 1";
    }

private:
    struct Found {
        std::size_t slot;
        unsigned turn;  // 1 to 4
    };

    // The turns, R changed as they change it.
    Found search(std::vector<Flag>& referenced, const std::vector<Flag>& modified) const {
        unsigned turn = 0;
        for (;;) {
            ++turn;
            const bool dirtyWanted = turn % 2 == 0;
            for (std::size_t step = 0; step < frames_; ++step) {
                const std::size_t slot = (hand_ + step) % frames_;
                if (referenced[slot] == 0 && (modified[slot] != 0) == dirtyWanted)
                    return {slot, turn};
                if (dirtyWanted) referenced[slot] = 0;
            }
        }
    }

    std::size_t frames_;
    std::size_t hand_ = 0;
};

}  // namespace pagemodel
