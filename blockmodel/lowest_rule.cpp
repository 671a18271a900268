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
// the blocks taken in a word are set in it at once, when the rule goes on to the next word or
// has done (finish()), and the runs taken go after `runs`, a run that goes on from the last one (a
// hole across two words' border) joined to it.
class HolesOfBits {
public:
    using RunInWord = UsedBits::RunInWord;
    using Word = UsedBits::Word;

    HolesOfBits(UsedBits& bits, std::vector<Range>& runs) : bits_(bits), runs_(runs) {}
    [[nodiscard]] RunInWord firstHole() const { return bits_.runFrom(0); }
    [[nodiscard]] RunInWord holeAfter(const RunInWord& run) {
        if (run.above != 0) return UsedBits::runAbove(run);
        finish();
        return bits_.runFrom(run.word + 1);
    }
    void take(const RunInWord& run, std::size_t count) {
        using namespace basics::bitwords;
        // A part of the run stops below its end, which is in the word.
        const Word taken =
            count == run.size ? run.blocks : run.blocks & ~bitsFrom(run.start + count);
        word_ = run.word;
        taken_ |= taken;
        const auto first = static_cast<Block>(run.word * wordBits + run.start);
        // Only a run from a word's first block can go on from the last one taken.
        if (run.start == 0 && !runs_.empty() && runs_.back().first + runs_.back().count == first)
            runs_.back().count += static_cast<Block>(count);
        else
            appendRange(runs_, first, static_cast<Block>(count));
    }
    // The blocks taken in the last word are set in use.
    void finish() {
        if (taken_ == 0) return;
        bits_.takeInWord(word_, taken_);
        taken_ = 0;
    }

private:
    UsedBits& bits_;
    std::vector<Range>& runs_;
    std::size_t word_ = 0;
    Word taken_ = 0;  // the blocks taken in word_, not yet set
};

}  // namespace

bool LowestRule::place(FileId file, Block size) {
    if (size > free_) return false;
    files_.add(file, [&](std::vector<Range>& runs) {
        HolesOfBits holes(bits_, runs);
        placeInLowestHoles(holes, size);
        holes.finish();
    });
    free_ -= size;
    freedLast_ = false;
    return true;
}

bool LowestRule::release(FileId file) {
    files_.takeAll(file, freed_);
    if (freed_.empty()) return false;
    for (const Range& run : freed_) {
        bits_.release(run.first, run.count);
        free_ += run.count;
    }
    freedLast_ = true;
    return true;
}

void LowestRule::changedRuns(std::vector<Range>& runs) const {
    const std::vector<Range>& changed = freedLast_ ? freed_ : files_.added();
    runs.insert(runs.end(), changed.begin(), changed.end());
}

}  // namespace blockmodel
