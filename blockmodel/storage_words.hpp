// What is said of a storage's steps and figures: the console's words (blocksim's trace and
// totals) and the page's longer ones, side by side, each fact worded once. Why a policy placed an
// add where it did is in why.hpp.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "blocks.hpp"
#include "policy.hpp"
#include "storage.hpp"

namespace blockmodel {

// "placed", "refused", "freed", "absent": a step's result as blocksim's trace and CSV give it.
std::string_view wordOf(Result result);

// (free - largest) / free as a percentage with two decimals, rounded half up ("42.86%"); "-" when
// nothing is free.
std::string fragmentation(const Figures& figures);

// Why an add of `size` blocks was refused: "needs 4 blocks, 3 free" or "needs 4 contiguous
// blocks, 7 free, largest hole 3".
std::string reasonOfRefusal(Policy policy, Block size, const Figures& figures);

// The blocks of a step as ranges: "0-2 5 9-10".
std::string rangesText(const std::vector<Range>& blocks);

// "First fit: 5 placed, 1 refused; 7 free in 2 holes, largest 4, fragmentation 42.86%", on the
// console and the page.
std::string totalsSentence(Policy policy, const Counts& counts, const Figures& figures);

// The page's words.

// What a step did, at the end of its row of a strip: "placed 0-2", "freed 5", "nothing to free",
// "refused: needs 4 blocks, 3 free" (`reason` the refusal's).
std::string outcomeText(const Step& step, const std::string& reason);

// The figures after step `step` (0: before the first): "After step 3: 8 free blocks in 2 holes,
// largest hole 4, external fragmentation 50.00%, 2 file runs."
std::string figuresSentence(const Figures& figures, std::size_t step);

// What a screen reader is told at step `step` of `count`: at the start "Start: none of the 7
// operations done yet."; after, the step's operation as typed and what each policy did, as
// `outcomes` give it in the order of `chosen`: "Step 3 of 7, A-. Lowest: freed 0-2. First fit:
// nothing to free." The operation, typed by a person, is set apart from the words around it.
std::string narration(std::size_t step, std::size_t count, std::string_view operation,
                      const std::vector<Policy>& chosen, const std::vector<std::string>& outcomes);

}  // namespace blockmodel
