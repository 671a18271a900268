#include "storage.hpp"

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>

#include "lowest.hpp"

namespace blockmodel {
namespace {

// Each field written in its place: a range made whole first is two 4-byte stores read back as
// one 8-byte load, which the processor cannot forward (a stall of a dozen cycles, for every run of
// every add).
void appendRange(std::vector<Range>& ranges, Block first, Block count) {
    Range& range = ranges.emplace_back();
    range.first = first;
    range.count = count;
}

// A run goes after `runs`, or joins the last of them where it goes on from it (a hole across
// two words' border).
void appendJoined(std::vector<Range>& runs, Block first, Block count) {
    if (!runs.empty() && runs.back().first + runs.back().count == first)
        runs.back().count += count;
    else
        appendRange(runs, first, count);
}

}  // namespace

std::string_view wordOf(Result result) {
    switch (result) {
        case Result::placed: return "placed";
        case Result::refused: return "refused";
        case Result::freed: return "freed";
        case Result::absent: break;
    }
    return "absent";
}

std::optional<std::uint64_t> fragmentationHundredths(const Figures& figures) {
    if (figures.free == 0) return std::nullopt;
    const std::uint64_t outside = figures.free - figures.largest;
    return (outside * 20000 + figures.free) / (2 * std::uint64_t{figures.free});
}

std::string fragmentation(const Figures& figures) {
    const std::optional<std::uint64_t> measured = fragmentationHundredths(figures);
    if (!measured) return "-";
    const std::uint64_t hundredths = *measured;
    const std::uint64_t fraction = hundredths % 100;
    return std::to_string(hundredths / 100) + (fraction < 10 ? ".0" : ".") +
           std::to_string(fraction) + "%";
}

std::string reasonOfRefusal(Policy policy, Block size, const Figures& figures) {
    if (policy == Policy::lowest)
        return "needs " + std::to_string(size) + " blocks, " + std::to_string(figures.free) +
               " free";
    return "needs " + std::to_string(size) + " contiguous blocks, " + std::to_string(figures.free) +
           " free, largest hole " + std::to_string(figures.largest);
}

std::string rangesText(const std::vector<Range>& blocks) {
    std::string text;
    for (const Range& range : blocks) {
        if (!text.empty()) text += ' ';
        text += std::to_string(range.first);
        if (range.count > 1) text += "-" + std::to_string(range.first + range.count - 1);
    }
    return text;
}

std::string totalsSentence(Policy policy, const Counts& counts, const Figures& figures) {
    return std::string(titleOf(policy)) + ": " + std::to_string(counts.placed) + " placed, " +
           std::to_string(counts.refused) + " refused; " + std::to_string(figures.free) +
           " free in " + std::to_string(figures.holes) + (figures.holes == 1 ? " hole" : " holes") +
           ", largest " + std::to_string(figures.largest) + ", fragmentation " +
           fragmentation(figures);
}

Storage::Storage(Block blocks, Policy policy) : policy_(policy), blocks_(blocks), free_(blocks) {
    if (policy == Policy::lowest)
        bits_ = FreeBits(blocks);
    else
        holes_.insert({0, blocks});
}

Figures Storage::figures() const {
    if (policy_ == Policy::lowest) return {blocks_, free_, bits_.holes(), bits_.largest(), runs_};
    return {blocks_, free_, holes_.count(), holes_.largest(), runs_};
}

// A run of `file` joins the run of the same file that ends where it starts or starts where it
// ends, so that runs stay maximal. The runs of one add come in increasing order: a new run mostly
// goes at the end of the file's list.
void Storage::addRun(FileId file, Block first, Block count) {
    if (file >= runsOf_.size()) runsOf_.resize(std::size_t{file} + 1);
    std::vector<Range>& mine = runsOf_[file];
    if (mine.empty() || mine.back().first + mine.back().count < first) {
        appendRange(mine, first, count);
        ++runs_;
        return;
    }
    auto at = mine.end();
    if (!mine.empty() && mine.back().first > first)
        at = std::lower_bound(mine.begin(), mine.end(), first,
                              [](const Range& run, Block block) { return run.first < block; });
    if (at != mine.begin() && std::prev(at)->first + std::prev(at)->count == first) {
        at = std::prev(at);
        at->count += count;
    } else {
        at = mine.insert(at, {first, count});
        ++runs_;
    }
    const auto after = std::next(at);
    if (after != mine.end() && at->first + at->count == after->first) {
        at->count += after->count;
        mine.erase(after);
        --runs_;
    }
}

// The hole keeps what is left of it in its place among the others: at its end, or for next fit at
// both ends. (The lowest rule takes its holes through LowestHoles.)
void Storage::place(FileId file, Hole hole, Block first, Block count) {
    const Block end = first + count;
    if (first > hole.start) {
        holes_.change(hole, {hole.start, first - hole.start});
        if (end < hole.end()) holes_.insert({end, hole.end() - end});
    } else if (end < hole.end()) {
        holes_.change(hole, {end, hole.end() - end});
    } else {
        holes_.erase(hole.start);
    }
    free_ -= count;
    addRun(file, first, count);
    appendRange(step_.blocks, first, count);
}

// The holes as the lowest rule takes them, lowest first, cut at the borders of the map's words:
// each run's blocks are set in its word at once. The runs taken go to the step, and from there to
// the file all at once.
class Storage::LowestHoles {
public:
    using RunInWord = FreeBits::RunInWord;

    LowestHoles(FreeBits& bits, std::vector<Range>& runs) : bits_(bits), runs_(runs) {}
    [[nodiscard]] RunInWord firstHole() const { return bits_.runFrom(0); }
    [[nodiscard]] RunInWord holeAfter(const RunInWord& run) const { return bits_.runAfter(run); }
    void take(const RunInWord& run, std::size_t count) {
        using namespace bitwords;
        // A part of the run stops below its end, which is in the word.
        const Word taken =
            count == run.size ? run.blocks : run.blocks & ~bitsFrom(run.start + count);
        bits_.takeInWord(run.word, taken);
        const auto first = static_cast<Block>(run.word * wordBits + run.start);
        // Only a run from a word's first block can go on from the last one taken.
        if (run.start == 0)
            appendJoined(runs_, first, static_cast<Block>(count));
        else
            appendRange(runs_, first, static_cast<Block>(count));
    }

private:
    FreeBits& bits_;
    std::vector<Range>& runs_;
};

// The runs of one add are apart (blocks in use lie between them) and in increasing order,
// so that a file that had none takes them as they are.
void Storage::addRuns(FileId file, const std::vector<Range>& runs) {
    if (file >= runsOf_.size()) runsOf_.resize(std::size_t{file} + 1);
    std::vector<Range>& mine = runsOf_[file];
    if (mine.empty()) {
        mine.assign(runs.begin(), runs.end());
        runs_ += runs.size();
        return;
    }
    for (const Range& run : runs) addRun(file, run.first, run.count);
}

const Step& Storage::add(FileId file, Block size) {
    step_.blocks.clear();
    step_.result = placeOrRefuse(file, size);
    ++counts_.operations;
    ++(step_.result == Result::placed ? counts_.placed : counts_.refused);
    return step_;
}

Result Storage::placeOrRefuse(FileId file, Block size) {
    const Policy policy = policy_;
    if (size == 0) return Result::refused;
    if (policy == Policy::lowest) {
        if (size > free_) return Result::refused;
        LowestHoles holes(bits_, step_.blocks);
        placeInLowestHoles(holes, size);
        free_ -= size;
        addRuns(file, step_.blocks);
        return Result::placed;
    }
    std::optional<Hole> hole;
    Block first = 0;
    switch (policy) {
        case Policy::first: hole = holes_.firstWithRoom(0, size); break;
        case Policy::best: hole = holes_.smallestWithRoom(size); break;
        case Policy::worst:
            hole = holes_.largestHole();
            if (hole && hole->size < size) hole.reset();
            break;
        case Policy::next: {
            // The first q from next_ on, then from 0, whose `size` blocks are all free: inside
            // the hole that holds next_, or at the start of a later hole, or of an earlier one.
            const std::optional<Hole> holding = holes_.holding(next_);
            if (holding && holding->end() - next_ >= size) {
                hole = holding;
                first = next_;
                break;
            }
            hole = holes_.firstWithRoom(next_, size);
            if (!hole) hole = holes_.firstWithRoom(0, size);
            break;
        }
        case Policy::lowest: break;
    }
    if (!hole) return Result::refused;
    if (policy != Policy::next || first < hole->start) first = hole->start;
    place(file, *hole, first, size);
    if (policy == Policy::next) next_ = first + size == blocks_ ? 0 : first + size;
    return Result::placed;
}

// The freed blocks join the hole that ends where they start and the one that starts where they
// end, if there are such holes. (The lowest rule's blocks are freed in its map of bits.)
void Storage::freeRun(Block first, Block count) {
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

const Step& Storage::free(FileId file) {
    ++counts_.operations;
    step_.blocks.clear();
    step_.result = Result::absent;
    if (file >= runsOf_.size() || runsOf_[file].empty()) return step_;
    step_.result = Result::freed;
    // The file's runs become the step's, and the file keeps the room the last step had.
    step_.blocks.swap(runsOf_[file]);
    if (policy_ == Policy::lowest) {
        for (const Range& run : step_.blocks) {
            bits_.release(run.first, run.count);
            free_ += run.count;
        }
    } else {
        for (const Range& run : step_.blocks) freeRun(run.first, run.count);
    }
    runs_ -= step_.blocks.size();
    return step_;
}

void Storage::expect(FileId file) const {
    if (file >= runsOf_.size()) return;
    const std::vector<Range>& runs = runsOf_[file];
    constexpr std::size_t runsALine = 64 / sizeof(Range);  // in a cache line, mostly
    for (std::size_t run = 0; run < runs.size(); run += runsALine) __builtin_prefetch(&runs[run]);
}

// A map longer than a string can be (a 32-bit machine's limit is about 2^31 bytes) is memory that
// cannot be had: std::bad_alloc, as for any other, not the std::length_error of the string.
std::vector<FileRun> Storage::fileRuns() const {
    std::vector<FileRun> runs;
    runs.reserve(runs_);
    for (FileId file = 0; file < runsOf_.size(); ++file)
        for (const Range& blocks : runsOf_[file]) runs.push_back({file, blocks});
    std::sort(runs.begin(), runs.end(),
              [](const FileRun& a, const FileRun& b) { return a.blocks.first < b.blocks.first; });
    return runs;
}

std::string Storage::map(const FileNames& names) const {
    const std::vector<FileRun> runs = fileRuns();
    std::uint64_t bytes = free_;  // a byte a free block, and each run its name's bytes a block
    for (const auto& [file, blocks] : runs)
        bytes += std::uint64_t{blocks.count} * names.name(file).size();
    std::string text;
    if (bytes > text.max_size()) throw std::bad_alloc();
    text.reserve(static_cast<std::size_t>(bytes));
    Block at = 0;
    for (const auto& [file, blocks] : runs) {
        text.append(blocks.first - at, freeBlock[0]);
        const std::string_view name = names.name(file);
        for (Block block = 0; block < blocks.count; ++block) text.append(name);
        at = blocks.first + blocks.count;
    }
    text.append(blocks_ - at, freeBlock[0]);
    return text;
}

}  // namespace blockmodel
