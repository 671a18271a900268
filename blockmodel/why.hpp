// Why a policy placed an add where it did, or refused it, in the page's words: which hole it took
// and why it passed over the others.
#pragma once

#include <string>
#include <vector>

#include "blocks.hpp"
#include "policy.hpp"
#include "storage.hpp"

namespace blockmodel {

// The holes of a storage in block order, from its files' runs (fileRuns()).
std::vector<Range> holesOf(const std::vector<FileRun>& runs, Block blocks);

// Why `policy` did `step`, an add of `size` blocks, given the holes before it in block order
// (holesOf()), where it looked first (searchStart()) and the figures after it: "First fit takes
// the lowest hole with room for 4: the hole of 5 at block 6; the hole of 3 at block 2 is too
// small."
std::string whyOfAdd(Policy policy, Block size, const std::vector<Range>& holesBefore,
                     Block searchStart, const Step& step, const Figures& after);

}  // namespace blockmodel
