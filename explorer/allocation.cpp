/*
 * Answers the page's questions about block allocation, each as JSON text. Every entry point first
 * reads the blocks, the operations and the policies into an AllocationProblem. When they do not
 * read, it returns the reader's error JSON at once. Otherwise it replays the operations on a new
 * blockmodel::Storage for each policy, from the empty storage up to the step it needs, and writes
 * its answer field by field with Json. Nothing is kept between calls, so every answer replays from
 * the start.
 */
#include "allocation.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "allocation_problem.hpp"
#include "explorer.hpp"
#include "json.hpp"
#include "storage_words.hpp"
#include "whole_number.hpp"
#include "why.hpp"

namespace explorer {
namespace {

using blockmodel::Block;
using blockmodel::Policy;

// Writes four counts and the fragmentation text as fields into an object that the caller has
// already opened and closes afterwards.
void writeFigures(Json& json, const blockmodel::Figures& figures) {
    json.field("free").number(figures.free).field("holes").number(figures.holes);
    json.field("largest").number(figures.largest).field("runs").number(figures.runs);
    json.field("fragmentation").string(blockmodel::fragmentation(figures));
}

// The storage in block order as the page draws it, holes between the files' runs:
// [[name,start,length],...], "." for a hole.
void writeMap(Json& json, const blockmodel::Storage& storage, const blockmodel::FileNames& names,
              Block blocks) {
    // `at` is the first block not yet drawn. It moves past each file run in turn, and `first`
    // keeps the commas between stretches.
    json.raw("[");
    Block at = 0;
    bool first = true;
    const auto stretch = [&](std::string_view name, Block start, Block length) {
        if (!first) json.raw(",");
        first = false;
        json.raw("[").string(name).raw(",").number(start).raw(",").number(length).raw("]");
    };
    for (const auto& [file, run] : storage.fileRuns()) {
        // A gap before a run is drawn as a hole. Runs that touch leave none between them. For
        // example, with 10 blocks and one file on blocks 2 to 4, the map is
        // [[".",0,2],[name,2,3],[".",5,5]].
        if (run.first > at) stretch(blockmodel::freeBlock, at, run.first - at);
        stretch(names.name(file), run.first, run.count);
        at = run.first + run.count;
    }
    // This is the free tail after the last run, or the whole storage when no file is stored.
    if (at < blocks) stretch(blockmodel::freeBlock, at, blocks - at);
    json.raw("]");
}

// What the chart draws of one policy: its figures at each step, from the empty storage on.
struct ChartRow {
    // Each row has one entry per step, starting with the empty storage, so it holds one more entry
    // than there are operations. An absent value is written as null.
    std::vector<std::optional<std::uint64_t>> fragmentation;
    std::vector<Block> largest;

    void add(const blockmodel::Figures& figures) {
        fragmentation.push_back(blockmodel::fragmentationHundredths(figures));
        largest.push_back(figures.largest);
    }
};

// Replays every operation on a new storage under `policy`. It writes one JSON object per step and
// adds that step's figures to `chart`, after a first entry for the empty storage.
void writeSteps(Json& json, Policy policy, const AllocationProblem& problem, ChartRow& chart) {
    blockmodel::Storage storage(problem.blocks, policy);
    chart.add(storage.figures());
    json.raw("{").field("name").string(blockmodel::nameOf(policy));
    json.field("title").string(blockmodel::titleOf(policy));
    json.field("steps").raw("[");
    for (std::size_t i = 0; i < problem.operations.size(); ++i) {
        const blockmodel::Step& step = apply(storage, problem, i);
        const blockmodel::Figures figures = storage.figures();
        chart.add(figures);
        if (i > 0) json.raw(",");
        json.raw("{").field("result").string(blockmodel::wordOf(step.result));
        json.field("outcome").string(
            blockmodel::outcomeText(step, reasonOf(storage, step, problem.operations[i])));
        json.field("blocks").string(blockmodel::rangesText(step.blocks));
        // For a placed add, this is the first block of its first range. Every other result gives
        // -1, so the page always receives a number.
        json.field("first");
        if (step.result == blockmodel::Result::placed)
            json.number(step.blocks.front().first);
        else
            json.raw("-1");
        writeFigures(json, figures);
        json.raw("}");
    }
    // The totals are those of the storage after the last operation.
    json.raw("]").field("totals").string(
        blockmodel::totalsSentence(policy, storage.counts(), storage.figures()));
    json.raw("}");
}

// The step asked for by `text`, from `least` to `most`, into `step`: nothing, or the answer
// that says it is out of range.
std::optional<std::string> readStep(std::string_view text, std::string_view what, std::size_t least,
                                    std::size_t most, std::size_t& into) {
    // wholeNumber gives nothing when the text is not a whole number from least to most, and the
    // error then names that range.
    const std::optional<std::uint64_t> read = basics::wholeNumber(text, least, most);
    if (!read) return notInRange(what, least, most);
    into = static_cast<std::size_t>(*read);
    return std::nullopt;
}

}  // namespace

std::string allocationPolicyList() {
    Json json;
    json.array(blockmodel::policies, [](Json& out, const blockmodel::PolicyNames& names) {
        out.raw("{").field("name").string(names.name).field("title").string(names.title).raw("}");
    });
    return json.take();
}

std::string allocate(std::string_view blocksText, std::string_view operationsText,
                     std::string_view policiesText) {
    AllocationProblem problem;
    if (std::optional<std::string> wrong =
            readAllocationProblem(blocksText, operationsText, policiesText, problem))
        return std::move(*wrong);
    const std::vector<Policy>& chosen = problem.policies;

    // There is one chart row for each chosen policy, in the same order in which writeSteps fills
    // them.
    std::vector<ChartRow> chart(chosen.size());
    Json json;
    json.raw("{").field("blocks").number(problem.blocks);
    json.field("operations")
        .array(problem.operations, [](Json& out, const blockmodel::Operation& operation) {
            out.string(blockmodel::textOf(operation));
        });
    json.field("start").raw("{");
    // The start figures are those of an empty storage under the lowest policy, written once for
    // all the policies.
    writeFigures(json, blockmodel::Storage(problem.blocks, Policy::lowest).figures());
    json.raw("}").field("policies").raw("[");
    for (std::size_t p = 0; p < chosen.size(); ++p) {
        if (p > 0) json.raw(",");
        writeSteps(json, chosen[p], problem, chart[p]);
    }
    // The chart holds two arrays of rows, one row per policy in the chosen order, each row with
    // one value per step from the start.
    json.raw("]").field("chart").raw("{").field("fragmentation");
    json.array(chart, [](Json& out, const ChartRow& row) {
        out.array(row.fragmentation, [](Json& value, std::optional<std::uint64_t> hundredths) {
            if (hundredths)
                value.number(*hundredths);
            else
                value.raw("null");
        });
    });
    json.field("largest").array(chart, [](Json& out, const ChartRow& row) {
        out.array(row.largest, [](Json& value, Block largest) { value.number(largest); });
    });
    json.raw("}}");
    return json.take();
}

std::string allocationStep(std::string_view blocksText, std::string_view operationsText,
                           std::string_view policiesText, std::string_view stepText) {
    AllocationProblem problem;
    if (std::optional<std::string> wrong =
            readAllocationProblem(blocksText, operationsText, policiesText, problem))
        return std::move(*wrong);
    const std::size_t count = problem.operations.size();
    std::size_t step = 0;
    // Step 0 is the empty storage and step k follows k operations, so `count` itself is allowed.
    if (std::optional<std::string> wrong = readStep(stepText, "Step", 0, count, step))
        return std::move(*wrong);
    std::vector<std::string> outcomes;
    std::vector<std::string> figures;
    for (const Policy policy : problem.policies) {
        blockmodel::Storage storage(problem.blocks, policy);
        // This replays the first step-1 operations without a report. The last operation is applied
        // separately so that its outcome can be told. For example, for step 3, operations 0 and 1
        // are applied here and operation 2 below.
        for (std::size_t i = 0; i + 1 < step; ++i) apply(storage, problem, i);
        if (step > 0) {
            const blockmodel::Operation& operation = problem.operations[step - 1];
            const blockmodel::Step& done = apply(storage, problem, step - 1);
            outcomes.push_back(blockmodel::outcomeText(done, reasonOf(storage, done, operation)));
        }
        // Figures are given for every policy, at step 0 as well.
        figures.push_back(blockmodel::figuresSentence(storage.figures(), step));
    }
    // Step 0 follows no operation, so no operation is named.
    const std::string operation = step == 0 ? "" : blockmodel::textOf(problem.operations[step - 1]);
    Json json;
    json.raw("{").field("said").string(
        blockmodel::narration(step, count, operation, problem.policies, outcomes));
    json.field("figures").array(figures,
                                [](Json& out, const std::string& text) { out.string(text); });
    json.raw("}");
    return json.take();
}

std::string allocationMaps(std::string_view blocksText, std::string_view operationsText,
                           std::string_view policiesText, std::string_view firstText,
                           std::string_view lastText) {
    AllocationProblem problem;
    if (std::optional<std::string> wrong =
            readAllocationProblem(blocksText, operationsText, policiesText, problem))
        return std::move(*wrong);
    const std::size_t count = problem.operations.size();
    std::size_t fromStep = 0;
    std::size_t toStep = 0;
    if (std::optional<std::string> wrong = readStep(firstText, "First step", 0, count, fromStep))
        return std::move(*wrong);
    // The last step lies from the first step to at most maxMapSteps-1 beyond it, and never past
    // `count`. For example, if maxMapSteps were 5 and the first step 3, the last could be 3 to 7,
    // which is at most five maps per policy.
    if (std::optional<std::string> wrong = readStep(
            lastText, "Last step", fromStep, std::min(count, fromStep + maxMapSteps - 1), toStep))
        return std::move(*wrong);
    Json json;
    json.raw("{").field("maps").array(problem.policies, [&](Json& out, Policy policy) {
        blockmodel::Storage storage(problem.blocks, policy);
        out.raw("[");
        // Each policy replays from the empty storage. Map k shows the storage after k operations,
        // and only maps from fromStep on are written.
        for (std::size_t step = 0; step <= toStep; ++step) {
            if (step > 0) apply(storage, problem, step - 1);
            if (step < fromStep) continue;
            if (step > fromStep) out.raw(",");
            writeMap(out, storage, problem.names, problem.blocks);
        }
        out.raw("]");
    });
    json.raw("}");
    return json.take();
}

std::string allocationWhy(std::string_view blocksText, std::string_view operationsText,
                          std::string_view policyText, std::string_view stepText) {
    AllocationProblem problem;
    if (std::optional<std::string> wrong =
            readAllocationProblem(blocksText, operationsText, policyText, problem))
        return std::move(*wrong);
    // A "why" is explained for exactly one policy.
    if (problem.policies.size() != 1) return errorJson("Policies: choose one.");
    const Policy policy = problem.policies.front();
    const std::size_t count = problem.operations.size();
    // Steps here name the operation about to be done, from 0 to count-1, so an empty list has no
    // step. The answer then names the range 0 to 0.
    if (count == 0) return notInRange("Step", 0, 0);
    std::size_t step = 0;
    if (std::optional<std::string> wrong = readStep(stepText, "Step", 0, count - 1, step))
        return std::move(*wrong);
    blockmodel::Storage storage(problem.blocks, policy);
    // The operations before the chosen one are applied, so that the storage is the one that
    // operation meets.
    for (std::size_t i = 0; i < step; ++i) apply(storage, problem, i);
    const blockmodel::Operation& operation = problem.operations[step];
    std::string why;
    // Only an add gets an explanation. For any other operation, `why` stays empty.
    if (operation.add) {
        // The holes and the search start are taken before the add is applied, so that the
        // explanation can set the storage the add met against what it did.
        const std::vector<blockmodel::Range> holes =
            blockmodel::holesOf(storage.fileRuns(), problem.blocks);
        const Block from = storage.searchStart();
        const blockmodel::Step& done = apply(storage, problem, step);
        why = blockmodel::whyOfAdd(policy, operation.size, holes, from, done, storage.figures());
    }
    Json json;
    json.raw("{").field("why").string(why).raw("}");
    return json.take();
}

std::string generateOperations(std::string_view countText, std::string_view maxSizeText,
                               std::string_view seedText) {
    // Each check that fails returns an error naming its own range, and the later checks are not
    // made.
    const std::optional<std::uint64_t> count = basics::wholeNumber(countText, 1, maxOperations);
    if (!count) return notInRange("Count", 1, maxOperations);
    const std::optional<std::uint64_t> maxSize = basics::wholeNumber(maxSizeText, 1, maxBlocks);
    if (!maxSize) return notInRange("Largest size", 1, maxBlocks);
    const std::optional<std::uint64_t> seed = basics::wholeNumber(seedText, 0, anySeed);
    if (!seed) return notInRange("Seed", 0, anySeed);
    std::string text;
    blockmodel::drawOperations(static_cast<std::size_t>(*count), static_cast<Block>(*maxSize),
                               *seed, [&](const blockmodel::Operation& operation) {
                                   // The operations are joined by commas, each as textOf writes
                                   // it.
                                   if (!text.empty()) text.push_back(',');
                                   text += blockmodel::textOf(operation);
                               });
    Json json;
    json.raw("{").field("operations").string(text).raw("}");
    return json.take();
}

}  // namespace explorer
