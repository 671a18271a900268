// Page frames as numbered slots, and one policy's rule replayed over them a reference at a time.
// Written once for every page type and every policy: pagefifo runs it on byte pages with FIFO
// over three frames, pagesim and the explorer on interned pages with any rule (rules/) over any
// number of frames.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace pagemodel {

// The slot of a page that no frame holds.
inline constexpr std::size_t notLoaded = std::numeric_limits<std::size_t>::max();

// What one reference did: a hit on the page in `slot`, or a fault that loaded the page into
// `slot`, replacing `victim` when every slot was taken, and writing back `writeBacks` pages (the
// victim if it was dirty; a rule may write back others).
template <typename Page>
struct Step {
    bool hit;
    std::size_t slot;
    bool replaced;
    Page victim;
    std::uint32_t writeBacks = 0;
};

// Finds a page by looking at every slot: the cheapest way for a few frames.
template <typename Page>
class SlotSearch {
public:
    std::size_t find(const Page* slots, std::size_t used, Page page) const {
        const Page* found = std::find(slots, slots + used, page);
        return found == slots + used ? notLoaded : static_cast<std::size_t>(found - slots);
    }
    void loaded(Page /*page*/, std::size_t /*slot*/) {}
    void evicted(Page /*page*/) {}
};

// Finds a page by its number in one look, whatever the number of frames. Numbers beyond those
// known so far are pages never loaded: the index grows as they come in.
class SlotIndex {
public:
    explicit SlotIndex(std::size_t distinctPages) : slotOf_(distinctPages, notLoaded) {}
    [[gnu::always_inline]] std::size_t find(const std::uint32_t* /*slots*/, std::size_t /*used*/,
                                            std::uint32_t page) const {
        return page < slotOf_.size() ? slotOf_[page] : notLoaded;
    }
    [[gnu::always_inline]] void loaded(std::uint32_t page, std::size_t slot) {
        if (page >= slotOf_.size()) grow(page);
        slotOf_[page] = slot;
    }
    [[gnu::always_inline]] void evicted(std::uint32_t page) { slotOf_[page] = notLoaded; }

private:
    [[gnu::noinline]] void grow(std::uint32_t page) {
        slotOf_.resize(std::max<std::size_t>(page + 1, 2 * slotOf_.size()), notLoaded);
    }

    std::vector<std::size_t> slotOf_;
};

// Slots 0 to count - 1. A page that comes in takes the lowest free slot; once all are taken it
// takes the slot of the page it replaces. Slots never move and never empty again, so the first
// used() of them hold pages.
template <typename Page, typename Where>
class Frames {
public:
    Frames(std::size_t count, Where where) : slots_(count), where_(std::move(where)) {}

    [[nodiscard]] std::size_t find(Page page) const {
        return where_.find(slots_.data(), used_, page);
    }
    [[nodiscard]] bool full() const { return used_ == slots_.size(); }
    [[nodiscard]] std::size_t count() const { return slots_.size(); }
    [[nodiscard]] std::size_t used() const { return used_; }
    [[nodiscard]] const std::vector<Page>& slots() const { return slots_; }

    // Puts the page in the lowest free slot, which must exist. (Inlined always: a replay's loop
    // is mostly these.)
    [[gnu::always_inline]] Step<Page> fill(Page page) {
        const std::size_t slot = used_++;
        slots_[slot] = page;
        where_.loaded(page, slot);
        return {false, slot, false, Page{}, 0};
    }

    [[gnu::always_inline]] Step<Page> replace(std::size_t slot, Page page) {
        const Page victim = slots_[slot];
        where_.evicted(victim);
        slots_[slot] = page;
        where_.loaded(page, slot);
        return {false, slot, true, victim, 0};
    }

private:
    std::vector<Page> slots_;
    std::size_t used_ = 0;
    Where where_;
};

// What every frame holds beside its page, which the rules read and some of them change: R, set
// when its page is loaded and at each reference to it (cleared at a tick, and by the clock rules'
// hands), for the rules that read it; M, set when its page is written, cleared when a clean page
// is loaded or the page is written back; the time (references counted from 1) it was loaded, and
// for the rules that read it the time it was last referenced. And the time now, and the slots
// whose pages were written back at the last fault.
using Flag = std::uint16_t;

struct FrameBits {
    explicit FrameBits(std::size_t frames)
        : referenced(frames, 0), modified(frames, 0), loadedAt(frames, 0), lastUse(frames, 0) {}

    // R and M as a 16-bit number a slot: a byte stored may be any object to the compiler, which
    // would then load every count and time again.
    std::vector<Flag> referenced;
    std::vector<Flag> modified;
    std::vector<std::size_t> loadedAt;
    std::vector<std::size_t> lastUse;
    std::size_t time = 0;  // the reference being replayed
    std::size_t used = 0;  // the slots that hold pages: 0 to used - 1
    std::vector<std::size_t> writtenBack;
};

// One policy's rule over frames. A rule (rules/) is told of each hit and each page loaded, chooses
// the victim when every frame is taken, and with `ticks` is told at each tick; FrameBits keeps
// what it reads:
//   static constexpr bool ticks;           whether the rule samples R at a tick
//   static constexpr bool usesReferenced;  whether R is kept
//   static constexpr bool usesLastUse;     whether the time of each page's last use is kept
//   void hit(FrameBits&, slot);            after R, M and the last use are set
//   void loaded(FrameBits&, slot, bool replaced);   likewise, after the page came in
//   std::size_t victim(FrameBits&);        the slot to replace; may change R and M, and write
//                                          pages back (their slots in writtenBack, M cleared)
//   void tick(FrameBits&);                 before R is cleared
// A victim whose M is set when it goes is written back too.
template <typename Page, typename Where, typename Rule>
class Replacement {
public:
    // A tick after every `tickEvery` references (1 or more), for a rule that has ticks.
    Replacement(std::size_t frames, Where where, Rule rule, std::size_t tickEvery = 1)
        : frames_(frames, std::move(where)),
          bits_(frames),
          rule_(std::move(rule)),
          tickEvery_(tickEvery),
          untilTick_(tickEvery) {}

    // Replays a reference to `page`, a write if `write`. Without `Writes` no reference is a
    // write, nor was one before: nothing is dirty, and M is left as it is.
    template <bool Writes = true>
    [[gnu::always_inline]] Step<Page> reference(Page page, bool write = false) {
        const std::size_t now = ++bits_.time;
        const std::size_t found = frames_.find(page);
        Step<Page> step{true, found, false, Page{}, 0};
        if (found != notLoaded) {
            if constexpr (Rule::usesReferenced) bits_.referenced[found] = 1;
            if constexpr (Rule::usesLastUse) bits_.lastUse[found] = now;
            if constexpr (Writes) {
                if (write) bits_.modified[found] = 1;
            }
            rule_.hit(bits_, found);
        } else {
            step = fault<Writes>(page, write, now);
        }
        if constexpr (Rule::ticks) {
            if (--untilTick_ == 0) tick();
        }
        return step;
    }

    [[nodiscard]] const Frames<Page, Where>& frames() const { return frames_; }
    [[nodiscard]] const FrameBits& bits() const { return bits_; }
    [[nodiscard]] const Rule& rule() const { return rule_; }
    // The pages written back at the last fault, in the order they were written: as many as its
    // step says.
    [[nodiscard]] const std::vector<Page>& writtenBack() const { return writtenBackPages_; }
    // The references until the next tick, for a rule that has ticks.
    [[nodiscard]] std::size_t untilTick() const { return untilTick_; }

private:
    template <bool Writes>
    [[gnu::always_inline]] Step<Page> fault(Page page, bool write, std::size_t now) {
        Step<Page> step{};
        if (frames_.full()) {
            if constexpr (Writes) {
                bits_.writtenBack.clear();
                writtenBackPages_.clear();
            }
            const std::size_t slot = rule_.victim(bits_);
            if constexpr (Writes) {
                if (bits_.modified[slot] != 0) bits_.writtenBack.push_back(slot);
                for (const std::size_t written : bits_.writtenBack)
                    writtenBackPages_.push_back(frames_.slots()[written]);
            }
            step = frames_.replace(slot, page);
            if constexpr (Writes)
                step.writeBacks = static_cast<std::uint32_t>(writtenBackPages_.size());
        } else {
            step = frames_.fill(page);
            bits_.used = frames_.used();
        }
        if constexpr (Rule::usesReferenced) bits_.referenced[step.slot] = 1;
        if constexpr (Rule::usesLastUse) bits_.lastUse[step.slot] = now;
        if constexpr (Writes) bits_.modified[step.slot] = static_cast<Flag>(write);
        bits_.loadedAt[step.slot] = now;
        rule_.loaded(bits_, step.slot, step.replaced);
        return step;
    }

    void tick() {
        untilTick_ = tickEvery_;
        rule_.tick(bits_);
        std::fill(bits_.referenced.begin(),
                  bits_.referenced.begin() + static_cast<std::ptrdiff_t>(bits_.used), 0);
    }

    Frames<Page, Where> frames_;
    FrameBits bits_;
    Rule rule_;
    std::vector<Page> writtenBackPages_;
    std::size_t tickEvery_;
    std::size_t untilTick_;
};

}  // namespace pagemodel
