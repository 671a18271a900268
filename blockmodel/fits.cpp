#include "fits.hpp"

#include <type_traits>

namespace blockmodel {

std::optional<Fit> FirstFit::choose(Holes& holes, Block size) {
    const std::optional<Hole> hole = holes.firstWithRoom(0, size);
    if (!hole) return std::nullopt;
    return Fit{*hole, hole->start};
}

std::optional<Fit> BestFit::choose(Holes& holes, Block size) {
    const std::optional<Hole> hole = holes.smallestWithRoom(size);
    if (!hole) return std::nullopt;
    return Fit{*hole, hole->start};
}

std::optional<Fit> WorstFit::choose(Holes& holes, Block size) {
    const std::optional<Hole> hole = holes.largestHole();
    if (!hole || hole->size < size) return std::nullopt;
    return Fit{*hole, hole->start};
}

// Inside the hole that holds the position, or at the start of a later hole, or of an earlier one.
std::optional<Fit> NextFit::choose(Holes& holes, Block size) const {
    const std::optional<Hole> holding = holes.holding(from_);
    if (holding && holding->end() - from_ >= size) return Fit{*holding, from_};
    std::optional<Hole> hole = holes.firstWithRoom(from_, size);
    if (!hole) hole = holes.firstWithRoom(0, size);
    if (!hole) return std::nullopt;
    return Fit{*hole, hole->start};
}

template <typename Rule>
Fits<Rule>::Fits(Block blocks) : blocks_(blocks), free_(blocks) {
    holes_.insert({0, blocks});
}

template <typename Rule>
Block Fits<Rule>::searchStart() const {
    if constexpr (std::is_same_v<Rule, NextFit>)
        return rule_.from();
    else
        return 0;
}

template <typename Rule>
bool Fits<Rule>::place(FileId file, Block size) {
    const std::optional<Fit> fit = rule_.choose(holes_, size);
    if (!fit) return false;
    take(*fit, size);
    if constexpr (std::is_same_v<Rule, NextFit>) rule_.placed(*fit, size, blocks_);
    freedLast_ = false;
    files_.add(file, [&](std::vector<Range>& runs) { runs.push_back({fit->first, size}); });
    return true;
}

template <typename Rule>
void Fits<Rule>::changedRuns(std::vector<Range>& runs) const {
    const std::vector<Range>& changed = freedLast_ ? freed_ : files_.added();
    runs.insert(runs.end(), changed.begin(), changed.end());
}

// The hole keeps what is left of it in its place among the others: at its end, or (next fit
// taking from inside it) at both ends.
template <typename Rule>
void Fits<Rule>::take(const Fit& fit, Block size) {
    const Hole hole = fit.hole;
    const Block end = fit.first + size;
    if (fit.first > hole.start) {
        holes_.change(hole, {hole.start, fit.first - hole.start});
        if (end < hole.end()) holes_.insert({end, hole.end() - end});
    } else if (end < hole.end()) {
        holes_.change(hole, {end, hole.end() - end});
    } else {
        holes_.erase(hole.start);
    }
    free_ -= size;
}

template <typename Rule>
bool Fits<Rule>::release(FileId file) {
    files_.takeAll(file, freed_);
    if (freed_.empty()) return false;
    for (const Range& run : freed_) freeRun(run.first, run.count);
    freedLast_ = true;
    return true;
}

// The freed blocks join the hole that ends where they start and the one that starts where they
// end, if there are such holes.
template <typename Rule>
void Fits<Rule>::freeRun(Block first, Block count) {
    free_ += count;
    const Block end = first + count;
    auto [before, after] = holes_.around(first);
    if (before && before->end() != first) before.reset();
    if (after && after->start != end) after.reset();
    if (before && after) {
        holes_.erase(after->start);
        holes_.change(*before, {before->start, after->end() - before->start});
    } else if (before) {
        holes_.change(*before, {before->start, end - before->start});
    } else if (after) {
        holes_.change(*after, {first, after->end() - first});
    } else {
        holes_.insert({first, count});
    }
}

template class Fits<FirstFit>;
template class Fits<NextFit>;
template class Fits<BestFit>;
template class Fits<WorstFit>;

}  // namespace blockmodel
