#include "storage.hpp"

#include <algorithm>
#include <new>

namespace blockmodel {

std::optional<std::uint64_t> fragmentationHundredths(const Figures& figures) {
    if (figures.free == 0) return std::nullopt;
    const std::uint64_t outside = figures.free - figures.largest;
    return (outside * 20000 + figures.free) / (2 * std::uint64_t{figures.free});
}

Storage::Storage(Block blocks, Policy policy)
    : policy_(policy), blocks_(blocks), placement_(placementFor(policy, blocks)) {}

Figures Storage::figures() const {
    return {blocks_, placement_->free(), placement_->holes(), placement_->largest(), runCount_};
}

// A run of `file` joins the run of the same file that ends where it starts or starts where it
// ends, so that runs stay maximal. The runs of one add come in increasing order: a new run mostly
// goes at the end of the file's list.
void Storage::addRun(FileId file, Block first, Block count) {
    std::vector<Range>& mine = runsOf_[file];
    if (mine.empty() || mine.back().first + mine.back().count < first) {
        mine.push_back({first, count});
        ++runCount_;
        return;
    }
    auto at = mine.end();
    if (mine.back().first > first)
        at = std::lower_bound(mine.begin(), mine.end(), first,
                              [](const Range& run, Block block) { return run.first < block; });
    if (at != mine.begin() && std::prev(at)->first + std::prev(at)->count == first) {
        at = std::prev(at);
        at->count += count;
    } else {
        at = mine.insert(at, {first, count});
        ++runCount_;
    }
    const auto after = std::next(at);
    if (after != mine.end() && at->first + at->count == after->first) {
        at->count += after->count;
        mine.erase(after);
        --runCount_;
    }
}

// The runs of one add are apart (blocks in use lie between them) and in increasing order, so that
// a file that had none takes them as they are.
void Storage::addRuns(FileId file, const std::vector<Range>& runs) {
    if (file >= runsOf_.size()) runsOf_.resize(std::size_t{file} + 1);
    std::vector<Range>& mine = runsOf_[file];
    if (mine.empty()) {
        mine.assign(runs.begin(), runs.end());
        runCount_ += runs.size();
        return;
    }
    for (const Range& run : runs) addRun(file, run.first, run.count);
}

const Step& Storage::add(FileId file, Block size) {
    step_.blocks.clear();
    const bool placed = size > 0 && placement_->place(size, step_.blocks);
    step_.result = placed ? Result::placed : Result::refused;
    if (placed) addRuns(file, step_.blocks);
    ++counts_.operations;
    ++(placed ? counts_.placed : counts_.refused);
    return step_;
}

const Step& Storage::free(FileId file) {
    ++counts_.operations;
    step_.blocks.clear();
    step_.result = Result::absent;
    if (file >= runsOf_.size() || runsOf_[file].empty()) return step_;
    step_.result = Result::freed;
    // The file's runs become the step's, and the file keeps the room the last step had.
    step_.blocks.swap(runsOf_[file]);
    placement_->release(step_.blocks);
    runCount_ -= step_.blocks.size();
    return step_;
}

std::vector<FileRun> Storage::fileRuns() const {
    std::vector<FileRun> runs;
    runs.reserve(runCount_);
    for (FileId file = 0; file < runsOf_.size(); ++file)
        for (const Range& blocks : runsOf_[file]) runs.push_back({file, blocks});
    std::sort(runs.begin(), runs.end(),
              [](const FileRun& a, const FileRun& b) { return a.blocks.first < b.blocks.first; });
    return runs;
}

// A map longer than a string can be (a 32-bit machine's limit is about 2^31 bytes) is memory that
// cannot be had: std::bad_alloc, as for any other, not the std::length_error of the string.
std::string Storage::map(const FileNames& names) const {
    std::uint64_t bytes = placement_->free();  // a byte a free block, each run its name's bytes
    for (const auto& [file, blocks] : fileRuns())
        bytes += std::uint64_t{blocks.count} * names.name(file).size();
    std::string text;
    if (bytes > text.max_size()) throw std::bad_alloc();
    text.reserve(static_cast<std::size_t>(bytes));
    writeMap(names, [&](std::string_view piece) { text.append(piece); });
    return text;
}

void Storage::writeMap(const FileNames& names,
                       const std::function<void(std::string_view)>& write) const {
    constexpr std::size_t pieceBytes = 16384;
    std::string piece;
    const auto add = [&](std::string_view name, Block count) {
        for (Block block = 0; block < count; ++block) {
            piece.append(name);
            if (piece.size() < pieceBytes) continue;
            write(piece);
            piece.clear();
        }
    };
    Block at = 0;
    for (const auto& [file, blocks] : fileRuns()) {
        add(freeBlock, blocks.first - at);
        add(names.name(file), blocks.count);
        at = blocks.first + blocks.count;
    }
    add(freeBlock, blocks_ - at);
    if (!piece.empty()) write(piece);
}

}  // namespace blockmodel
