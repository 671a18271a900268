#include "allocation.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "blockmap.hpp"
#include "wording.hpp"
#include "console.hpp"
#include "dialogue.hpp"
#include "explorer.hpp"
#include "json.hpp"
#include "memory_streams.hpp"
#include "operations.hpp"
#include "policy.hpp"
#include "storage.hpp"
#include "whole_number.hpp"
#include "words.hpp"

namespace explorer {
namespace {

using blockmodel::Block;
using blockmodel::Policy;

// A stretch of the storage as the page draws it: a run of a file, or a hole.
struct Stretch {
    std::string_view name;  // "." for a hole
    Block start;
    Block length;
};

// The storage in block order, holes between the files' runs.
std::vector<Stretch> stretchesOf(const blockmodel::Storage& storage,
                                 const blockmodel::FileNames& names, Block blocks) {
    std::vector<Stretch> stretches;
    Block at = 0;
    for (const auto& [file, run] : storage.fileRuns()) {
        if (run.first > at) stretches.push_back({blockmodel::freeBlock, at, run.first - at});
        stretches.push_back({names.name(file), run.first, run.count});
        at = run.first + run.count;
    }
    if (at < blocks) stretches.push_back({blockmodel::freeBlock, at, blocks - at});
    return stretches;
}

// Free blocks an add may be given: a hole, or (for next fit) the part of one from where it looks.
struct Free {
    Block start;
    Block size;
    bool wholeHole = true;
};

std::string textOf(const Free& free) {
    if (!free.wholeHole)
        return "the " + std::to_string(free.size) +
               (free.size == 1 ? " free block from block " : " free blocks from block ") +
               std::to_string(free.start);
    return "the hole of " + std::to_string(free.size) + " at block " + std::to_string(free.start);
}

// "the hole of 3 at block 2 is too small", "the hole of 3 at block 2, the hole of 1 at block 9
// and 4 more are too small": at most three named. Empty for none.
std::string passedOver(const std::vector<Free>& passed, std::string_view why) {
    constexpr std::size_t named = 3;
    if (passed.empty()) return "";
    std::string text;
    const std::size_t shown = std::min(passed.size(), named);
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0) text += i + 1 == shown && passed.size() == shown ? " and " : ", ";
        text += textOf(passed[i]);
    }
    if (passed.size() > shown) text += " and " + std::to_string(passed.size() - shown) + " more";
    const bool one = passed.size() == 1 && (passed[0].wholeHole || passed[0].size == 1);
    return text + (one ? " is " : " are ") + std::string(why);
}

// The clauses joined after `opening`, with a full stop.
std::string sentence(std::string opening, const std::vector<std::string>& clauses) {
    for (const std::string& clause : clauses)
        if (!clause.empty()) opening += "; " + clause;
    return opening + ".";
}

std::vector<Free> holesOf(const std::vector<Stretch>& stretches) {
    std::vector<Free> holes;
    for (const Stretch& stretch : stretches)
        if (stretch.name == blockmodel::freeBlock) holes.push_back({stretch.start, stretch.length});
    return holes;
}

// Next fit's order of trying: from `from` to the end, then from block 0 (a hole that holds
// `from` is tried from there first, and whole after the wrap).
std::vector<Free> inNextFitOrder(const std::vector<Free>& holes, Block from) {
    std::vector<Free> order;
    for (const Free& hole : holes) {
        if (hole.start + hole.size <= from) continue;
        if (hole.start >= from)
            order.push_back(hole);
        else
            order.push_back({from, hole.start + hole.size - from, false});
    }
    for (const Free& hole : holes)
        if (hole.start < from) order.push_back(hole);
    return order;
}

// Why `policy` put an add of `size` blocks where it did, or refused it, from the holes before it.
std::string whyOfAdd(Policy policy, Block size, const std::vector<Free>& holes, Block nextFrom,
                     const blockmodel::Step& step, const blockmodel::Figures& after) {
    const std::string title(blockmodel::titleOf(policy));
    const std::string blocks = std::to_string(size);
    if (step.result == blockmodel::Result::refused)
        return title + " refuses it: it " + blockmodel::reasonOfRefusal(policy, size, after) + ".";
    if (policy == Policy::lowest)
        return title + " takes the " + blocks +
               " lowest-numbered free blocks, contiguous or not: " +
               blockmodel::rangesText(step.blocks) + ".";
    const Block first = step.blocks.front().first;
    std::vector<Free> tooSmall;
    if (policy == Policy::next) {
        const std::string from = std::to_string(nextFrom);
        std::string opening = title + " looks from block " + from + " on";
        if (nextFrom > 0) opening += ", then from block 0";
        opening += ": it takes the " + blocks + " blocks from block " + std::to_string(first);
        for (const Free& free : inNextFitOrder(holes, nextFrom)) {
            if (free.size >= size) break;
            tooSmall.push_back(free);
        }
        return sentence(opening, {passedOver(tooSmall, "too small")});
    }
    Free chosen{first, 0};
    for (const Free& hole : holes)
        if (hole.start == first) chosen = hole;
    std::vector<Free> larger;
    std::vector<Free> smaller;
    std::vector<Free> sameHigher;
    for (const Free& hole : holes) {
        if (hole.start == chosen.start) continue;
        if (hole.size < size) tooSmall.push_back(hole);
        if (hole.size >= size && hole.size > chosen.size) larger.push_back(hole);
        if (hole.size >= size && hole.size < chosen.size) smaller.push_back(hole);
        if (hole.size == chosen.size && hole.start > chosen.start) sameHigher.push_back(hole);
    }
    const std::string opening = ": " + textOf(chosen);
    if (policy == Policy::first) {
        std::vector<Free> below;
        for (const Free& hole : tooSmall)
            if (hole.start < chosen.start) below.push_back(hole);
        return sentence(title + " takes the lowest hole with room for " + blocks + opening,
                        {passedOver(below, "too small")});
    }
    if (policy == Policy::best)
        return sentence(title + " takes the smallest hole with room for " + blocks + opening,
                        {passedOver(tooSmall, "too small"), passedOver(larger, "larger"),
                         passedOver(sameHigher, "as small but higher up")});
    tooSmall.insert(tooSmall.end(), smaller.begin(), smaller.end());
    std::sort(tooSmall.begin(), tooSmall.end(),
              [](const Free& a, const Free& b) { return a.start < b.start; });
    return sentence(
        title + " takes the largest hole" + opening,
        {passedOver(tooSmall, "smaller"), passedOver(sameHigher, "as large but higher up")});
}

void writeFigures(Json& json, const blockmodel::Figures& figures) {
    json.field("free").number(figures.free).field("holes").number(figures.holes);
    json.field("largest").number(figures.largest).field("runs").number(figures.runs);
    json.field("fragmentation").string(blockmodel::fragmentation(figures));
}

// The storage as the page draws it: [[name,start,length],...], "." for a hole.
void writeMap(Json& json, const std::vector<Stretch>& stretches) {
    json.array(stretches, [](Json& out, const Stretch& stretch) {
        out.raw("[").string(stretch.name).raw(",").number(stretch.start).raw(",");
        out.number(stretch.length).raw("]");
    });
}

// A problem as the page gives it: the storage's size, the policies, and the operations with the
// number of each one's file.
struct Problem {
    Block blocks = 0;
    std::vector<Policy> policies;
    std::vector<blockmodel::Operation> operations;
    std::vector<blockmodel::FileId> files;
    blockmodel::FileNames names;
};

// What the chart draws of one policy: its figures at each step, from the empty storage on.
struct ChartRow {
    std::vector<std::optional<std::uint64_t>> fragmentation;
    std::vector<Block> largest;
};

void writeSteps(Json& json, Policy policy, const Problem& problem, ChartRow& chart) {
    const Block blocks = problem.blocks;
    const std::vector<blockmodel::Operation>& operations = problem.operations;
    const std::vector<blockmodel::FileId>& files = problem.files;
    blockmodel::Storage storage(blocks, policy);
    chart.fragmentation.push_back(blockmodel::fragmentationHundredths(storage.figures()));
    chart.largest.push_back(storage.figures().largest);
    json.raw("{").field("name").string(blockmodel::nameOf(policy));
    json.field("title").string(blockmodel::titleOf(policy));
    json.field("steps").raw("[");
    for (std::size_t i = 0; i < operations.size(); ++i) {
        const blockmodel::Operation& operation = operations[i];
        const blockmodel::Step step =
            operation.add ? storage.add(files[i], operation.size) : storage.free(files[i]);
        const blockmodel::Figures figures = storage.figures();
        chart.fragmentation.push_back(blockmodel::fragmentationHundredths(figures));
        chart.largest.push_back(figures.largest);
        const bool refused = step.result == blockmodel::Result::refused;
        if (i > 0) json.raw(",");
        json.raw("{").field("result").string(blockmodel::wordOf(step.result));
        json.field("reason").string(
            refused ? blockmodel::reasonOfRefusal(policy, operation.size, figures) : "");
        json.field("blocks").string(blockmodel::rangesText(step.blocks));
        json.field("first");
        if (operation.add && !refused)
            json.number(step.blocks.front().first);
        else
            json.raw("-1");
        writeFigures(json, figures);
        json.raw("}");
    }
    json.raw("]").field("totals").string(
        blockmodel::totalsSentence(policy, storage.counts(), storage.figures()));
    json.raw("}");
}

std::string tooManyOperations() {
    return errorJson("Operations: the explorer draws up to " + std::to_string(maxOperations) +
                     " of them; blocksim takes any number.");
}

// Reads the problem, or answers what is wrong with it.
std::optional<std::string> readProblem(std::string_view blocksText, std::string_view operationsText,
                                       std::string_view policiesText, Problem& problem) {
    const std::optional<std::uint64_t> blocks = basics::wholeNumber(blocksText, 1, maxBlocks);
    if (!blocks) return notInRange("Blocks", 1, maxBlocks);
    problem.blocks = static_cast<Block>(*blocks);
    if (policiesText.empty()) return errorJson("Policies: choose at least one.");
    blockmodel::PolicyList read = blockmodel::policyList(policiesText);
    if (read.unknown) return errorJson("Policies: " + blockmodel::policyNamesJoined(" or ") + ".");
    problem.policies = std::move(read.chosen);

    std::optional<std::string> malformed;
    bool tooMany = false;
    const auto take = [&](std::string_view word) {
        if (malformed || tooMany) return;
        if (problem.operations.size() == maxOperations) {
            tooMany = true;
            return;
        }
        std::optional<blockmodel::Operation> operation = blockmodel::operationOf(word);
        if (!operation) {
            malformed = "Operations: " + basics::quoted(word) + " (operation " +
                        std::to_string(problem.operations.size() + 1) +
                        ") is not one: " + std::string(blockmodel::operationForm) + ".";
            return;
        }
        problem.files.push_back(problem.names.intern(operation->name));
        problem.operations.push_back(std::move(*operation));
    };
    basics::WordCutter cutter;
    cutter.feed(operationsText, take);
    cutter.finish(take);
    if (malformed) return errorJson(*malformed);
    if (tooMany) return tooManyOperations();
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
    Problem problem;
    if (std::optional<std::string> wrong =
            readProblem(blocksText, operationsText, policiesText, problem))
        return std::move(*wrong);
    const std::vector<Policy>& chosen = problem.policies;

    std::vector<ChartRow> chart(chosen.size());
    Json json;
    json.raw("{").field("blocks").number(problem.blocks);
    json.field("operations")
        .array(problem.operations, [](Json& out, const blockmodel::Operation& operation) {
            out.string(blockmodel::textOf(operation));
        });
    json.field("start").raw("{");
    writeFigures(json, blockmodel::Storage(problem.blocks, Policy::lowest).figures());
    json.raw("}").field("policies").raw("[");
    for (std::size_t p = 0; p < chosen.size(); ++p) {
        if (p > 0) json.raw(",");
        writeSteps(json, chosen[p], problem, chart[p]);
    }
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

std::string allocationMaps(std::string_view blocksText, std::string_view operationsText,
                           std::string_view policiesText, std::string_view firstText,
                           std::string_view lastText) {
    Problem problem;
    if (std::optional<std::string> wrong =
            readProblem(blocksText, operationsText, policiesText, problem))
        return std::move(*wrong);
    const std::size_t count = problem.operations.size();
    const std::optional<std::uint64_t> first = basics::wholeNumber(firstText, 0, count);
    if (!first) return notInRange("First step", 0, count);
    const std::optional<std::uint64_t> last = basics::wholeNumber(
        lastText, *first, std::min<std::uint64_t>(count, *first + maxMapSteps - 1));
    if (!last)
        return notInRange("Last step", *first,
                          std::min<std::uint64_t>(count, *first + maxMapSteps - 1));
    Json json;
    json.raw("{").field("maps").array(problem.policies, [&](Json& out, Policy policy) {
        blockmodel::Storage storage(problem.blocks, policy);
        out.raw("[");
        for (std::size_t step = 0; step <= *last; ++step) {
            if (step > 0) {
                const std::size_t i = step - 1;
                const blockmodel::Operation& operation = problem.operations[i];
                if (operation.add)
                    storage.add(problem.files[i], operation.size);
                else
                    storage.free(problem.files[i]);
            }
            if (step < *first) continue;
            if (step > *first) out.raw(",");
            writeMap(out, stretchesOf(storage, problem.names, problem.blocks));
        }
        out.raw("]");
    });
    json.raw("}");
    return json.take();
}

std::string allocationWhy(std::string_view blocksText, std::string_view operationsText,
                          std::string_view policyText, std::string_view stepText) {
    Problem problem;
    if (std::optional<std::string> wrong =
            readProblem(blocksText, operationsText, policyText, problem))
        return std::move(*wrong);
    if (problem.policies.size() != 1) return errorJson("Policies: choose one.");
    const Policy policy = problem.policies.front();
    const std::size_t count = problem.operations.size();
    const std::optional<std::uint64_t> step =
        count == 0 ? std::nullopt : basics::wholeNumber(stepText, 0, count - 1);
    if (!step) return notInRange("Step", 0, count == 0 ? 0 : count - 1);
    const auto asked = static_cast<std::size_t>(*step);
    blockmodel::Storage storage(problem.blocks, policy);
    for (std::size_t i = 0; i < asked; ++i) {
        const blockmodel::Operation& operation = problem.operations[i];
        if (operation.add)
            storage.add(problem.files[i], operation.size);
        else
            storage.free(problem.files[i]);
    }
    const blockmodel::Operation& operation = problem.operations[asked];
    std::string why;
    if (operation.add) {
        const std::vector<Free> holes =
            holesOf(stretchesOf(storage, problem.names, problem.blocks));
        const Block nextFrom = storage.nextFitStart();
        const blockmodel::Step done = storage.add(problem.files[asked], operation.size);
        why = whyOfAdd(policy, operation.size, holes, nextFrom, done, storage.figures());
    }
    Json json;
    json.raw("{").field("why").string(why).raw("}");
    return json.take();
}

std::string generateOperations(std::string_view countText, std::string_view maxSizeText,
                               std::string_view seedText) {
    const std::optional<std::uint64_t> count = basics::wholeNumber(countText, 1, maxOperations);
    if (!count) return notInRange("Count", 1, maxOperations);
    const std::optional<std::uint64_t> maxSize = basics::wholeNumber(maxSizeText, 1, maxBlocks);
    if (!maxSize) return notInRange("Largest size", 1, maxBlocks);
    const std::optional<std::uint64_t> seed = basics::wholeNumber(seedText, 0, anySeed);
    if (!seed) return notInRange("Seed", 0, anySeed);
    std::string text;
    blockmodel::drawOperations(static_cast<std::size_t>(*count), static_cast<Block>(*maxSize),
                               *seed, [&](const blockmodel::Operation& operation) {
                                   if (!text.empty()) text.push_back(',');
                                   text += blockmodel::textOf(operation);
                               });
    Json json;
    json.raw("{").field("operations").string(text).raw("}");
    return json.take();
}

namespace {

// A session's storage as the explorer takes it: its size, and each add and free that changed it.
class SessionRecord final : public blockalloc::StorageWatcher {
public:
    // A storage larger than the explorer draws is not made: the answer says why.
    bool created(int blocks) override {
        blocks_ = blocks;
        return static_cast<std::int64_t>(blocks) <= static_cast<std::int64_t>(maxBlocks);
    }
    void placed(char name, int blocks) override {
        // Blocks placed under the hole marker stay free: nothing changed.
        if (name == blockalloc::holeMarker) return;
        take(name, "+" + std::to_string(blocks));
    }
    void freed(char name) override { take(name, "-"); }

    // The answer for the page.
    [[nodiscard]] std::string answer() const {
        if (unshown)
            return errorJson(std::string("This session named a file ") + *unshown +
                             ", which the explorer cannot show as a name of its own.");
        if (blocks_ > 0 && static_cast<std::uint64_t>(blocks_) > maxBlocks)
            return errorJson("This session's storage has " + std::to_string(blocks_) +
                             " blocks; the explorer draws up to " + std::to_string(maxBlocks) +
                             ".");
        if (count_ > maxOperations) return tooManyOperations();
        Json json;
        json.raw("{").field("blocks").number(blocks_ > 0 ? blocks_ : 0);
        json.field("operations").string(blocks_ > 0 ? operations_ : "").raw("}");
        return json.take();
    }

private:
    void take(char name, const std::string& what) {
        // A name is a word of its own in the explorer's operations when it is printable ASCII,
        // no separator, and not the explorer's mark of a free block.
        const bool shown = name > ' ' && name <= '~' && !basics::separatesWords(name) &&
                           name != blockmodel::freeBlock[0];
        if (!shown && !unshown) unshown = describe(name);
        ++count_;
        if (count_ > maxOperations) return;
        if (!operations_.empty()) operations_.push_back(',');
        operations_.push_back(name);
        operations_ += what;
    }

    static std::string describe(char name) {
        if (name > ' ' && name <= '~') return std::string("\"") + name + "\"";
        static constexpr char hex[] = "0123456789ABCDEF";
        const auto byte = static_cast<unsigned char>(name);
        return std::string("with the byte 0x") + hex[byte >> 4U] + hex[byte & 0xFU];
    }

    int blocks_ = 0;
    std::string operations_;
    std::size_t count_ = 0;
    std::optional<std::string> unshown;
};

}  // namespace

std::string blockallocOperations(std::string_view input) {
    console::StringInput in(input);
    console::DiscardingOutput out;
    console::Console console(in, out, console::Destination::pipe);
    SessionRecord record;
    blockalloc::runBlockalloc(console, SIZE_MAX, record);
    return record.answer();
}

}  // namespace explorer
