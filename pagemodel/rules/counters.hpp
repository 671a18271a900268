// What NFU and aging share: a counter per frame, 0 when a page is loaded and changed at each tick
// by the rule; the victim has the smallest counter, among equal counters a page with R = 0 before
// one with R = 1, and then the page loaded earliest.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frames.hpp"
#include "rules/rule.hpp"

namespace pagemodel {

class FrameCounters {
public:
    explicit FrameCounters(std::size_t frames) : counters_(frames, 0) {}

    void loaded(std::size_t slot) { counters_[slot] = 0; }
    [[nodiscard]] std::uint64_t operator[](std::size_t slot) const { return counters_[slot]; }
    std::uint64_t& operator[](std::size_t slot) { return counters_[slot]; }

    [[nodiscard]] std::size_t smallest(const FrameBits& bits) const {
        std::size_t best = 0;
        for (std::size_t slot = 1; slot < bits.used; ++slot)
            if (comesFirst(bits, slot, best)) best = slot;
        return best;
    }

    // Why `victim` was the smallest, a counter written by `shown`: "3 has the smallest counter,
    // 2; of the 2 pages with that counter it has R = 0".
    template <typename Shown>
    [[nodiscard]] std::string why(const FrameBits& bits, std::size_t victim, const NameOfSlot& name,
                                  Shown shown) const {
        std::size_t equal = 0;
        std::size_t alike = 0;  // with that counter and the same R
        for (std::size_t slot = 0; slot < bits.used; ++slot) {
            if (counters_[slot] != counters_[victim]) continue;
            ++equal;
            if (bits.referenced[slot] == bits.referenced[victim]) ++alike;
        }
        std::string text = name(victim) + " has the smallest counter, " + shown(counters_[victim]);
        const std::string among = "; of the " + std::to_string(equal) + " pages with that counter";
        if (alike < equal) text += among + " it has R = 0 (not referenced since the last tick)";
        if (alike > 1)
            text += (alike < equal ? ", and of those" : among) +
                    " it was loaded earliest (at step " + std::to_string(bits.loadedAt[victim]) +
                    ")";
        return text;
    }

private:
    [[nodiscard]] bool comesFirst(const FrameBits& bits, std::size_t a, std::size_t b) const {
        if (counters_[a] != counters_[b]) return counters_[a] < counters_[b];
        if (bits.referenced[a] != bits.referenced[b])
            return bits.referenced[a] < bits.referenced[b];
        return bits.loadedAt[a] < bits.loadedAt[b];
    }

    std::vector<std::uint64_t> counters_;
};

}  // namespace pagemodel
