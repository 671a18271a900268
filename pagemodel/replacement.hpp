// The replacement policies over k frames, one reference at a time, each step telling hit or
// fault, the victim, the pages written back and the frames after it; and their totals, from a
// whole reference string or from references as they arrive. The policies are in policy.hpp, each
// rule in rules/, what is said of the totals in totals.hpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frames.hpp"
#include "pages.hpp"
#include "policy.hpp"
#include "rules/rule.hpp"
#include "totals.hpp"

namespace pagemodel {

inline constexpr std::size_t minFrames = 1;
inline constexpr std::size_t maxFrames = 65536;

// The settings a run may be given, each read by the policies that use it (policy.hpp), and
// their ranges.
struct Settings {
    std::uint64_t seed = 0;
    std::size_t tick = 4;
    std::size_t agingBits = 8;
    std::uint64_t tau = 8;
};
inline constexpr std::size_t mostTick = 1000000;
inline constexpr std::size_t mostAgingBits = 32;
inline constexpr std::uint64_t mostTau = 2147483647;

// What a run of a policy needs besides its frame count: the references (their pages numbered
// below distinctPages, and which are writes) and the settings.
struct Problem {
    const PageIds& pages;
    std::size_t distinctPages;
    Settings settings;
    const Writes* writes = nullptr;  // none: no reference is a write
};

// One policy's run, behind the rule it was made with.
class Replay;

// One policy replaying a reference string, a reference at a time.
class Simulation {
public:
    Simulation(Policy policy, std::size_t frames, const Problem& problem);
    // The same replay, as far as it has gone.
    Simulation(const Simulation& other);
    Simulation& operator=(const Simulation& other) = delete;
    Simulation(Simulation&& other) noexcept;
    Simulation& operator=(Simulation&& other) = delete;
    ~Simulation();

    [[nodiscard]] bool done() const { return position_ == pages_.size(); }
    // Replays the next reference; only while not done().
    Step<PageId> next();
    // Whether the last reference was a write.
    [[nodiscard]] bool wrote() const;

    // After the last step: the slots, the first used() of which hold pages, and what each holds
    // beside its page.
    [[nodiscard]] const std::vector<PageId>& slots() const;
    [[nodiscard]] std::size_t used() const;
    [[nodiscard]] const FrameBits& bits() const;
    // The pages the last step wrote back, in order.
    [[nodiscard]] const std::vector<PageId>& writtenBack() const;
    // What the policy shows of its frames (its row's `shows`), after the last step: the hand's
    // slot, a slot's counter as shown ("3", "01100000"), a slot's age.
    [[nodiscard]] std::optional<std::size_t> hand() const;
    [[nodiscard]] std::optional<std::string> counter(std::size_t slot) const;
    [[nodiscard]] std::optional<std::uint64_t> age(std::size_t slot) const;
    [[nodiscard]] Totals totals() const;

    // Why the policy will choose the page in `victim` at the next step, which replaces a page,
    // asked before next() replays it: "2 was used least recently (last at step 3)".
    [[nodiscard]] std::string why(std::size_t victim, const NameOfSlot& name) const;

private:
    std::unique_ptr<Replay> replay_;
    const PageIds& pages_;
    const Writes* writes_;
    std::size_t position_ = 0;
    std::size_t faults_ = 0;
    std::size_t writeBacks_ = 0;
    std::uint32_t lastWriteBacks_ = 0;  // of the last step
};

// The totals of a whole replay, without keeping the steps.
Totals totalsOf(Policy policy, std::size_t frames, const Problem& problem);

// The totals of a policy that does not look ahead, counted as the references arrive, a batch at
// a time, so that they need not be stored.
class Tally {
public:
    Tally(Policy policy, std::size_t frames, const Settings& settings);
    Tally(Tally&& other) noexcept;
    Tally& operator=(Tally&& other) noexcept;
    ~Tally();

    // `count` references; which of them are writes, in `writes` from `from` on (none: no write).
    void add(const PageId* pages, std::size_t count, const Writes* writes, std::size_t from);
    [[nodiscard]] Totals totals() const;

private:
    std::unique_ptr<Replay> replay_;
    Totals totals_;
};

}  // namespace pagemodel
