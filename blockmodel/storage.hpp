// A storage area of N blocks as blocksim and the page's allocation explorer see it: files in
// runs, an add placed by one of the policies or refused, a free, the counts of the operations and
// the figures after each step. The blocks are kept by the policy's family (placement.hpp); a step
// costs about the blocks it changes plus a search among the holes, never a look at every block
// (only the map to be shown is made block by block). What is said of a step is in
// storage_words.hpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "blocks.hpp"
#include "names.hpp"
#include "placement.hpp"
#include "policy.hpp"

namespace blockmodel {

enum class Result { placed, refused, freed, absent };

// What one operation did: the blocks placed or freed, in increasing order (none for a refusal or
// a free of a name that holds no block, nor when the storage keeps only counts).
struct Step {
    Result result;
    std::vector<Range> blocks;
};

struct Figures {
    Block blocks = 0;  // the storage's size
    Block free = 0;
    std::size_t holes = 0;
    Block largest = 0;  // the largest hole
    std::size_t runs = 0;
};

// (free - largest) / free in hundredths of a percent, rounded half up; nothing when nothing is
// free.
std::optional<std::uint64_t> fragmentationHundredths(const Figures& figures);

// The operations so far, and the adds among them placed and refused, for the totals.
struct Counts {
    std::size_t operations = 0;
    std::size_t placed = 0;
    std::size_t refused = 0;
};

// Whether a storage's steps say which blocks they placed or freed, or only what they did: the
// totals of millions of operations need no more.
enum class StepBlocks { said, notSaid };

class Storage {
public:
    // `blocks` free blocks, 1 to mostBlocks, where files are placed by `policy`.
    Storage(Block blocks, Policy policy, StepBlocks stepBlocks = StepBlocks::said);

    [[nodiscard]] Policy policy() const { return policy_; }
    // Adds `size` blocks under `file` by the policy's rule, or refuses. The step is the
    // storage's own, good until its next add or free: millions of steps need no memory of their
    // own.
    const Step& add(FileId file, Block size);
    // Frees every block of `file`.
    const Step& free(FileId file);

    [[nodiscard]] Figures figures() const;
    [[nodiscard]] const Counts& counts() const { return counts_; }
    // Where the policy looks first for its next add (next fit's position; 0 for the others).
    [[nodiscard]] Block searchStart() const { return placement_->searchStart(); }
    // Every run of every file, in block order.
    [[nodiscard]] std::vector<FileRun> fileRuns() const { return placement_->fileRuns(); }
    // The storage block by block: each block its file's name, or "." when free.
    [[nodiscard]] std::string map(const FileNames& names) const;
    // The same handed to write(piece) a piece at a time, a few KiB each, so that a map of
    // billions of blocks needs no room of its own.
    void writeMap(const FileNames& names, const std::function<void(std::string_view)>& write) const;

private:
    Policy policy_;
    Block blocks_;
    std::unique_ptr<Placement> placement_;
    bool saysBlocks_;
    Step step_;  // the last add's or free's
    Counts counts_;
};

}  // namespace blockmodel
