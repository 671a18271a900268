// The rules that use R and M, and writes under every rule: small traces that pin each rule's ties
// and settings, and a plain simulation of each, written from the rules' statement, against the
// model on random reference strings with writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "generator.hpp"
#include "reference_strings.hpp"
#include "replacement.hpp"

namespace pagemodel {
namespace {

// Each step as the test reads it: "+" a hit, "." a free frame filled, or the victim, followed by
// "!" for each page written back ("1!" a dirty victim; "2[1!]" 2 replaced after 1 was written
// back on the way).
std::string stepsOf(Policy policy, std::size_t frames, const std::string& text,
                    const Settings& settings = {}) {
    const References references = referencesOf(text);
    Simulation simulation(
        policy, frames, {references.pages, references.names.size(), settings, &references.writes});
    std::string steps;
    while (!simulation.done()) {
        const Step<PageId> step = simulation.next();
        if (!steps.empty()) steps += ' ';
        if (step.hit) {
            steps += '+';
        } else if (!step.replaced) {
            steps += '.';
        } else {
            steps += references.names.name(step.victim);
            std::string others;
            for (const PageId page : simulation.writtenBack())
                if (page != step.victim) others += std::string(references.names.name(page)) + "!";
            const std::vector<PageId>& written = simulation.writtenBack();
            if (std::find(written.begin(), written.end(), step.victim) != written.end())
                steps += '!';
            if (!others.empty()) steps += "[" + others + "]";
        }
    }
    return steps;
}

Settings with(std::size_t tick, std::uint64_t tau = 8, std::size_t bits = 8) {
    Settings settings;
    settings.tick = tick;
    settings.tau = tau;
    settings.agingBits = bits;
    return settings;
}

TEST(Rules, TiesAndSettings) {
    struct Case {
        const char* what;
        Policy policy;
        std::size_t frames;
        const char* references;
        Settings settings;
        const char* steps;
    };
    const Case cases[] = {
        // A tick after 2 clears R of 1 and 2, and one after 4 clears 1's again: all are class 0,
        // and 1 was loaded earliest. With a tick after 3, 1's hit at 4 keeps it referenced.
        {"NRU, a tick after the second", Policy::nru, 3, "1 2 3 1 4", with(2), ". . . + 1"},
        {"NRU, a tick after the third", Policy::nru, 3, "1 2 3 1 4", with(3), ". . . + 2"},
        {"NRU takes the clean page before the dirty one", Policy::nru, 3, "1* 2 3 4", with(1),
         ". . . 2"},
        {"NRU writes back a dirty victim", Policy::nru, 2, "1* 2* 3", with(1), ". . 1!"},
        // Every R set: the second turn clears them, the third finds the clean page.
        {"Enhanced clock's third turn", Policy::eclock, 3, "1* 2* 3 4", with(1), ". . . 3"},
        {"Enhanced clock's fourth turn", Policy::eclock, 3, "1* 2* 3* 4", with(1), ". . . 1!"},
        {"Enhanced clock's second turn finds R = 0, M = 1", Policy::eclock, 3, "1* 2* 3 4 1 5",
         with(1), ". . . 3 + 2!"},
        // Equal counters: the page not referenced since the last tick goes, though loaded later.
        {"NFU, R = 0 before R = 1", Policy::nfu, 2, "1 2 2 1 1 3", with(2), ". . + + + 2"},
        {"NFU, then the page loaded earliest", Policy::nfu, 2, "1 2 2 1 3", with(2), ". . + + 1"},
        {"Aging, the counters' top bit", Policy::aging, 2, "1 2 1 3", with(1, 8, 2), ". . + 2"},
        {"Aging with one bit remembers one tick", Policy::aging, 2, "1 1 1 2 2 3", with(1, 8, 1),
         ". + + . + 1"},
        {"LFU", Policy::lfu, 2, "1 2 1 3", {}, ". . + 2"},
        {"MFU", Policy::mfu, 2, "1 2 1 3", {}, ". . + 1"},
        {"LFU's tie: the page loaded earliest", Policy::lfu, 2, "1 2 3", {}, ". . 1"},
        {"MFU's tie: the page loaded earliest", Policy::mfu, 2, "1 2 3", {}, ". . 1"},
        // 1 comes back with a count of 1, not 3: it goes before 2, loaded before it.
        {"LFU counts again from one a page that comes back",
         Policy::lfu,
         2,
         "1 1 2 2 2 3 1 4",
         {},
         ". + . + + 1 3 1"},
        {"MRU", Policy::mru, 2, "1 2 1 3 4", {}, ". . + 1 3"},
        // 3 in frame 1 is 3 old at 6 and 2 in frame 2 is 4 old: with tau 3, 3 stays and 2 goes;
        // with tau 2 both have left the working set, and frame 1 comes first.
        {"WS, age equal to tau stays", Policy::ws, 2, "1 2 3 3 3 4", with(1, 3), ". . 1 + + 2"},
        {"WS, age tau + 1 goes", Policy::ws, 2, "1 2 3 3 3 4", with(1, 2), ". . 1 + + 3"},
        {"WS without an old page takes the oldest", Policy::ws, 2, "1 2 3", with(1, 5), ". . 1"},
        {"WS with every page referenced takes the first clean one", Policy::ws, 2, "1* 2 3",
         with(10), ". . 2"},
        {"WS with every page referenced and dirty takes frame 1's", Policy::ws, 2, "1* 2* 3",
         with(10), ". . 1!"},
        // 1 is old and dirty: written back on the first turn, and taken on the second.
        {"WSClock, a turn with a write-back", Policy::wsclock, 2, "1* 2 3", with(1, 1), ". . 1!"},
        {"WSClock, a turn without", Policy::wsclock, 2, "1 2 3", with(1, 1), ". . 1"},
        // No page is old: the first clean page from where the hand started goes.
        {"WSClock without an old page, the first clean one", Policy::wsclock, 2, "1* 2 3",
         with(1, 5), ". . 2"},
        {"WSClock without an old page, the first page", Policy::wsclock, 2, "1 2 3", with(1, 5),
         ". . 1"},
        {"WSClock, every page dirty: the hand's, written back", Policy::wsclock, 2, "1* 2* 3",
         with(1, 5), ". . 1!"},
        // Old and dirty 1 is written back on the way to old and clean 2.
        {"WSClock writes back on the way", Policy::wsclock, 2, "1* 2 2 2 3", with(1, 2),
         ". . + + 2[1!]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stepsOf(c.policy, c.frames, c.references, c.settings), c.steps) << c.what;
}

// Writes under the classic rules: a dirty victim is written back, and pages still dirty at the
// end are counted apart.
TEST(Rules, WritesUnderTheClassicRules) {
    EXPECT_EQ(stepsOf(Policy::fifo, 2, "1* 2 3 1* 4"), ". . 1! 2 3");
    EXPECT_EQ(stepsOf(Policy::lru, 2, "1* 2 1 3 4"), ". . + 2 1!");
    const References references = referencesOf("1* 2 3 1* 4");
    const Totals totals = totalsOf(
        Policy::fifo, 2, {references.pages, references.names.size(), {}, &references.writes});
    EXPECT_EQ(totals.writeBacks, 1U);
    EXPECT_EQ(totals.dirtyAtEnd, 1U);
}

// A frame of the plain simulations.
struct Frame {
    PageId page;
    bool r = true;
    bool m = false;
    std::size_t loaded = 0;
    std::size_t used = 0;  // the last reference, or for WS and WSClock the last use seen
    std::uint64_t counter = 0;
};

// Each rule as its statement reads, over a list of frames in slot order: the victim's slot, the
// frames as they are when it is chosen, and `written` the slots written back on the way.
struct Plain {
    Policy policy;
    Settings settings;
    std::size_t hand = 0;

    std::size_t victim(std::vector<Frame>& frames, std::size_t t,
                       std::vector<std::size_t>& written) {
        const std::size_t k = frames.size();
        const auto earliest = [&](auto better) {
            std::size_t best = 0;
            for (std::size_t s = 1; s < k; ++s)
                if (better(frames[s], frames[best]) ||
                    (!better(frames[best], frames[s]) && frames[s].loaded < frames[best].loaded))
                    best = s;
            return best;
        };
        switch (policy) {
            case Policy::nru:
                return earliest(
                    [](const Frame& a, const Frame& b) { return 2 * a.r + a.m < 2 * b.r + b.m; });
            case Policy::nfu:
            case Policy::aging:
                return earliest([](const Frame& a, const Frame& b) {
                    return a.counter != b.counter ? a.counter < b.counter : a.r < b.r;
                });
            case Policy::lfu:
                return earliest(
                    [](const Frame& a, const Frame& b) { return a.counter < b.counter; });
            case Policy::mfu:
                return earliest(
                    [](const Frame& a, const Frame& b) { return a.counter > b.counter; });
            case Policy::mru:
                return earliest([](const Frame& a, const Frame& b) { return a.used > b.used; });
            case Policy::eclock:
                for (int turn = 1;; ++turn) {
                    for (std::size_t i = 0; i < k; ++i) {
                        Frame& f = frames[(hand + i) % k];
                        if (!f.r && f.m == (turn % 2 == 0)) return (hand + i) % k;
                        if (turn % 2 == 0) f.r = false;
                    }
                }
            case Policy::ws: {
                for (Frame& f : frames)
                    if (f.r) f.used = t;
                for (std::size_t s = 0; s < k; ++s)
                    if (!frames[s].r && t - frames[s].used > settings.tau) return s;
                std::size_t oldest = k;
                for (std::size_t s = 0; s < k; ++s)
                    if (!frames[s].r && (oldest == k || frames[s].used < frames[oldest].used))
                        oldest = s;
                if (oldest < k) return oldest;
                for (std::size_t s = 0; s < k; ++s)
                    if (!frames[s].m) return s;
                return 0;
            }
            case Policy::wsclock: {
                const std::size_t start = hand;
                for (;;) {
                    bool wrote = false;
                    for (std::size_t i = 0; i < k; ++i, hand = (hand + 1) % k) {
                        Frame& f = frames[hand];
                        if (f.r) {
                            f.r = false;
                            f.used = t;
                        } else if (t - f.used > settings.tau) {
                            if (!f.m) return hand;
                            f.m = false;
                            written.push_back(hand);
                            wrote = true;
                        }
                    }
                    if (wrote) continue;
                    for (std::size_t i = 0; i < k; ++i)
                        if (!frames[(start + i) % k].m) return (start + i) % k;
                    frames[start].m = false;
                    written.push_back(start);
                    return start;
                }
            }
            default: break;
        }
        return 0;
    }
};

// The plain simulation's steps, in the test's form.
std::string plainStepsOf(Policy policy, std::size_t k, const References& references,
                         const Settings& settings, Totals& totals) {
    Plain plain{policy, settings};
    std::vector<Frame> frames;
    std::string steps;
    const bool ticks = uses(policy, usesTick);
    const bool clock = policy == Policy::eclock || policy == Policy::wsclock;
    for (std::size_t p = 0; p < references.pages.size(); ++p) {
        const std::size_t t = p + 1;
        const PageId page = references.pages[p];
        const bool write = references.writes[p];
        if (!steps.empty()) steps += ' ';
        const auto at = std::find_if(frames.begin(), frames.end(),
                                     [&](const Frame& f) { return f.page == page; });
        Frame loaded{page, true, write, t, t, policy == Policy::lfu || policy == Policy::mfu};
        if (at != frames.end()) {
            steps += '+';
            at->r = true;
            at->m = at->m || write;
            if (policy != Policy::ws && policy != Policy::wsclock) at->used = t;
            if (policy == Policy::lfu || policy == Policy::mfu) ++at->counter;
        } else if (frames.size() < k) {
            steps += '.';
            frames.push_back(loaded);
        } else {
            std::vector<std::size_t> written;
            const std::size_t slot = plain.victim(frames, t, written);
            std::string others;
            for (const std::size_t s : written)
                if (s != slot) others += std::string(references.names.name(frames[s].page)) + "!";
            const bool dirty =
                frames[slot].m || std::find(written.begin(), written.end(), slot) != written.end();
            totals.writeBacks += written.size() + (frames[slot].m ? 1 : 0);
            steps += std::string(references.names.name(frames[slot].page)) + (dirty ? "!" : "");
            if (!others.empty()) steps += "[" + others + "]";
            frames[slot] = loaded;
            if (clock) plain.hand = (slot + 1) % k;
        }
        if (ticks && t % settings.tick == 0) {
            for (Frame& f : frames) {
                if (policy == Policy::nfu) f.counter += f.r ? 1 : 0;
                if (policy == Policy::aging)
                    f.counter = f.counter >> 1U | std::uint64_t{f.r} << (settings.agingBits - 1);
                f.r = false;
            }
        }
    }
    for (const Frame& f : frames) totals.dirtyAtEnd += f.m ? 1 : 0;
    return steps;
}

// Random strings with writes, random settings: the model's steps are the plain simulation's, and
// its write-backs and dirty pages at the end too.
TEST(Rules, AgreeWithAPlainSimulationOfEachRule) {
    const Policy plainOnes[] = {Policy::nru,   Policy::eclock, Policy::nfu,
                                Policy::aging, Policy::lfu,    Policy::mfu,
                                Policy::mru,   Policy::ws,     Policy::wsclock};
    for (std::uint64_t seed = 0; seed < 150; ++seed) {
        basics::Generator draw(seed);
        const auto frames = static_cast<std::size_t>(1 + draw.below(6));
        const auto pages = static_cast<std::size_t>(1 + draw.below(12));
        std::string text;
        for (int i = 0; i < 80; ++i) {
            text += std::to_string(draw.below(pages));
            if (draw.below(4) == 0) text += '*';
            text += ' ';
        }
        const Settings settings =
            with(static_cast<std::size_t>(1 + draw.below(6)), 1 + draw.below(10),
                 static_cast<std::size_t>(1 + draw.below(32)));
        const References references = referencesOf(text);
        for (const Policy policy : plainOnes) {
            Totals plain;
            const std::string expected = plainStepsOf(policy, frames, references, settings, plain);
            ASSERT_EQ(stepsOf(policy, frames, text, settings), expected)
                << titleOf(policy) << ", seed " << seed << ": " << text;
            const Totals model =
                totalsOf(policy, frames,
                         {references.pages, references.names.size(), settings, &references.writes});
            EXPECT_EQ(model.writeBacks, plain.writeBacks) << titleOf(policy) << ", seed " << seed;
            EXPECT_EQ(model.dirtyAtEnd, plain.dirtyAtEnd) << titleOf(policy) << ", seed " << seed;
        }
    }
}

// For every policy, the pages written back are the dirty victims (WSClock's also those it writes
// back on its way), a batch at a time as in a long run, and the write-backs and dirty pages do
// not depend on how the references were cut.
TEST(Rules, WriteBacksAreTheDirtyVictimsForEveryPolicy) {
    basics::Generator draw(3);
    std::string text;
    for (int i = 0; i < 500; ++i) text += std::to_string(draw.below(9)) + (i % 4 == 0 ? "* " : " ");
    const References references = referencesOf(text);
    for (const PolicyNames& known : policies) {
        const Problem problem{references.pages, references.names.size(), with(3, 4),
                              &references.writes};
        Simulation simulation(known.policy, 4, problem);
        std::size_t dirtyVictims = 0;
        while (!simulation.done()) {
            const FrameBits before = simulation.bits();
            const Step<PageId> step = simulation.next();
            if (step.replaced && before.modified[step.slot] != 0) ++dirtyVictims;
            if (known.policy != Policy::wsclock) {
                EXPECT_EQ(step.writeBacks,
                          step.replaced && before.modified[step.slot] != 0 ? 1U : 0U)
                    << known.name;
            }
        }
        const Totals totals = totalsOf(known.policy, 4, problem);
        if (known.policy != Policy::wsclock) {
            EXPECT_EQ(totals.writeBacks, dirtyVictims) << known.name;
        }
        EXPECT_EQ(totals.writeBacks, simulation.totals().writeBacks) << known.name;
        EXPECT_EQ(totals.dirtyAtEnd, simulation.totals().dirtyAtEnd) << known.name;
        if (known.looksAhead) continue;
        Tally tally(known.policy, 4, with(3, 4));
        for (std::size_t at = 0; at < references.pages.size(); at += 97)
            tally.add(references.pages.begin() + at,
                      std::min<std::size_t>(97, references.pages.size() - at), &references.writes,
                      at);
        EXPECT_EQ(tally.totals().writeBacks, totals.writeBacks) << known.name;
        EXPECT_EQ(tally.totals().faults, totals.faults) << known.name;
    }
}

}  // namespace
}  // namespace pagemodel
