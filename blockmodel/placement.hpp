// How a family of placement policies keeps a storage's blocks: it places an add of a file or
// refuses it, frees a file, counts its holes, and keeps each file's blocks in the form its rule
// works on. Storage (storage.hpp) counts the operations around one of these; each family is a
// structure of its own: the lowest rule's map of bits (lowest_rule.hpp), the fits' holes in order
// (fits.hpp).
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

    // Gives `file` `size` more blocks (at least 1) by the policy's rule, or refuses them, changing
    // nothing: whether they were placed.
    virtual bool place(FileId file, Block size) = 0;
    // Frees every block of `file`: whether it held any.
    virtual bool release(FileId file) = 0;
    // Appends the blocks the last place() or release() gave or freed to `runs`, as runs in
    // increasing order, each apart from the next.
    virtual void changedRuns(std::vector<Range>& runs) const = 0;

    // Every run of every file, in block order.
    [[nodiscard]] virtual std::vector<FileRun> fileRuns() const = 0;
    // The count of those runs.
    [[nodiscard]] virtual std::size_t runs() const = 0;
    [[nodiscard]] virtual Block free() const = 0;
    [[nodiscard]] virtual std::size_t holes() const = 0;
    [[nodiscard]] virtual Block largest() const = 0;
    // Where the rule looks first for its next add: next fit's position, 0 for the others.
    [[nodiscard]] virtual Block searchStart() const { return 0; }
};

// The placement of `policy` over `blocks` free blocks (1 to mostBlocks).
std::unique_ptr<Placement> placementFor(Policy policy, Block blocks);

}  // namespace blockmodel
