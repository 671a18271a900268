/*
 * Wraps the policy's Placement: add and free turn its answers into the shared step_ and the
 * counts, and figures reads its totals. map and writeMap rebuild the block-by-block text from
 * fileRuns, filling the gaps between runs with free blocks.
 */
#include "storage.hpp"

#include <algorithm>
#include <new>

namespace blockmodel {

std::optional<std::uint64_t> fragmentationHundredths(const Figures& figures) {
    if (figures.free == 0) return std::nullopt;
    const std::uint64_t outside = figures.free - figures.largest;
    // Rounds outside * 10000 / free half up by adding half the divisor: free 7 and largest 4 give
    // (60000 + 7) / 14 = 4286, shown as 42.86%.
    return (outside * 20000 + figures.free) / (2 * std::uint64_t{figures.free});
}

Storage::Storage(Block blocks, Policy policy, StepBlocks stepBlocks)
    : policy_(policy),
      blocks_(blocks),
      placement_(placementFor(policy, blocks)),
      saysBlocks_(stepBlocks == StepBlocks::said) {}

Figures Storage::figures() const {
    return {blocks_, placement_->free(), placement_->holes(), placement_->largest(),
            placement_->runs()};
}

const Step& Storage::add(FileId file, Block size) {
    step_.blocks.clear();
    // A size of 0 is refused here without calling place, which needs at least one block.
    const bool placed = size > 0 && placement_->place(file, size);
    step_.result = placed ? Result::placed : Result::refused;
    if (placed && saysBlocks_) placement_->changedRuns(step_.blocks);
    ++counts_.operations;
    ++(placed ? counts_.placed : counts_.refused);
    return step_;
}

const Step& Storage::free(FileId file) {
    // A free counts as an operation but as neither placed nor refused.
    ++counts_.operations;
    step_.blocks.clear();
    const bool held = placement_->release(file);
    step_.result = held ? Result::freed : Result::absent;
    if (held && saysBlocks_) placement_->changedRuns(step_.blocks);
    return step_;
}

// A map longer than a string can be (a 32-bit machine's limit is about 2^31 bytes) is memory that
// cannot be had: std::bad_alloc, as for any other, not the std::length_error of the string.
std::string Storage::map(const FileNames& names) const {
    std::uint64_t bytes = placement_->free();  // a byte a free block, each run its name's bytes
    for (const auto& [file, blocks] : fileRuns())
        bytes += std::uint64_t{blocks.count} * names.name(file).size();
    std::string text;
    // The total is summed in 64 bits so it can be checked against max_size before the reserve.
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
            // A piece is written once it reaches pieceBytes, so it may exceed that by less than
            // one name's bytes.
            if (piece.size() < pieceBytes) continue;
            write(piece);
            piece.clear();
        }
    };
    Block at = 0;
    for (const auto& [file, blocks] : fileRuns()) {
        // fileRuns is in block order, so the gap from the previous run's end to this run's start
        // is all free.
        add(freeBlock, blocks.first - at);
        add(names.name(file), blocks.count);
        at = blocks.first + blocks.count;
    }
    add(freeBlock, blocks_ - at);
    if (!piece.empty()) write(piece);
}

}  // namespace blockmodel
