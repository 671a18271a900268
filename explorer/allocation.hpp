// What the page's allocation explorer draws and says, worked out by the block allocation model:
// for each policy chosen, every step with its result, the blocks it changed, the figures and the
// storage after it, why the policy placed an add where it did, and what is said of each step.
// Answers are JSON texts, which the page reads as they stand.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "limits.hpp"

namespace explorer {

// The allocation policies as the page offers them: [{"name":"lowest","title":"Lowest"},...].
std::string allocationPolicyList();

// The operations (NAME+SIZE or NAME-, separated by white space or commas) on `blocks` blocks for
// each policy of the comma list `policies`:
//   {"blocks":N,"operations":["A+3",...],
//    "start":{the figures of the empty storage},
//    "policies":[{"name","title","totals":"First fit: 5 placed, 1 refused; ...",
//                 "steps":[{"result":"placed"|"refused"|"freed"|"absent",
//                           "outcome":"placed 0-2", "refused: needs 4 contiguous blocks, ..."
//                                     or "nothing to free",
//                           "blocks":"0-2 5" (placed or freed), "first":first block placed or -1,
//                           "free","holes","largest","runs","fragmentation":"42.86%" or "-"}]}],
//    "chart":{"fragmentation":[[per step from 0, hundredths of a percent, null when nothing is
//                               free] for each policy],
//             "largest":[[per step from 0] for each policy]}}
// or {"error":"what is wrong, to show to a person"}.
std::string allocate(std::string_view blocks, std::string_view operations,
                     std::string_view policies);

// What is said at step `step` (0: before the first operation) of the same problem:
// {"said":"Step 3 of 7, A-. Lowest: freed 0-2. First fit: nothing to free.",
//  "figures":["After step 3: 8 free blocks in 2 holes, ..." for each policy]}; or {"error":...}.
std::string allocationStep(std::string_view blocks, std::string_view operations,
                           std::string_view policies, std::string_view step);

// The storage after steps `first` to `last` (0: before the first operation; at most maxMapSteps
// of them) of the same problem, for each policy: {"maps":[[[[name,start,length],...] for each
// step] for each policy]}, the storage in runs, "." for a hole; or {"error":...}.
std::string allocationMaps(std::string_view blocks, std::string_view operations,
                           std::string_view policies, std::string_view first,
                           std::string_view last);

// Why `policy` (one) placed the add at `step` (from 0) where it did, or refused it, in words
// that name the hole it took and why it passed over the others: {"why":"First fit takes the
// lowest hole with room for 4: the hole of 5 at block 6; the hole of 3 at block 2 is too
// small."}, "" for a free; or {"error":...}.
std::string allocationWhy(std::string_view blocks, std::string_view operations,
                          std::string_view policy, std::string_view step);

// `count` operations drawn from `seed` with adds of 1 to `maxSize` blocks, as blocksim --random
// draws them, separated by commas: {"operations":"A+3,B+1,A-"} or {"error":...}.
std::string generateOperations(std::string_view count, std::string_view maxSize,
                               std::string_view seed);

}  // namespace explorer
