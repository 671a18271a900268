#include "why.hpp"

#include <algorithm>

#include "storage_words.hpp"
#include "wording.hpp"

namespace blockmodel {
namespace {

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

// The holes other than `chosen` sorted by what a rule that chooses by size says of them.
struct BySize {
    std::vector<Free> tooSmall;    // without room for the add
    std::vector<Free> larger;      // with room, larger than the one chosen
    std::vector<Free> smaller;     // with room, smaller than the one chosen
    std::vector<Free> sameHigher;  // as large as the one chosen, above it
};

BySize bySize(const std::vector<Free>& holes, const Free& chosen, Block size) {
    BySize sorted;
    for (const Free& hole : holes) {
        if (hole.start == chosen.start) continue;
        if (hole.size < size) sorted.tooSmall.push_back(hole);
        if (hole.size >= size && hole.size > chosen.size) sorted.larger.push_back(hole);
        if (hole.size >= size && hole.size < chosen.size) sorted.smaller.push_back(hole);
        if (hole.size == chosen.size && hole.start > chosen.start)
            sorted.sameHigher.push_back(hole);
    }
    return sorted;
}

std::string whyLowest(const std::string& title, Block size, const Step& step) {
    if (size == 1)
        return title + " takes the lowest-numbered free block: " + rangesText(step.blocks) + ".";
    return title + " takes the " + std::to_string(size) +
           " lowest-numbered free blocks, contiguous or not: " + rangesText(step.blocks) + ".";
}

std::string whyNext(const std::string& title, Block size, const std::vector<Free>& holes,
                    Block from, Block first) {
    std::string opening = title + " looks from block " + std::to_string(from) + " on";
    if (from > 0) opening += ", then from block 0";
    opening += size == 1 ? ": it takes block " + std::to_string(first)
                         : ": it takes the " + std::to_string(size) + " blocks from block " +
                               std::to_string(first);
    std::vector<Free> tooSmall;
    for (const Free& free : inNextFitOrder(holes, from)) {
        if (free.size >= size) break;
        tooSmall.push_back(free);
    }
    return sentence(opening, {passedOver(tooSmall, "too small")});
}

std::string whyFirst(const std::string& title, Block size, const Free& chosen,
                     const BySize& sorted) {
    std::vector<Free> below;
    for (const Free& hole : sorted.tooSmall)
        if (hole.start < chosen.start) below.push_back(hole);
    return sentence(title + " takes the lowest hole with room for " + std::to_string(size) + ": " +
                        textOf(chosen),
                    {passedOver(below, "too small")});
}

std::string whyBest(const std::string& title, Block size, const Free& chosen,
                    const BySize& sorted) {
    return sentence(title + " takes the smallest hole with room for " + std::to_string(size) +
                        ": " + textOf(chosen),
                    {passedOver(sorted.tooSmall, "too small"), passedOver(sorted.larger, "larger"),
                     passedOver(sorted.sameHigher, "as small but higher up")});
}

std::string whyWorst(const std::string& title, const Free& chosen, const BySize& sorted) {
    std::vector<Free> smaller = sorted.tooSmall;
    smaller.insert(smaller.end(), sorted.smaller.begin(), sorted.smaller.end());
    std::sort(smaller.begin(), smaller.end(),
              [](const Free& a, const Free& b) { return a.start < b.start; });
    return sentence(
        title + " takes the largest hole: " + textOf(chosen),
        {passedOver(smaller, "smaller"), passedOver(sorted.sameHigher, "as large but higher up")});
}

}  // namespace

std::vector<Range> holesOf(const std::vector<FileRun>& runs, Block blocks) {
    std::vector<Range> holes;
    Block at = 0;
    for (const FileRun& run : runs) {
        if (run.blocks.first > at) holes.push_back({at, run.blocks.first - at});
        at = run.blocks.first + run.blocks.count;
    }
    if (at < blocks) holes.push_back({at, blocks - at});
    return holes;
}

std::string whyOfAdd(Policy policy, Block size, const std::vector<Range>& holesBefore,
                     Block searchStart, const Step& step, const Figures& after) {
    const std::string title(titleOf(policy));
    if (step.result == Result::refused)
        return title + " refuses it: it " + reasonOfRefusal(policy, size, after) + ".";
    std::vector<Free> holes;
    holes.reserve(holesBefore.size());
    for (const Range& hole : holesBefore) holes.push_back({hole.first, hole.count});
    const Block first = step.blocks.front().first;
    Free chosen{first, 0};
    for (const Free& hole : holes)
        if (hole.start == first) chosen = hole;
    switch (policy) {
        case Policy::lowest: return whyLowest(title, size, step);
        case Policy::next: return whyNext(title, size, holes, searchStart, first);
        case Policy::first: return whyFirst(title, size, chosen, bySize(holes, chosen, size));
        case Policy::best: return whyBest(title, size, chosen, bySize(holes, chosen, size));
        case Policy::worst: return whyWorst(title, chosen, bySize(holes, chosen, size));
    }
    return "";  // not reached: every policy returns above
}

}  // namespace blockmodel
