#include "explorer.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "console.hpp"
#include "json.hpp"
#include "memory_streams.hpp"
#include "pages.hpp"
#include "reference_string.hpp"
#include "replacement.hpp"
#include "whole_number.hpp"

namespace explorer {
namespace {

using pagemodel::PageId;
using pagemodel::Policy;

// One policy's replay, with what explains each victim.
void writeReplay(Json& json, Policy policy, std::size_t frames, const pagemodel::Problem& problem,
                 const pagemodel::PageIds& nextUses) {
    const pagemodel::PageIds& pages = problem.pages;
    const std::size_t count = pages.size();
    std::vector<std::size_t> hitOf(count);
    std::vector<std::size_t> slotOf(count);
    std::vector<long long> victimOf(count, -1);
    std::vector<std::size_t> whyOf(count, 0);
    std::vector<long long> slotsAfter(count * frames, -1);
    std::vector<std::size_t> loadedAt(frames, 0);                // step, from 1, per slot
    std::vector<std::size_t> lastUse(problem.distinctPages, 0);  // position, per page
    const bool clock = policy == Policy::clock;
    std::vector<std::size_t> handAfter(clock ? count : 0);
    std::vector<std::size_t> bitsAfter(clock ? count * frames : 0);
    std::size_t faults = 0;

    pagemodel::Simulation simulation(policy, frames, problem);
    for (std::size_t p = 0; p < count; ++p) {
        const std::size_t handBefore = clock ? simulation.clockHand()->slot : 0;
        const pagemodel::Step<PageId> step = simulation.next();
        hitOf[p] = step.hit ? 1 : 0;
        slotOf[p] = step.slot;
        if (!step.hit) ++faults;
        if (step.replaced) {
            victimOf[p] = step.victim;
            if (policy == Policy::fifo) whyOf[p] = loadedAt[step.slot];
            if (policy == Policy::lru) whyOf[p] = lastUse[step.victim] + 1;
            if (clock) whyOf[p] = handBefore + 1;
            if (policy == Policy::opt) {
                const PageId next = nextUses[lastUse[step.victim]];
                whyOf[p] = next == pagemodel::noNextUse ? 0 : next + 1;
            }
        }
        if (!step.hit) loadedAt[step.slot] = p + 1;
        lastUse[pages[p]] = p;
        const std::vector<PageId>& slots = simulation.slots();
        for (std::size_t f = 0; f < simulation.used(); ++f) slotsAfter[p * frames + f] = slots[f];
        if (clock) {
            const pagemodel::ClockHand hand = *simulation.clockHand();
            handAfter[p] = hand.slot;
            std::copy(hand.useBits, hand.useBits + frames,
                      bitsAfter.begin() + static_cast<std::ptrdiff_t>(p * frames));
        }
    }

    const auto writeNumber = [](Json& out, auto value) { out.number(value); };
    json.raw("{").field("name").string(pagemodel::nameOf(policy));
    json.field("title").string(pagemodel::titleOf(policy));
    json.field("faults").number(faults).field("hits").number(count - faults);
    json.field("totals").string(pagemodel::totalsSentence(policy, {count, faults}));
    json.field("hit").array(hitOf, writeNumber);
    json.field("slot").array(slotOf, writeNumber);
    json.field("victim").array(victimOf, writeNumber);
    json.field("why").array(whyOf, writeNumber);
    json.field("slots").array(slotsAfter, writeNumber);
    if (clock) {
        json.field("hand").array(handAfter, writeNumber);
        json.field("bits").array(bitsAfter, writeNumber);
    }
    json.raw("}");
}

std::size_t chartFramesFor(std::size_t frames, std::size_t distinctPages) {
    const std::size_t enough =
        std::min(chartFramesCap, std::max(chartFramesAtLeast, distinctPages + 1));
    return std::max(frames, enough);
}

}  // namespace

std::string policyList() {
    Json json;
    json.array(pagemodel::policies, [](Json& out, const pagemodel::PolicyNames& names) {
        out.raw("{").field("name").string(names.name).field("title").string(names.title).raw("}");
    });
    return json.take();
}

std::string explore(std::string_view referencesText, std::string_view framesText,
                    std::string_view policiesText, std::string_view seedText) {
    const std::optional<std::uint64_t> framesRead = basics::wholeNumber(framesText, 1, maxFrames);
    if (!framesRead) return notInRange("Frames", 1, maxFrames);
    const auto frames = static_cast<std::size_t>(*framesRead);
    const std::optional<std::uint64_t> seed = basics::wholeNumber(seedText, 0, anySeed);
    if (!seed) return notInRange("Seed", 0, anySeed);
    if (policiesText.empty()) return errorJson("Policies: choose at least one.");
    const pagemodel::PolicyList read = pagemodel::policyList(policiesText);
    if (read.unknown) return errorJson("Policies: " + pagemodel::policyNamesJoined(" or ") + ".");
    const std::vector<Policy>& chosen = read.chosen;

    pagemodel::References references;
    basics::WordCutter cutter;
    bool tooMany = false;
    const auto add = [&](std::string_view word) {
        if (references.pages.size() == maxReferences) {
            tooMany = true;
            return;
        }
        references.add(word);
    };
    cutter.feed(referencesText, add);
    cutter.finish(add);
    if (tooMany) {
        return errorJson("References: the explorer draws up to " + std::to_string(maxReferences) +
                         " of them; pagesim takes any number.");
    }

    const std::size_t distinct = references.names.size();
    const pagemodel::Problem problem{references.pages, distinct, *seed};
    // Only OPT's reasons need the next uses.
    const bool opt = std::find(chosen.begin(), chosen.end(), Policy::opt) != chosen.end();
    const pagemodel::PageIds nextUses =
        opt ? pagemodel::nextUsesOf(references.pages, distinct) : pagemodel::PageIds();

    Json json;
    json.raw("{").field("pages").arrayOf(distinct, [&](Json& out, std::size_t page) {
        out.string(references.names.name(static_cast<PageId>(page)));
    });
    json.field("references").array(references.pages, [](Json& out, PageId page) {
        out.number(page);
    });
    json.field("frames").number(frames);
    json.field("policies").array(chosen, [&](Json& out, Policy policy) {
        writeReplay(out, policy, frames, problem, nextUses);
    });
    // Frame counts from 1: entry i of each row is for i + 1 frames.
    const std::size_t chartFrames = chartFramesFor(frames, distinct);
    json.field("chart").raw("{").field("frames").arrayOf(
        chartFrames, [](Json& out, std::size_t i) { out.number(i + 1); });
    std::vector<std::vector<std::size_t>> faults;
    for (const Policy policy : chosen) {
        std::vector<std::size_t>& row = faults.emplace_back(chartFrames);
        for (std::size_t i = 0; i < chartFrames; ++i)
            row[i] = pagemodel::totalsOf(policy, i + 1, problem).faults;
    }
    json.field("faults").array(faults, [&](Json& out, const std::vector<std::size_t>& row) {
        out.array(row, [](Json& value, std::size_t count) { value.number(count); });
    });
    // Each rise, where more frames fault more.
    struct Rise {
        std::size_t policy;  // its index among those chosen
        std::size_t index;   // of the frame count that faults more than the one before
    };
    std::vector<Rise> rises;
    for (std::size_t p = 0; p < chosen.size(); ++p)
        for (const std::size_t i : pagemodel::risesIn(faults[p])) rises.push_back({p, i});
    json.field("anomalies").array(rises, [&](Json& out, const Rise& rise) {
        const std::vector<std::size_t>& row = faults[rise.policy];
        const std::size_t i = rise.index;
        out.raw("{").field("policy").number(rise.policy).field("frames").number(i + 1);
        out.field("text").string(
            pagemodel::beladysAnomaly(chosen[rise.policy], i, row[i - 1], i + 1, row[i]));
        out.raw("}");
    });
    json.raw("}}");
    return json.take();
}

std::string generate(std::string_view countText, std::string_view maxPageText,
                     std::string_view seedText) {
    const std::optional<std::uint64_t> count = basics::wholeNumber(countText, 1, maxReferences);
    if (!count) return notInRange("Count", 1, maxReferences);
    const std::optional<std::uint64_t> maxPage =
        basics::wholeNumber(maxPageText, 1, maxGeneratedPages);
    if (!maxPage) return notInRange("Pages", 1, maxGeneratedPages);
    const std::optional<std::uint64_t> seed = basics::wholeNumber(seedText, 0, anySeed);
    if (!seed) return notInRange("Seed", 0, anySeed);
    std::string text;
    pagemodel::drawReferences(static_cast<std::size_t>(*count),
                              static_cast<std::uint32_t>(*maxPage), *seed,
                              [&](std::string_view word) {
                                  if (!text.empty()) text.push_back(',');
                                  text.append(word);
                              });
    Json json;
    json.raw("{").field("references").string(text).raw("}");
    return json.take();
}

namespace {

// A page of pagefifo's that is a word of its own here: printable ASCII, and no separator.
bool standsAlone(char page) { return page >= '!' && page <= '~' && !basics::separatesWords(page); }

}  // namespace

std::string pagefifoReferences(std::string_view input) {
    console::StringInput in(input);
    console::DiscardingOutput out;
    console::Console console(in, out, console::Destination::pipe);
    pagefifo::RefString refString;
    std::string text;
    if (pagefifo::readReferenceString(console, refString) && refString.size <= maxReferences) {
        const std::string_view pages = pagefifo::piece(refString, 0);
        if (std::all_of(pages.begin(), pages.end(), standsAlone)) {
            for (const char page : pages) {
                if (!text.empty()) text.push_back(',');
                text.push_back(page);
            }
        }
    }
    Json json;
    json.raw("{").field("references").string(text).raw("}");
    return json.take();
}

}  // namespace explorer
