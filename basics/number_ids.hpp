// Whole numbers of 64 bits, each given a small number (its id) the first time it is seen and found
// again by open addressing: Fibonacci hashing and linear probing in a table kept at most half
// full. No node is followed and no string made to find one, which a node-based map took an eighth
// of blocksim's time for. blocksim's file names (their bytes packed in a number) and pagesim's page
// numbers of a valgrind trace are looked up here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace basics {

class NumberIds {
public:
    // The id of `key`; for a key not seen before, the one newId() gives, kept from then on.
    template <typename NewId>
    std::uint32_t idOf(std::uint64_t key, NewId newId) {
        if (2 * (used_ + 1) > slots_.size()) grow();
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = slotOf(key, bits_);; at = (at + 1) & mask) {
            Slot& slot = slots_[at];
            if (slot.id == none) {
                slot = {key, newId()};
                ++used_;
                return slot.id;
            }
            if (slot.key == key) return slot.id;
        }
    }

private:
    static constexpr std::uint32_t none = UINT32_MAX;  // an empty slot's id
    struct Slot {
        std::uint64_t key = 0;
        std::uint32_t id = none;
    };

    // The slot a key's search starts at: the key's bits well stirred, the highest taken.
    static std::size_t slotOf(std::uint64_t key, unsigned bits) {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64U - bits));
    }

    // Twice the slots, each key put again.
    void grow() {
        bits_ = bits_ == 0 ? 8 : bits_ + 1;
        std::vector<Slot> old(std::size_t{1} << bits_);
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (const Slot& slot : old) {
            if (slot.id == none) continue;
            std::size_t at = slotOf(slot.key, bits_);
            while (slots_[at].id != none) at = (at + 1) & mask;
            slots_[at] = slot;
        }
    }

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
    unsigned bits_ = 0;  // slots_ has 2^bits_ slots
};

}  // namespace basics
