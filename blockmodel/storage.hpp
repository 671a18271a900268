// A storage area of N blocks as blocksim and the page's allocation explorer see it: files in
// runs, holes between them, an add placed by one of the policies or refused, a free, and the
// figures after each step. A step costs about the blocks it changes plus O(log holes) for the
// policies that choose a hole, and a few word operations for each hole the lowest rule takes or
// frees (free_bits.hpp; its figures are made when asked, from the pieces that changed): nothing
// here looks at every block (the map of every block is made only to be shown).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "free_bits.hpp"
#include "holes.hpp"
#include "names.hpp"
#include "policy.hpp"

namespace blockmodel {

inline constexpr Block mostBlocks = 2147483647;

// Blocks first to first + count - 1.
struct Range {
    Block first;
    Block count;
};

// A run of a file: a maximal run of blocks holding its name.
struct FileRun {
    FileId file;
    Range blocks;
};

enum class Result { placed, refused, freed, absent };

std::string_view wordOf(Result result);  // "placed", "refused", "freed", "absent"

// What one operation did: the blocks placed or freed, in increasing order (none for a refusal or
// a free of a name that holds no block).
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

// (free - largest) / free as a percentage with two decimals, rounded half up ("42.86%"); "-" when
// nothing is free.
std::string fragmentation(const Figures& figures);

// Why an add of `size` blocks was refused, as the trace says it: "needs 4 blocks, 3 free" or
// "needs 4 contiguous blocks, 7 free, largest hole 3".
std::string reasonOfRefusal(Policy policy, Block size, const Figures& figures);

// The blocks of a step as ranges: "0-2 5 9-10".
std::string rangesText(const std::vector<Range>& blocks);

// The operations so far, and the adds among them placed and refused, for the totals.
struct Counts {
    std::size_t operations = 0;
    std::size_t placed = 0;
    std::size_t refused = 0;
};

// "First fit: 5 placed, 1 refused; 7 free in 2 holes, largest 4, fragmentation 42.86%".
std::string totalsSentence(Policy policy, const Counts& counts, const Figures& figures);

class Storage {
public:
    // `blocks` free blocks, 1 to mostBlocks, where files are placed by `policy`.
    Storage(Block blocks, Policy policy);

    [[nodiscard]] Policy policy() const { return policy_; }
    // Adds `size` blocks under `file` by the policy's rule, or refuses. The step is the
    // storage's own, good until its next add or free: millions of steps need no memory of their
    // own.
    const Step& add(FileId file, Block size);
    // Frees every block of `file`.
    const Step& free(FileId file);
    // A hint that an add or free of `file` comes soon: its runs, which a free reads and which
    // lie far apart in memory when thousands of files are stored, are fetched meanwhile.
    void expect(FileId file) const;

    [[nodiscard]] Figures figures() const;
    [[nodiscard]] const Counts& counts() const { return counts_; }
    // Where next fit looks first for its next add.
    [[nodiscard]] Block nextFitStart() const { return next_; }
    // Every run of every file, in block order.
    [[nodiscard]] std::vector<FileRun> fileRuns() const;
    // The storage block by block: each block its file's name, or "." when free.
    [[nodiscard]] std::string map(const FileNames& names) const;

private:
    class LowestHoles;

    Result placeOrRefuse(FileId file, Block size);
    // Gives `file` the blocks first to first + count - 1 of `hole`.
    void place(FileId file, Hole hole, Block first, Block count);
    void addRun(FileId file, Block first, Block count);
    void addRuns(FileId file, const std::vector<Range>& runs);
    void freeRun(Block first, Block count);

    Policy policy_;
    Block blocks_;
    Block free_;
    // The lowest rule's blocks as bits; the other policies' holes in order.
    FreeBits bits_;
    Holes holes_;
    // Each file's runs in increasing order: a free hands them over as its step, and only the map
    // to be shown puts every file's together.
    std::vector<std::vector<Range>> runsOf_;
    std::size_t runs_ = 0;  // of every file
    Step step_;             // the last add's or free's
    Block next_ = 0;        // where next fit looks first
    Counts counts_;
};

}  // namespace blockmodel
