// What OPT needs that the other policies do not: each reference's next use, and OPT's totals
// counted from the next uses alone. OPT's step-by-step replay is with the other policies in
// replacement.cpp; both keep their slots in the heaps of opt_heap.hpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pages.hpp"
#include "totals.hpp"

namespace pagemodel {

// What follows a page's last reference: it is not used again.
inline constexpr PageId noNextUse = UINT32_MAX;

// Turns the pages of a reference string into their next uses, in place: for each position, the
// next position that references the same page, or noNextUse.
void makeNextUses(PageIds& pages, std::size_t distinctPages);

// The next uses of the references `pages`, the pages left as they are.
PageIds nextUsesOf(const PageIds& pages, std::size_t distinctPages);

// OPT's totals from the next uses of a reference string alone.
Totals optTotalsOf(std::size_t frames, const PageIds& nextUses);

}  // namespace pagemodel
