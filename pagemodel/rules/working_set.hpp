// What the working set rules share: each frame keeps the time its page was last used, t when it
// is loaded and set to t again at a fault when R shows it was referenced since the last tick; a
// page whose age, t less that time, is more than the window tau has left the working set.
#pragma once

#include <cstdint>
#include <vector>

#include "frames.hpp"
#include "rules/rule.hpp"

namespace pagemodel {

class UseTimes {
public:
    UseTimes(std::size_t frames, std::uint64_t tau) : lastUse_(frames, 0), tau_(tau) {}

    void loaded(const FrameBits& bits, std::size_t slot) { lastUse_[slot] = bits.time; }
    void used(const FrameBits& bits, std::size_t slot) { lastUse_[slot] = bits.time; }
    [[nodiscard]] std::uint64_t age(const FrameBits& bits, std::size_t slot) const {
        return bits.time - lastUse_[slot];
    }
    [[nodiscard]] bool old(const FrameBits& bits, std::size_t slot) const {
        return age(bits, slot) > tau_;
    }
    [[nodiscard]] std::uint64_t tau() const { return tau_; }

private:
    std::vector<std::size_t> lastUse_;
    std::uint64_t tau_;
};

}  // namespace pagemodel
