// Enhanced second chance: a clock over R and M. At a fault with every frame taken: (1) from the
// hand, one full turn looking for a page with R = 0 and M = 0, changing nothing; (2) if none, one
// full turn from the hand looking for R = 0 and M = 1, clearing R of every frame passed over;
// (3) if none, (1) and then (2) again. The first frame found is the victim; the new page takes
// its slot and the hand moves to the slot after it. Free slots are filled without moving the
// hand, which starts at slot 1.
//
// The slots of each class with R = 0 are kept as bits, so that a turn that would find nothing
// is not taken, and a turn's first find is a look at a word or two: a fault costs the R bits its
// second turn clears, each paid for by the reference that set it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bit_words.hpp"
#include "frames.hpp"
#include "rules/rule.hpp"

namespace pagemodel {

// A set of slots, and the first of them from a slot on, wrapping past the last.
class SlotSet {
public:
    explicit SlotSet(std::size_t slots) : words_((slots + 63) / 64, 0) {}

    void insert(std::size_t slot) {
        std::uint64_t& word = words_[slot / 64];
        const std::uint64_t bit = std::uint64_t{1} << (slot % 64);
        count_ += (word & bit) == 0 ? 1 : 0;
        word |= bit;
    }
    void erase(std::size_t slot) {
        std::uint64_t& word = words_[slot / 64];
        const std::uint64_t bit = std::uint64_t{1} << (slot % 64);
        count_ -= (word & bit) != 0 ? 1 : 0;
        word &= ~bit;
    }
    [[nodiscard]] bool empty() const { return count_ == 0; }
    // The first slot of the set from `from` on, wrapping; the set is not empty.
    [[nodiscard]] std::size_t firstFrom(std::size_t from) const {
        std::size_t word = from / 64;
        std::uint64_t bits = words_[word] & (~std::uint64_t{0} << (from % 64));
        while (bits == 0) {
            word = word + 1 == words_.size() ? 0 : word + 1;
            bits = words_[word];
        }
        return word * 64 + basics::bitwords::lowestSet(bits);
    }

private:
    std::vector<std::uint64_t> words_;
    std::size_t count_ = 0;
};

class EclockRule {
public:
    static constexpr bool ticks = false;
    static constexpr bool usesReferenced = true;
    static constexpr bool usesLastUse = false;

    explicit EclockRule(const RuleSettings& settings)
        : frames_(settings.frames), clean_(settings.frames), dirty_(settings.frames) {}

    // A referenced page is in neither set; a page loaded is referenced.
    void hit(FrameBits& /*bits*/, std::size_t slot) {
        clean_.erase(slot);
        dirty_.erase(slot);
    }
    void loaded(FrameBits& bits, std::size_t slot, bool replaced) {
        hit(bits, slot);
        if (replaced) hand_ = slot + 1 == frames_ ? 0 : slot + 1;
    }
    std::size_t victim(FrameBits& bits) { return search(bits.referenced, bits.modified).slot; }
    void tick(FrameBits& /*bits*/) {}

    [[nodiscard]] std::size_t hand() const { return hand_; }

    [[nodiscard]] std::string why(const FrameBits& bits, std::size_t victim,
                                  const NameOfSlot& name) const {
        std::vector<Flag> referenced = bits.referenced;
        const std::size_t turn = EclockRule(*this).search(referenced, bits.modified).turn;
        const std::string from = "from frame " + std::to_string(hand_ + 1);
        const std::string page = name(victim);
        switch (turn) {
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

    // The turns, R changed as they change it. A turn that finds nothing leaves nothing changed
    // but the R bits the second turn clears: turn 1 is taken only when a clean page has R = 0,
    // and turn 2 stops at the first dirty one, clearing the R of those before it.
    Found search(std::vector<Flag>& referenced, const std::vector<Flag>& modified) {
        if (!clean_.empty()) return {clean_.firstFrom(hand_), 1};
        const std::size_t stop = dirty_.empty() ? hand_ : dirty_.firstFrom(hand_);
        for (std::size_t slot = hand_;;) {
            if (!dirty_.empty() && slot == stop) return {slot, 2};
            referenced[slot] = 0;
            (modified[slot] != 0 ? dirty_ : clean_).insert(slot);
            slot = slot + 1 == frames_ ? 0 : slot + 1;
            if (slot == hand_) break;
        }
        // Every R was set, and is clear now.
        if (!clean_.empty()) return {clean_.firstFrom(hand_), 3};
        return {hand_, 4};
    }

    std::size_t frames_;
    std::size_t hand_ = 0;
    SlotSet clean_;  // the slots with R = 0 and M = 0
    SlotSet dirty_;  // the slots with R = 0 and M = 1
};

}  // namespace pagemodel
