// The replacement policies over k frames, one reference at a time: FIFO, LRU, OPT, Clock and
// Random, each step telling hit or fault, the victim and the slots after it; and their totals,
// from a whole reference string or from references as they arrive. Their names are in policy.hpp,
// what is said of the totals in totals.hpp, OPT's next uses in opt.hpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "frames.hpp"
#include "opt.hpp"
#include "pages.hpp"
#include "policy.hpp"
#include "totals.hpp"

namespace pagemodel {

inline constexpr std::size_t minFrames = 1;
inline constexpr std::size_t maxFrames = 65536;

// What a run of a policy needs besides its frame count. Random draws its victims from a
// generator started at the bitwise complement of the seed, so that they do not follow the draws
// of a random reference string made from the same seed.
struct Problem {
    const PageIds& pages;
    std::size_t distinctPages;
    std::uint64_t seed = 0;
};

// Clock's state: the slot the hand points at, and a use bit (0 or 1) per slot.
struct ClockHand {
    std::size_t slot;
    const std::uint8_t* useBits;
};

// One policy replaying a reference string, a reference at a time.
class Simulation {
public:
    Simulation(Policy policy, std::size_t frames, const Problem& problem);
    Simulation(Simulation&& other) noexcept;
    Simulation& operator=(Simulation&& other) noexcept;
    ~Simulation();

    [[nodiscard]] bool done() const;
    // Replays the next reference; only while not done().
    Step<PageId> next();
    // The slots after the last step: the first used() of them hold pages.
    [[nodiscard]] const std::vector<PageId>& slots() const;
    [[nodiscard]] std::size_t used() const;
    // Clock's hand and use bits after the last step; nothing for the other policies.
    [[nodiscard]] std::optional<ClockHand> clockHand() const;

    struct Replay;

private:
    std::unique_ptr<Replay> replay_;
};

// The totals of a whole replay, without keeping the steps.
Totals totalsOf(Policy policy, std::size_t frames, const Problem& problem);

// Whether a policy looks ahead (OPT): it needs the whole reference string before its first step.
inline bool looksAhead(Policy policy) { return policy == Policy::opt; }

// The totals of a policy that does not look ahead, counted as the references arrive, a batch at
// a time, so that they need not be stored.
class Tally {
public:
    Tally(Policy policy, std::size_t frames, std::uint64_t seed);
    Tally(Tally&& other) noexcept;
    Tally& operator=(Tally&& other) noexcept;
    ~Tally();

    void add(const PageId* pages, std::size_t count);
    [[nodiscard]] Totals totals() const;

    struct Counting;

private:
    std::unique_ptr<Counting> counting_;
};

}  // namespace pagemodel
