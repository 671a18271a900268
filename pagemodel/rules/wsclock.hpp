// WSClock, the working set with window tau on a clock's hand. At a fault with every frame taken,
// from the hand: a page with R = 1 gets R = 0 and t as its time of last use, and the hand moves
// on; a page with R = 0, an age over tau and M = 0 is the victim; one with R = 0, an age over tau
// and M = 1 is written back at once (M = 0) and the hand moves on. When the hand is back where it
// started: if a page was written back on that turn the scan goes on, and finds the first clean
// old page; otherwise the victim is the first clean page from the start of the turn, and if every
// page is dirty, the page under the hand, written back. The new page takes the victim's slot and
// the hand moves to the slot after it; free slots are filled without moving it.
#pragma once

#include <string>

#include "frames.hpp"
#include "rules/rule.hpp"
#include "rules/working_set.hpp"

namespace pagemodel {

class WsclockRule {
public:
    static constexpr bool ticks = true;
    static constexpr bool usesReferenced = true;
    static constexpr bool usesLastUse = false;

    explicit WsclockRule(const RuleSettings& settings)
        : frames_(settings.frames), times_(settings.frames, settings.tau) {}

    void hit(FrameBits& /*bits*/, std::size_t /*slot*/) {}
    void loaded(FrameBits& bits, std::size_t slot, bool replaced) {
        times_.loaded(bits, slot);
        if (replaced) hand_ = next(slot);
    }
    std::size_t victim(FrameBits& bits) { return scan(bits).slot; }
    void tick(FrameBits& /*bits*/) {}

    [[nodiscard]] std::size_t hand() const { return hand_; }
    [[nodiscard]] std::uint64_t age(const FrameBits& bits, std::size_t slot) const {
        return times_.age(bits, slot);
    }

    [[nodiscard]] std::string why(const FrameBits& bits, std::size_t victim,
                                  const NameOfSlot& name) const {
        WsclockRule after = *this;
        FrameBits scanned = bits;
        const Found found = after.scan(scanned);
        const std::string from = "the hand, starting at frame " + std::to_string(hand_ + 1);
        const std::string tau = std::to_string(times_.tau());
        std::string written;  // only a victim found old can come after write-backs
        for (const std::size_t slot : scanned.writtenBack)
            written += (written.empty() ? "; on the way it writes back " : ", ") + name(slot);
        switch (found.why) {
            case Why::old:
                return from + ", clears R on referenced pages and stops at " + name(victim) +
                       ", the first with R = 0, an age over tau = " + tau + " and clean" + written;
            case Why::clean:
                return from + ", goes round once finding no clean page older than tau = " + tau +
                       ": " + name(victim) + " is the first clean page from where it started";
            case Why::underHand: break;
        }
        return from + ", goes round once finding no clean page older than tau = " + tau +
               ", and every page is dirty: the page under the hand goes, " + name(victim);
    }

private:
    enum class Why { old, clean, underHand };
    struct Found {
        std::size_t slot;
        Why why;
    };

    [[nodiscard]] std::size_t next(std::size_t slot) const {
        return slot + 1 == frames_ ? 0 : slot + 1;
    }

    Found scan(FrameBits& bits) {
        const std::size_t start = hand_;
        bool wroteBack = false;
        for (;;) {
            const std::size_t slot = hand_;
            if (bits.referenced[slot] != 0) {
                bits.referenced[slot] = 0;
                times_.used(bits, slot);
            } else if (times_.old(bits, slot)) {
                if (bits.modified[slot] == 0) return {slot, Why::old};
                bits.modified[slot] = 0;
                bits.writtenBack.push_back(slot);
                wroteBack = true;
            }
            hand_ = next(hand_);
            if (hand_ != start) continue;
            if (wroteBack) {
                wroteBack = false;
                continue;
            }
            for (std::size_t step = 0, at = start; step < frames_; ++step, at = next(at))
                if (bits.modified[at] == 0) return {at, Why::clean};
            bits.modified[start] = 0;
            bits.writtenBack.push_back(start);
            return {start, Why::underHand};
        }
    }

    std::size_t frames_;
    UseTimes times_;
    std::size_t hand_ = 0;
};

}  // namespace pagemodel
