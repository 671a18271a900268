// How a family of placement policies keeps its free blocks: it places an add or refuses it, takes
// blocks back, and counts its holes. Storage (storage.hpp) keeps the files' runs around one of
// these; each family is a structure of its own: the lowest rule's map of bits (lowest_rule.hpp),
// the fits' holes in order (fits.hpp).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "blocks.hpp"
#include "policy.hpp"

namespace blockmodel {

class Placement {
public:
    Placement() = default;
    Placement(const Placement&) = delete;
    Placement& operator=(const Placement&) = delete;
    virtual ~Placement() = default;

    // Gives an add of `size` blocks (at least 1) free blocks by the policy's rule and appends them
    // to `runs` as runs in increasing order, each apart from the next; or refuses it, changing
    // nothing: whether it was placed.
    virtual bool place(Block size, std::vector<Range>& runs) = 0;
    // The blocks of `runs`, all in use, in increasing order and apart, are free again.
    virtual void release(const std::vector<Range>& runs) = 0;

    [[nodiscard]] virtual Block free() const = 0;
    [[nodiscard]] virtual std::size_t holes() const = 0;
    [[nodiscard]] virtual Block largest() const = 0;
    // Where the rule looks first for its next add: next fit's position, 0 for the others.
    [[nodiscard]] virtual Block searchStart() const { return 0; }
};

// The placement of `policy` over `blocks` free blocks (1 to mostBlocks).
std::unique_ptr<Placement> placementFor(Policy policy, Block blocks);

}  // namespace blockmodel
