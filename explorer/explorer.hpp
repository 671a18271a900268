// What the page's page replacement explorer draws and says, worked out by the page replacement
// model: for each policy chosen, every step of the replay with the frames after it and what
// decides its victims, the totals, the faults for a range of frame counts, and the words of each
// step. Answers are JSON texts, which the page reads as they stand. A problem is its references
// (words separated by white space or commas, "2*" a write of page 2), its policies (a comma list)
// and its settings in the fragment's words ("frames=3&seed=0&tick=4&bits=8&tau=8", each left out
// taking its default; replacement_problem.hpp).
#pragma once

#include <string>
#include <string_view>

#include "limits.hpp"

namespace explorer {

// The policies as the page offers them, in the model's order: [{"name":"fifo","title":"FIFO",
// "uses":["seed","tick","bits","tau"] (the settings it reads), "shows":["referenced","modified",
// "counter","hand","age"] (what decides its victims), "stack":true (its faults for every frame
// count come from one pass)},...].
std::string policyList();

// The replay of the problem for each policy:
//   {"pages":[names],"references":[page number of each reference],"writes":[1 where a reference
//    is a write, 0 where not; only when one is],"frames":K,
//    "policies":[{"name","title","faults","hits","writeBacks","dirtyAtEnd",
//                 "totals":"FIFO: 9 faults, 3 hits, hit ratio 25.00%",
//                 "hit":[1 where a step hits, 0 where it faults],
//                 "slot":[the slot of each step, from 0],
//                 "victim":[the page replaced at each step, or -1],
//                 "slots":[the pages in the slots after each step, K a step, -1 for free],
//                 with writes: "dirty":[M of each slot after each step, K a step],
//                              "writtenBack":[[the pages written back at each step]],
//                 and what its row shows: "referenced":[R, K a step], "modified":[M, K a step],
//                 "counter":[each slot's counter as shown, K a step], "hand":[the slot the hand
//                 points at after each step], "age":[each slot's age, K a step]}],
//    "chart":{"frames":[1,2,...],"faults":[[by frame count] for each policy],
//             with writes "writeBacks":[[by frame count] for each policy],
//             "anomalies":[{"policy":index,"frames":K,"text":"FIFO faults more with ..."}]}}
// or {"error":"what is wrong, to show to a person"}.
std::string explore(std::string_view references, std::string_view policies,
                    std::string_view settings);

// What is said at step `step` (0: before the first reference) of the same problem:
// {"said":"Step 3 of 12, page 3. FIFO: hit. LRU: fault into free frame 3.",
//  "alone":["FIFO, after step 3: 2 faults, 1 hit" for each policy],
//  "withTotals":["FIFO: 9 faults, 3 hits, hit ratio 25.00%; after step 3: ..." for each]};
// or {"error":...}.
std::string explorerStep(std::string_view references, std::string_view policies,
                         std::string_view settings, std::string_view step);

// Why `policy` (one) did what it did at step `step` (from 0): {"why":"3 is in no frame, and every
// frame is taken: LRU replaces 1 in frame 1, because 1 was used least recently (last at step
// 1)."}; or {"error":...}.
std::string explorerWhy(std::string_view references, std::string_view policy,
                        std::string_view settings, std::string_view step);

// `count` references drawn from pages 0 to maxPage - 1 from `seed`, as pagesim --random draws them,
// separated by commas: {"references":"3,1,4"} or {"error":...}.
std::string generate(std::string_view count, std::string_view maxPage, std::string_view seed);

// The references pagefifo traces when it is given `input`, its prompts and reading rules and all,
// separated by commas: {"references":"a,b,c"}; "" when it traces none, or one of its pages is a
// byte the explorer cannot take as a page of its own (a comma, a blank or a byte beyond ASCII).
std::string pagefifoReferences(std::string_view input);

}  // namespace explorer
