// The policies replayed a reference at a time (LRU, OPT, Clock, Random here; FIFO in frames.hpp,
// where pagefifo shares it), one of them chosen at run time, and the totals of a whole replay.
#include "replacement.hpp"

#include <functional>
#include <limits>
#include <utility>
#include <variant>

#include "opt_heap.hpp"
#include "random.hpp"

namespace pagemodel {
namespace {

using IndexedFrames = Frames<PageId, SlotIndex>;
using Fault = Step<PageId>;

constexpr auto noSlot = std::numeric_limits<std::uint32_t>::max();

Fault hitIn(std::size_t slot) { return {true, slot, false, PageId{}}; }

class FifoPolicy {
public:
    FifoPolicy(std::size_t frames, const Problem& problem)
        : fifo_(frames, SlotIndex(problem.distinctPages)) {}
    Fault reference(PageId page, std::size_t /*position*/) { return fifo_.reference(page); }
    [[nodiscard]] const IndexedFrames& frames() const { return fifo_.frames(); }

private:
    Fifo<PageId, SlotIndex> fifo_;
};

// Least recently used: the slots in a list from the least to the most recently used one; a
// reference moves its slot to the end, and a fault replaces the page at the front.
class LruPolicy {
public:
    LruPolicy(std::size_t frames, const Problem& problem)
        : frames_(frames, SlotIndex(problem.distinctPages)),
          older_(frames, noSlot),
          newer_(frames, noSlot) {}

    Fault reference(PageId page, std::size_t /*position*/) {
        if (const std::size_t slot = frames_.find(page); slot != notLoaded) {
            makeNewest(static_cast<std::uint32_t>(slot));
            return hitIn(slot);
        }
        if (!frames_.full()) {
            const Fault fault = frames_.fill(page);
            append(static_cast<std::uint32_t>(fault.slot));
            return fault;
        }
        const std::uint32_t slot = oldest_;
        makeNewest(slot);
        return frames_.replace(slot, page);
    }
    [[nodiscard]] const IndexedFrames& frames() const { return frames_; }

private:
    void append(std::uint32_t slot) {
        older_[slot] = newest_;
        newer_[slot] = noSlot;
        if (newest_ != noSlot) newer_[newest_] = slot;
        newest_ = slot;
        if (oldest_ == noSlot) oldest_ = slot;
    }

    void makeNewest(std::uint32_t slot) {
        if (slot == newest_) return;
        const std::uint32_t before = older_[slot];
        const std::uint32_t after = newer_[slot];  // not noSlot: slot is not the newest
        if (before != noSlot)
            newer_[before] = after;
        else
            oldest_ = after;
        older_[after] = before;
        append(slot);
    }

    IndexedFrames frames_;
    std::vector<std::uint32_t> older_;
    std::vector<std::uint32_t> newer_;
    std::uint32_t oldest_ = noSlot;
    std::uint32_t newest_ = noSlot;
};

// Optimal: the victim is the page whose next use is farthest ahead. The next uses are found in
// one backward pass, and the slots kept in a heap by how far ahead their page is needed next.
// A page never used again is farther than any use; among those, the one loaded earliest goes.
class OptPolicy {
public:
    OptPolicy(std::size_t frames, const Problem& problem)
        : frames_(frames, SlotIndex(problem.distinctPages)),
          references_(problem.pages.size()),
          nextUse_(nextUsesOf(problem.pages, problem.distinctPages)),
          distance_(frames, 0),
          loadedAt_(frames, 0),
          farthest_(frames) {}

    Fault reference(PageId page, std::size_t position) {
        if (const std::size_t slot = frames_.find(page); slot != notLoaded) {
            distance_[slot] = distanceOf(nextUse_[position], loadedAt_[slot], references_);
            farthest_.grew(slot, distance_);  // a page's next use only moves farther ahead
            return hitIn(slot);
        }
        const Fault fault =
            frames_.full() ? frames_.replace(farthest_.top(), page) : frames_.fill(page);
        loadedAt_[fault.slot] = position;
        distance_[fault.slot] = distanceOf(nextUse_[position], position, references_);
        if (fault.replaced)
            farthest_.update(fault.slot, distance_);
        else
            farthest_.insert(fault.slot, distance_);
        return fault;
    }
    [[nodiscard]] const IndexedFrames& frames() const { return frames_; }

private:
    IndexedFrames frames_;
    std::size_t references_;
    PageIds nextUse_;  // for each position, the next with the same page
    std::vector<std::uint64_t> distance_;
    std::vector<std::size_t> loadedAt_;
    SlotHeap<std::greater<>> farthest_;
};

// Clock, or second chance: a use bit per slot, set when its page is loaded and at each hit. At a
// fault with every slot taken the hand clears set bits as it passes them, and the first slot
// whose bit is clear is replaced; the hand then moves on one. Free slots are filled without
// moving the hand.
class ClockPolicy {
public:
    ClockPolicy(std::size_t frames, const Problem& problem)
        : frames_(frames, SlotIndex(problem.distinctPages)), used_(frames, 0) {}

    Fault reference(PageId page, std::size_t /*position*/) {
        if (const std::size_t slot = frames_.find(page); slot != notLoaded) {
            used_[slot] = 1;
            return hitIn(slot);
        }
        if (!frames_.full()) {
            const Fault fault = frames_.fill(page);
            used_[fault.slot] = 1;
            return fault;
        }
        while (used_[hand_] != 0) {
            used_[hand_] = 0;
            moveHand();
        }
        const Fault fault = frames_.replace(hand_, page);
        used_[hand_] = 1;
        moveHand();
        return fault;
    }
    [[nodiscard]] const IndexedFrames& frames() const { return frames_; }
    [[nodiscard]] ClockHand hand() const { return {hand_, used_.data()}; }

private:
    void moveHand() { hand_ = hand_ + 1 == frames_.count() ? 0 : hand_ + 1; }

    IndexedFrames frames_;
    std::vector<std::uint8_t> used_;  // a byte a slot: faster than packed bits
    std::size_t hand_ = 0;
};

class RandomPolicy {
public:
    RandomPolicy(std::size_t frames, const Problem& problem)
        : frames_(frames, SlotIndex(problem.distinctPages)), generator_(~problem.seed) {}

    Fault reference(PageId page, std::size_t /*position*/) {
        if (const std::size_t slot = frames_.find(page); slot != notLoaded) return hitIn(slot);
        if (!frames_.full()) return frames_.fill(page);
        return frames_.replace(static_cast<std::size_t>(generator_.below(frames_.count())), page);
    }
    [[nodiscard]] const IndexedFrames& frames() const { return frames_; }

private:
    IndexedFrames frames_;
    basics::Generator generator_;
};

using AnyPolicy = std::variant<FifoPolicy, LruPolicy, OptPolicy, ClockPolicy, RandomPolicy>;

AnyPolicy policyFor(Policy policy, std::size_t frames, const Problem& problem) {
    switch (policy) {
        case Policy::fifo: return FifoPolicy(frames, problem);
        case Policy::lru: return LruPolicy(frames, problem);
        case Policy::opt: return OptPolicy(frames, problem);
        case Policy::clock: return ClockPolicy(frames, problem);
        case Policy::random: break;
    }
    return RandomPolicy(frames, problem);
}

}  // namespace

struct Simulation::Replay {
    AnyPolicy policy;
    const PageIds& pages;
    std::size_t position = 0;
};

Simulation::Simulation(Policy policy, std::size_t frames, const Problem& problem)
    : replay_(std::make_unique<Replay>(Replay{policyFor(policy, frames, problem), problem.pages})) {
}
Simulation::Simulation(Simulation&&) noexcept = default;
Simulation& Simulation::operator=(Simulation&&) noexcept = default;
Simulation::~Simulation() = default;

bool Simulation::done() const { return replay_->position == replay_->pages.size(); }

Step<PageId> Simulation::next() {
    const std::size_t position = replay_->position++;
    return std::visit(
        [&](auto& policy) { return policy.reference(replay_->pages[position], position); },
        replay_->policy);
}

const std::vector<PageId>& Simulation::slots() const {
    return std::visit(
        [](const auto& policy) -> const std::vector<PageId>& { return policy.frames().slots(); },
        replay_->policy);
}

std::optional<ClockHand> Simulation::clockHand() const {
    if (const auto* clock = std::get_if<ClockPolicy>(&replay_->policy)) return clock->hand();
    return std::nullopt;
}

std::size_t Simulation::used() const {
    return std::visit([](const auto& policy) { return policy.frames().used(); }, replay_->policy);
}

namespace {

// Replays `count` pages as the references from `first` on, and adds them to the totals.
void replay(AnyPolicy& any, const PageId* pages, std::size_t count, std::size_t first,
            Totals& totals) {
    std::visit(
        [&](auto& chosen) {
            std::size_t faults = 0;
            for (std::size_t p = 0; p < count; ++p)
                if (!chosen.reference(pages[p], first + p).hit) ++faults;
            totals.references += count;
            totals.faults += faults;
        },
        any);
}

}  // namespace

Totals totalsOf(Policy policy, std::size_t frames, const Problem& problem) {
    if (looksAhead(policy))
        return optTotalsOf(frames, nextUsesOf(problem.pages, problem.distinctPages));
    AnyPolicy any = policyFor(policy, frames, problem);
    Totals totals;
    replay(any, problem.pages.begin(), problem.pages.size(), 0, totals);
    return totals;
}

struct Tally::Counting {
    AnyPolicy policy;
    Totals totals;
};

namespace {

// What a policy that does not look ahead is given of the reference string: nothing but the seed.
const PageIds noPages;

}  // namespace

Tally::Tally(Policy policy, std::size_t frames, std::uint64_t seed)
    : counting_(std::make_unique<Counting>(
          Counting{policyFor(policy, frames, Problem{noPages, 0, seed}), Totals{}})) {}
Tally::Tally(Tally&& other) noexcept = default;
Tally& Tally::operator=(Tally&& other) noexcept = default;
Tally::~Tally() = default;

void Tally::add(const PageId* pages, std::size_t count) {
    replay(counting_->policy, pages, count, counting_->totals.references, counting_->totals);
}

Totals Tally::totals() const { return counting_->totals; }

}  // namespace pagemodel
