/*
 * Each entry point reads a problem, works it out with pagemodel and returns JSON text. explore,
 * explorerStep and explorerWhy first parse the three setting texts with readReplacementProblem,
 * whose error text is returned unchanged. A failed read returns before any JSON is built. explore
 * replays each chosen policy once with pagemodel::Simulation, recording every step in a Drawn. It
 * then replays again for each frame count of the chart. explorerStep and explorerWhy start a fresh
 * Simulation per policy and step it to the asked point. generate and pagefifoReferences stand
 * apart: one draws references, the other reads them through pagefifo's own dialogue.
 */
#include "explorer.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "console.hpp"
#include "generator.hpp"
#include "json.hpp"
#include "memory_streams.hpp"
#include "reference_string.hpp"
#include "replacement_problem.hpp"
#include "step_words.hpp"
#include "whole_number.hpp"
#include "word_cutter.hpp"
#include "wording.hpp"

namespace explorer {
namespace {

using pagemodel::PageId;
using pagemodel::Policy;

// One generic writer serves every numeric array here: uint8_t hits, size_t slots, long long
// victims, Flag bits and uint64_t ages.
const auto writeNumber = [](Json& out, auto value) { out.number(value); };

// What the grid draws of one policy's replay, step by step.
struct Drawn {
    // 1 for a hit and 0 for a fault, one entry a step.
    std::vector<std::uint8_t> hit;
    std::vector<std::size_t> slot;
    // The victim's PageId widened to long long, so that -1 can mark a step that replaced nothing.
    std::vector<long long> victim;
    std::vector<long long> slots;  // K a step, -1 for a free slot
    // Like slots, these hold K entries per step, 0 for a free slot. The "dirty" and "modified"
    // fields are both written from the modified bits.
    std::vector<pagemodel::Flag> referenced, modified;
    // Empty text where the policy keeps no counter or the slot is free.
    std::vector<std::string> counter;
    // One entry per step, not K, because a policy has at most one hand; 0 when it has none.
    std::vector<std::size_t> hand;
    std::vector<std::uint64_t> age;
    // One list per step, empty when that step wrote nothing back.
    std::vector<std::vector<PageId>> writtenBack;
};

// The policy's shows mask is tested bit by bit, so a policy may show any mix of referenced,
// modified, counter, hand and age.
bool shows(Policy policy, pagemodel::Shows what) {
    return (pagemodel::namesOf(policy).shows & what) != 0;
}

// Replays to the end and flattens per-frame state step-major: after step s, frame f is entry
// s*frames + f. In the test "1 2,1 3 2" with two frames, the first step gives [0,-1]. The second
// step gives [0,1].
void writeReplay(Json& json, Policy policy, const ReplacementProblem& problem) {
    const std::size_t frames = problem.frames;
    // Decides whether writeBacks, dirtyAtEnd, dirty and writtenBack appear at all. A problem
    // without a "*" reference carries none of them.
    const bool writes = problem.references.writes.any();
    Drawn drawn;
    pagemodel::Simulation simulation(policy, frames, problem.problem());
    while (!simulation.done()) {
        const pagemodel::Step<PageId> step = simulation.next();
        drawn.hit.push_back(step.hit ? 1 : 0);
        drawn.slot.push_back(step.slot);
        drawn.victim.push_back(step.replaced ? static_cast<long long>(step.victim) : -1);
        const pagemodel::FrameBits& bits = simulation.bits();
        for (std::size_t f = 0; f < frames; ++f) {
            // A frame counts as used only if it is among the first used() slots. Later frames are
            // written as free: -1, 0, "" or 0 age.
            const bool used = f < simulation.used();
            drawn.slots.push_back(used ? static_cast<long long>(simulation.slots()[f]) : -1);
            drawn.referenced.push_back(used ? bits.referenced[f] : 0);
            drawn.modified.push_back(used ? bits.modified[f] : 0);
            drawn.counter.push_back(used ? simulation.counter(f).value_or("") : "");
            drawn.age.push_back(used ? simulation.age(f).value_or(0) : 0);
        }
        drawn.hand.push_back(simulation.hand().value_or(0));
        drawn.writtenBack.push_back(simulation.writtenBack());
    }
    // Totals are taken after the loop, once the whole string has been replayed.
    const pagemodel::Totals totals = simulation.totals();
    json.raw("{").field("name").string(pagemodel::nameOf(policy));
    json.field("title").string(pagemodel::titleOf(policy));
    json.field("faults").number(totals.faults).field("hits").number(totals.hits());
    if (writes) {
        json.field("writeBacks").number(totals.writeBacks);
        json.field("dirtyAtEnd").number(totals.dirtyAtEnd);
    }
    json.field("totals").string(pagemodel::totalsSentence(policy, totals, writes));
    json.field("hit").array(drawn.hit, writeNumber);
    json.field("slot").array(drawn.slot, writeNumber);
    json.field("victim").array(drawn.victim, writeNumber);
    json.field("slots").array(drawn.slots, writeNumber);
    if (writes) {
        json.field("dirty").array(drawn.modified, writeNumber);
        json.field("writtenBack")
            .array(drawn.writtenBack, [](Json& out, const std::vector<PageId>& pages) {
                out.array(pages, writeNumber);
            });
    }
    if (shows(policy, pagemodel::showsReferenced))
        json.field("referenced").array(drawn.referenced, writeNumber);
    if (shows(policy, pagemodel::showsModified))
        json.field("modified").array(drawn.modified, writeNumber);
    if (shows(policy, pagemodel::showsCounter))
        json.field("counter").array(drawn.counter,
                                    [](Json& out, const std::string& text) { out.string(text); });
    if (shows(policy, pagemodel::showsHand)) json.field("hand").array(drawn.hand, writeNumber);
    if (shows(policy, pagemodel::showsAge)) json.field("age").array(drawn.age, writeNumber);
    json.raw("}");
}

// enough is the larger of chartFramesAtLeast and one more than the number of distinct pages,
// capped at chartFramesCap. The problem's own frame count can still lift the result above the cap,
// so the chosen count always appears on the chart.
std::size_t chartFramesFor(std::size_t frames, std::size_t distinctPages) {
    const std::size_t enough =
        std::min(chartFramesCap, std::max(chartFramesAtLeast, distinctPages + 1));
    return std::max(frames, enough);
}

// Each chosen policy gets a full totalsOf replay for every frame count from 1 to chartFrames. The
// cost is policies × chartFrames replays.
void writeChart(Json& json, const ReplacementProblem& problem) {
    const std::vector<Policy>& chosen = problem.policies;
    const std::size_t chartFrames = chartFramesFor(problem.frames, problem.references.names.size());
    json.field("chart").raw("{").field("frames").arrayOf(
        chartFrames, [](Json& out, std::size_t i) { out.number(i + 1); });
    // Frame counts from 1: entry i of each row is for i + 1 frames.
    std::vector<std::vector<std::size_t>> faults;
    std::vector<std::vector<std::size_t>> writeBacks;
    for (const Policy policy : chosen) {
        // Rows are sized up front, so faults[p][i] always exists for every i below chartFrames.
        std::vector<std::size_t>& row = faults.emplace_back(chartFrames);
        std::vector<std::size_t>& written = writeBacks.emplace_back(chartFrames);
        for (std::size_t i = 0; i < chartFrames; ++i) {
            const pagemodel::Totals totals = pagemodel::totalsOf(policy, i + 1, problem.problem());
            row[i] = totals.faults;
            written[i] = totals.writeBacks;
        }
    }
    const auto writeRows = [](Json& out, const std::vector<std::size_t>& row) {
        out.array(row, writeNumber);
    };
    json.field("faults").array(faults, writeRows);
    // The writeBacks rows are computed either way but written only when some reference writes.
    if (problem.references.writes.any()) json.field("writeBacks").array(writeBacks, writeRows);
    // Each rise, where more frames fault more.
    struct Rise {
        std::size_t policy;  // its index among those chosen
        std::size_t index;   // of the frame count that faults more than the one before
    };
    std::vector<Rise> rises;
    // Each index from risesIn is the later of two neighbouring counts. The text then reads row[i -
    // 1] for i frames against row[i] for i + 1. With FIFO on Belady's string the row is
    // [12,12,9,10,...]. Index 3 gives "4 frames (10) than with 3 (9)".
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
    json.raw("}");
}

// The step a text asks for, from `least` to `most`: nothing, or what is wrong with it.
std::optional<std::string> readStep(std::string_view text, std::size_t least, std::size_t most,
                                    std::size_t& step) {
    const std::optional<std::uint64_t> read = basics::wholeNumber(text, least, most);
    // The message names the whole allowed range. step is left untouched when the text is out of
    // range.
    if (!read) return notInRange("Step", least, most);
    step = static_cast<std::size_t>(*read);
    return std::nullopt;
}

// A page as the page's sentences name it.
std::string nameOf(const ReplacementProblem& problem, PageId page) {
    // basics::isolated wraps the name; the tests' expected sentences show it between U+2068 and
    // U+2069 marks.
    return basics::isolated(problem.references.names.name(page));
}

// A step with its pages by name, for the words of the step.
pagemodel::Step<std::string> named(const ReplacementProblem& problem,
                                   const pagemodel::Step<PageId>& step) {
    // The victim's name is empty when the step replaced nothing, matching the step's replaced
    // flag.
    return {step.hit, step.slot, step.replaced, step.replaced ? nameOf(problem, step.victim) : ""};
}

std::vector<std::string> namesOf(const ReplacementProblem& problem,
                                 const std::vector<PageId>& pages) {
    // Names keep the order of pages, so a sentence lists write-backs as the simulation reported
    // them.
    std::vector<std::string> names;
    names.reserve(pages.size());
    for (const PageId page : pages) names.push_back(nameOf(problem, page));
    return names;
}

}  // namespace

// Flags become names in a fixed order, so "uses" and "shows" read the same for every policy. stack
// is written as a bare JSON boolean.
std::string policyList() {
    Json json;
    json.array(pagemodel::policies, [](Json& out, const pagemodel::PolicyNames& names) {
        out.raw("{").field("name").string(names.name).field("title").string(names.title);
        std::vector<std::string_view> uses;
        if ((names.uses & pagemodel::usesSeed) != 0) uses.emplace_back("seed");
        if ((names.uses & pagemodel::usesTick) != 0) uses.emplace_back("tick");
        if ((names.uses & pagemodel::usesAgingBits) != 0) uses.emplace_back("bits");
        if ((names.uses & pagemodel::usesTau) != 0) uses.emplace_back("tau");
        std::vector<std::string_view> shown;
        if ((names.shows & pagemodel::showsReferenced) != 0) shown.emplace_back("referenced");
        if ((names.shows & pagemodel::showsModified) != 0) shown.emplace_back("modified");
        if ((names.shows & pagemodel::showsCounter) != 0) shown.emplace_back("counter");
        if ((names.shows & pagemodel::showsHand) != 0) shown.emplace_back("hand");
        if ((names.shows & pagemodel::showsAge) != 0) shown.emplace_back("age");
        const auto writeName = [](Json& value, std::string_view name) { value.string(name); };
        out.field("uses").array(uses, writeName).field("shows").array(shown, writeName);
        out.field("stack").raw(names.stack ? "true" : "false").raw("}");
    });
    return json.take();
}

std::string explore(std::string_view referencesText, std::string_view policiesText,
                    std::string_view settingsText) {
    ReplacementProblem problem;
    if (std::optional<std::string> wrong =
            readReplacementProblem(referencesText, policiesText, settingsText, problem))
        return std::move(*wrong);
    const pagemodel::References& references = problem.references;
    Json json;
    // PageId n is entry n of "pages", so the numbers in "references", "slots" and "victim" index
    // this array.
    json.raw("{").field("pages").arrayOf(references.names.size(), [&](Json& out, std::size_t page) {
        out.string(references.names.name(static_cast<PageId>(page)));
    });
    json.field("references").array(references.pages, writeNumber);
    if (references.writes.any())
        json.field("writes").arrayOf(references.pages.size(), [&](Json& out, std::size_t at) {
            out.number(references.writes[at] ? 1 : 0);
        });
    json.field("frames").number(problem.frames);
    json.field("policies").array(problem.policies, [&](Json& out, Policy policy) {
        writeReplay(out, policy, problem);
    });
    writeChart(json, problem);
    json.raw("}");
    return json.take();
}

// Here step counts replayed references, 0 to count inclusive. Step 0 is before the first
// reference, so no policy has anything to say.
std::string explorerStep(std::string_view referencesText, std::string_view policiesText,
                         std::string_view settingsText, std::string_view stepText) {
    ReplacementProblem problem;
    if (std::optional<std::string> wrong =
            readReplacementProblem(referencesText, policiesText, settingsText, problem))
        return std::move(*wrong);
    const std::size_t count = problem.references.pages.size();
    std::size_t step = 0;
    if (std::optional<std::string> wrong = readStep(stepText, 0, count, step))
        return std::move(*wrong);
    const bool writes = problem.references.writes.any();
    std::vector<std::string> did;
    std::vector<std::string> alone;
    std::vector<std::string> withTotals;
    for (const Policy policy : problem.policies) {
        pagemodel::Simulation simulation(policy, problem.frames, problem.problem());
        pagemodel::Step<PageId> last{};
        // last stays value-initialised when step is 0, and the guard below keeps it unused.
        for (std::size_t i = 0; i < step; ++i) last = simulation.next();
        if (step > 0)
            did.push_back(pagemodel::didText(named(problem, last),
                                             namesOf(problem, simulation.writtenBack())));
        // soFar is captured before the replay runs on. The later totals() call then gives the
        // whole string's totals.
        const pagemodel::Totals soFar = simulation.totals();
        while (!simulation.done()) simulation.next();
        alone.push_back(pagemodel::soFarAlone(policy, step, soFar));
        withTotals.push_back(pagemodel::soFarWithTotals(
            pagemodel::totalsSentence(policy, simulation.totals(), writes), step, soFar));
    }
    // Steps count from 1 in the narration, so step s reports reference s - 1.
    const std::string page = step == 0 ? "" : nameOf(problem, problem.references.pages[step - 1]);
    const bool write = step > 0 && problem.references.writes[step - 1];
    const auto writeText = [](Json& out, const std::string& text) { out.string(text); };
    Json json;
    json.raw("{").field("said").string(
        pagemodel::narration(step, count, page, write, problem.policies, did));
    json.field("alone").array(alone, writeText);
    json.field("withTotals").array(withTotals, writeText).raw("}");
    return json.take();
}

// Here step indexes the reference to explain, 0 to count - 1. It is not the number already
// replayed, as in explorerStep.
std::string explorerWhy(std::string_view referencesText, std::string_view policyText,
                        std::string_view settingsText, std::string_view stepText) {
    ReplacementProblem problem;
    if (std::optional<std::string> wrong =
            readReplacementProblem(referencesText, policyText, settingsText, problem))
        return std::move(*wrong);
    if (problem.policies.size() != 1) return errorJson("Policies: choose one.");
    const Policy policy = problem.policies.front();
    const std::size_t count = problem.references.pages.size();
    // With no references, count - 1 would wrap around, so the empty range 0 to 0 is reported
    // directly.
    if (count == 0) return notInRange("Step", 0, 0);
    std::size_t step = 0;
    if (std::optional<std::string> wrong = readStep(stepText, 0, count - 1, step))
        return std::move(*wrong);
    pagemodel::Simulation simulation(policy, problem.frames, problem.problem());
    for (std::size_t i = 0; i < step; ++i) simulation.next();
    // The copy keeps the state the victim was chosen from. After next() its slot holds the
    // incoming page and its bits describe that page. Both why() and the dirty test read from
    // before.
    const pagemodel::Simulation before = simulation;
    const pagemodel::Step<PageId> done = simulation.next();
    std::string reason;
    bool victimDirty = false;
    if (done.replaced) {
        const auto name = [&](std::size_t slot) { return nameOf(problem, before.slots()[slot]); };
        reason = before.why(done.slot, name);
        // victimDirty is read from the modified bit before the replacement. The sentence can then
        // add that the victim is written back first.
        victimDirty = before.bits().modified[done.slot] != 0;
    }
    Json json;
    json.raw("{").field("why").string(
        pagemodel::whyOfStep(policy, nameOf(problem, problem.references.pages[step]),
                             named(problem, done), reason, victimDirty));
    json.raw("}");
    return json.take();
}

// The three texts are checked in order. The first one out of range is the only error reported.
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

// pagefifo runs on the given text as a pipe, and its prompts and messages are discarded. Only the
// reference string it reads is used.
std::string pagefifoReferences(std::string_view input) {
    console::StringInput in(input);
    console::DiscardingOutput out;
    console::Console console(in, out, console::Destination::pipe);
    pagefifo::RefString refString;
    std::string text;
    // A failed read or more than maxReferences pages leaves text empty, so the answer is
    // {"references":""}.
    if (pagefifo::readReferenceString(console, refString) && refString.size <= maxReferences) {
        const std::string_view pages = pagefifo::piece(refString, 0);
        // All or nothing: one page that is not printable ASCII, or that is a separator, empties
        // the answer. "3 a,b" gives "" because the comma is a page to pagefifo.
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
