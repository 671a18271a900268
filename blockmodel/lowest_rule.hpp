// The lowest rule as a placement: an add takes the lowest-numbered free blocks, contiguous or not
// (lowest.hpp, the rule blockalloc runs too), from a map of bits (used_bits.hpp); it is refused
// only when fewer blocks are free.
#pragma once

#include "placement.hpp"
#include "used_bits.hpp"

namespace blockmodel {

class LowestRule final : public Placement {
public:
    explicit LowestRule(Block blocks) : bits_(blocks), free_(blocks) {}

    bool place(Block size, std::vector<Range>& runs) override;
    void release(const std::vector<Range>& runs) override;

    [[nodiscard]] Block free() const override { return free_; }
    [[nodiscard]] std::size_t holes() const override { return bits_.holes(); }
    [[nodiscard]] Block largest() const override { return bits_.largest(); }

private:
    UsedBits bits_;
    Block free_;
};

}  // namespace blockmodel
