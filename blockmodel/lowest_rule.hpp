// The lowest rule as a placement: an add takes the lowest-numbered free blocks, contiguous or not
// (lowest.hpp, the rule blockalloc runs too), from a map of bits (used_bits.hpp); it is refused
// only when fewer blocks are free.
#pragma once

#include <vector>

#include "placement.hpp"
#include "runs_of_files.hpp"
#include "used_bits.hpp"

namespace blockmodel {

class LowestRule final : public Placement {
public:
    explicit LowestRule(Block blocks) : bits_(blocks), free_(blocks) {}

    bool place(FileId file, Block size) override;
    bool release(FileId file) override;
    void changedRuns(std::vector<Range>& runs) const override;

    [[nodiscard]] std::vector<FileRun> fileRuns() const override { return files_.fileRuns(); }
    [[nodiscard]] std::size_t runs() const override { return files_.runs(); }
    [[nodiscard]] Block free() const override { return free_; }
    [[nodiscard]] std::size_t holes() const override { return bits_.holes(); }
    [[nodiscard]] Block largest() const override { return bits_.largest(); }

private:
    UsedBits bits_;
    Block free_;
    RunsOfFiles files_;
    // The runs the last release() freed, which changedRuns() gives when it came last.
    std::vector<Range> freed_;
    bool freedLast_ = false;
};

}  // namespace blockmodel
