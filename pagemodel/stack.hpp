// LRU and OPT for every frame count at once. Both are stack algorithms (Mattson et al., 1970): the
// pages held with k frames are always held with k + 1, so the pages can be kept in one stack whose
// top k are what k frames hold. A reference to the page at depth d hits with d frames or more and
// faults with fewer; a page never seen, or deeper than any frame count asked for, faults with all.
// One pass gives the hits at each depth, and from them the faults for every frame count; a long
// one tells `progress`, if given, how many references it has replayed.
#pragma once

#include <cstddef>
#include <vector>

#include "pages.hpp"
#include "progress.hpp"

namespace pagemodel {

// LRU's faults with 1 to `most` frames (entry k - 1 for k frames), over `pages`, whose numbers are
// below `distinctPages`. A page's depth in LRU's stack is one more than the distinct pages used
// since its last use, counted in a Fenwick tree over the times of each page's last use: O(log
// distinct pages) a reference, memory for the distinct pages.
std::vector<std::size_t> lruFaultsUpTo(std::size_t most, const PageIds& pages,
                                       std::size_t distinctPages,
                                       basics::Progress* progress = nullptr);

// OPT's faults with 1 to `most` frames, from the next uses of a reference string (next_uses.hpp).
// Mattson's priority stack: the page referenced goes on top, and the page each frame count gives
// up moves down, passing every page used again sooner, until it reaches the referenced page's
// place. A reference costs its depth in the stack, which is kept no deeper than `most`.
std::vector<std::size_t> optFaultsUpTo(std::size_t most, const PageIds& nextUses,
                                       basics::Progress* progress = nullptr);

}  // namespace pagemodel
