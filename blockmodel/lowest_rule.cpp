#include "lowest_rule.hpp"

#include "lowest.hpp"

namespace blockmodel {
namespace {

// Each field written in its place: see RESULTS.md on blocksim's runs.
void appendRange(std::vector<Range>& ranges, Block first, Block count) {
    Range& range = ranges.emplace_back();
    range.first = first;
    range.count = count;
}

// The holes as the lowest rule takes them, lowest first, cut at the borders of the map's words:
// each run's blocks are set in its word at once, and the runs taken go after `runs`, a run that
// goes on from the last one (a hole across two words' border) joined to it.
class HolesOfBits {
public:
    using RunInWord = UsedBits::RunInWord;

    HolesOfBits(UsedBits& bits, std::vector<Range>& runs) : bits_(bits), runs_(runs) {}
    [[nodiscard]] RunInWord firstHole() const { return bits_.runFrom(0); }
    [[nodiscard]] RunInWord holeAfter(const RunInWord& run) const { return bits_.runAfter(run); }
    void take(const RunInWord& run, std::size_t count) {
        using namespace basics::bitwords;
        // A part of the run stops below its end, which is in the word.
        const Word taken =
            count == run.size ? run.blocks : run.blocks & ~bitsFrom(run.start + count);
        bits_.takeInWord(run.word, taken);
        const auto first = static_cast<Block>(run.word * wordBits + run.start);
        // Only a run from a word's first block can go on from the last one taken.
        if (run.start == 0 && !runs_.empty() && runs_.back().first + runs_.back().count == first)
            runs_.back().count += static_cast<Block>(count);
        else
            appendRange(runs_, first, static_cast<Block>(count));
    }

private:
    UsedBits& bits_;
    std::vector<Range>& runs_;
};

}  // namespace

bool LowestRule::place(Block size, std::vector<Range>& runs) {
    if (size > free_) return false;
    HolesOfBits holes(bits_, runs);
    placeInLowestHoles(holes, size);
    free_ -= size;
    return true;
}

void LowestRule::release(const std::vector<Range>& runs) {
    for (const Range& run : runs) {
        bits_.release(run.first, run.count);
        free_ += run.count;
    }
}

}  // namespace blockmodel
