// Every policy's rule replayed over interned pages, one of them chosen at run time.
#include "replacement.hpp"

#include <type_traits>
#include <utility>

#include "next_uses.hpp"
#include "rules/aging.hpp"
#include "rules/clock.hpp"
#include "rules/counting.hpp"
#include "rules/eclock.hpp"
#include "rules/fifo.hpp"
#include "rules/lru.hpp"
#include "rules/mru.hpp"
#include "rules/nfu.hpp"
#include "rules/nru.hpp"
#include "rules/opt.hpp"
#include "rules/random.hpp"
#include "rules/ws.hpp"
#include "rules/wsclock.hpp"

namespace pagemodel {

// A rule's replay, whatever the rule: what Simulation and Tally are made of.
class Replay {
public:
    Replay() = default;
    Replay(const Replay&) = default;
    Replay& operator=(const Replay&) = delete;
    virtual ~Replay() = default;

    [[nodiscard]] virtual std::unique_ptr<Replay> clone() const = 0;
    virtual Step<PageId> reference(PageId page, bool write) = 0;
    // Replays `count` references, those of `writes` from `from` on writes (none: no write), and
    // adds them to `totals`.
    virtual void run(const PageId* pages, std::size_t count, const Writes* writes, std::size_t from,
                     Totals& totals) = 0;
    [[nodiscard]] virtual const std::vector<PageId>& slots() const = 0;
    [[nodiscard]] virtual std::size_t used() const = 0;
    [[nodiscard]] virtual const FrameBits& bits() const = 0;
    [[nodiscard]] virtual const std::vector<PageId>& writtenBack() const = 0;
    [[nodiscard]] virtual std::optional<std::size_t> hand() const = 0;
    [[nodiscard]] virtual std::optional<std::string> counter(std::size_t slot) const = 0;
    [[nodiscard]] virtual std::optional<std::uint64_t> age(std::size_t slot) const = 0;
    [[nodiscard]] virtual std::string why(std::size_t victim, const NameOfSlot& name) const = 0;
};

namespace {

// Whether a rule has a hand, counters or ages to show.
template <typename Rule, typename = void>
struct HasHand : std::false_type {};
template <typename Rule>
struct HasHand<Rule, std::void_t<decltype(std::declval<const Rule&>().hand())>> : std::true_type {};
template <typename Rule, typename = void>
struct HasCounter : std::false_type {};
template <typename Rule>
struct HasCounter<Rule, std::void_t<decltype(std::declval<const Rule&>().counter(0))>>
    : std::true_type {};
template <typename Rule, typename = void>
struct HasAge : std::false_type {};
template <typename Rule>
struct HasAge<Rule, std::void_t<decltype(std::declval<const Rule&>().age(
                        std::declval<const FrameBits&>(), 0))>> : std::true_type {};

template <typename Rule>
class RuleReplay final : public Replay {
public:
    RuleReplay(std::size_t frames, std::size_t distinctPages, const RuleSettings& settings,
               std::size_t tick)
        : core_(frames, SlotIndex(distinctPages), Rule(settings), tick) {}

    [[nodiscard]] std::unique_ptr<Replay> clone() const override {
        return std::make_unique<RuleReplay>(*this);
    }
    Step<PageId> reference(PageId page, bool write) override {
        return core_.reference(page, write);
    }

    void run(const PageId* pages, std::size_t count, const Writes* writes, std::size_t from,
             Totals& totals) override {
        std::size_t faults = 0;
        if (writes == nullptr) {
            for (std::size_t p = 0; p < count; ++p)
                if (!core_.template reference<false>(pages[p]).hit) ++faults;
        } else {
            std::size_t writeBacks = 0;
            for (std::size_t p = 0; p < count; ++p) {
                const Step<PageId> step = core_.reference(pages[p], (*writes)[from + p]);
                if (!step.hit) ++faults;
                writeBacks += step.writeBacks;
            }
            totals.writeBacks += writeBacks;
        }
        totals.references += count;
        totals.faults += faults;
    }

    [[nodiscard]] const std::vector<PageId>& slots() const override {
        return core_.frames().slots();
    }
    [[nodiscard]] std::size_t used() const override { return core_.frames().used(); }
    [[nodiscard]] const FrameBits& bits() const override { return core_.bits(); }
    [[nodiscard]] const std::vector<PageId>& writtenBack() const override {
        return core_.writtenBack();
    }
    [[nodiscard]] std::optional<std::size_t> hand() const override {
        if constexpr (HasHand<Rule>::value) return core_.rule().hand();
        return std::nullopt;
    }
    [[nodiscard]] std::optional<std::string> counter(std::size_t slot) const override {
        if constexpr (HasCounter<Rule>::value)
            return core_.rule().counterText(core_.rule().counter(slot));
        return std::nullopt;
    }
    [[nodiscard]] std::optional<std::uint64_t> age(std::size_t slot) const override {
        if constexpr (HasAge<Rule>::value) return core_.rule().age(core_.bits(), slot);
        return std::nullopt;
    }
    [[nodiscard]] std::string why(std::size_t victim, const NameOfSlot& name) const override {
        return core_.rule().why(core_.bits(), victim, name);
    }

private:
    Replacement<PageId, SlotIndex, Rule> core_;
};

// The replay of `policy`. Every policy has a case and none a default: a policy added to
// policy.hpp and not here is a warning, an error in CI.
std::unique_ptr<Replay> replayOf(Policy policy, std::size_t frames, const Problem& problem) {
    RuleSettings rule;
    rule.frames = frames;
    rule.seed = problem.settings.seed;
    rule.agingBits = problem.settings.agingBits;
    rule.tau = problem.settings.tau;
    const std::size_t tick = problem.settings.tick;
    const std::size_t distinct = problem.distinctPages;
    switch (policy) {
        case Policy::fifo:
            return std::make_unique<RuleReplay<FifoRule>>(frames, distinct, rule, tick);
        case Policy::lru:
            return std::make_unique<RuleReplay<LruRule>>(frames, distinct, rule, tick);
        case Policy::opt:
            rule.nextUses = std::make_shared<const PageIds>(nextUsesOf(problem.pages, distinct));
            rule.references = problem.pages.size();
            return std::make_unique<RuleReplay<OptRule>>(frames, distinct, rule, tick);
        case Policy::clock:
            return std::make_unique<RuleReplay<ClockRule>>(frames, distinct, rule, tick);
        case Policy::random:
            return std::make_unique<RuleReplay<RandomRule>>(frames, distinct, rule, tick);
        case Policy::nru:
            return std::make_unique<RuleReplay<NruRule>>(frames, distinct, rule, tick);
        case Policy::eclock:
            return std::make_unique<RuleReplay<EclockRule>>(frames, distinct, rule, tick);
        case Policy::nfu:
            return std::make_unique<RuleReplay<NfuRule>>(frames, distinct, rule, tick);
        case Policy::aging:
            return std::make_unique<RuleReplay<AgingRule>>(frames, distinct, rule, tick);
        case Policy::lfu:
            return std::make_unique<RuleReplay<LfuRule>>(frames, distinct, rule, tick);
        case Policy::mfu:
            return std::make_unique<RuleReplay<MfuRule>>(frames, distinct, rule, tick);
        case Policy::mru:
            return std::make_unique<RuleReplay<MruRule>>(frames, distinct, rule, tick);
        case Policy::ws: return std::make_unique<RuleReplay<WsRule>>(frames, distinct, rule, tick);
        case Policy::wsclock:
            return std::make_unique<RuleReplay<WsclockRule>>(frames, distinct, rule, tick);
    }
    return nullptr;  // not reached: every policy returns above
}

std::size_t dirtyIn(const Replay& replay) {
    std::size_t dirty = 0;
    for (std::size_t slot = 0; slot < replay.used(); ++slot) dirty += replay.bits().modified[slot];
    return dirty;
}

// What a policy that does not look ahead is given of the reference string: nothing.
const PageIds noPages;

}  // namespace

Simulation::Simulation(Policy policy, std::size_t frames, const Problem& problem)
    : replay_(replayOf(policy, frames, problem)),
      pages_(problem.pages),
      writes_(problem.writes != nullptr && problem.writes->any() ? problem.writes : nullptr) {}
Simulation::Simulation(const Simulation& other)
    : replay_(other.replay_->clone()),
      pages_(other.pages_),
      writes_(other.writes_),
      position_(other.position_),
      faults_(other.faults_),
      writeBacks_(other.writeBacks_),
      lastWriteBacks_(other.lastWriteBacks_) {}
Simulation::Simulation(Simulation&&) noexcept = default;
Simulation::~Simulation() = default;

Step<PageId> Simulation::next() {
    const std::size_t position = position_++;
    const bool write = writes_ != nullptr && (*writes_)[position];
    const Step<PageId> step = replay_->reference(pages_[position], write);
    if (!step.hit) ++faults_;
    writeBacks_ += step.writeBacks;
    lastWriteBacks_ = step.writeBacks;
    return step;
}

bool Simulation::wrote() const {
    return position_ > 0 && writes_ != nullptr && (*writes_)[position_ - 1];
}

const std::vector<PageId>& Simulation::slots() const { return replay_->slots(); }
std::size_t Simulation::used() const { return replay_->used(); }
const FrameBits& Simulation::bits() const { return replay_->bits(); }
const std::vector<PageId>& Simulation::writtenBack() const {
    static const std::vector<PageId> none;
    return lastWriteBacks_ == 0 ? none : replay_->writtenBack();
}
std::optional<std::size_t> Simulation::hand() const { return replay_->hand(); }
std::optional<std::string> Simulation::counter(std::size_t slot) const {
    return replay_->counter(slot);
}
std::optional<std::uint64_t> Simulation::age(std::size_t slot) const { return replay_->age(slot); }

Totals Simulation::totals() const { return {position_, faults_, writeBacks_, dirtyIn(*replay_)}; }

std::string Simulation::why(std::size_t victim, const NameOfSlot& name) const {
    return replay_->why(victim, name);
}

Totals totalsOf(Policy policy, std::size_t frames, const Problem& problem) {
    const bool writes = problem.writes != nullptr && problem.writes->any();
    if (looksAhead(policy) && !writes)
        return optTotalsOf(frames, nextUsesOf(problem.pages, problem.distinctPages));
    const std::unique_ptr<Replay> replay = replayOf(policy, frames, problem);
    Totals totals;
    replay->run(problem.pages.begin(), problem.pages.size(), writes ? problem.writes : nullptr, 0,
                totals);
    totals.dirtyAtEnd = dirtyIn(*replay);
    return totals;
}

Tally::Tally(Policy policy, std::size_t frames, const Settings& settings)
    : replay_(replayOf(policy, frames, Problem{noPages, 0, settings})) {}
Tally::Tally(Tally&& other) noexcept = default;
Tally& Tally::operator=(Tally&& other) noexcept = default;
Tally::~Tally() = default;

void Tally::add(const PageId* pages, std::size_t count, const Writes* writes, std::size_t from) {
    replay_->run(pages, count, writes != nullptr && writes->any() ? writes : nullptr, from,
                 totals_);
}

Totals Tally::totals() const {
    Totals totals = totals_;
    totals.dirtyAtEnd = dirtyIn(*replay_);
    return totals;
}

}  // namespace pagemodel
