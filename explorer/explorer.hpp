// What the page's explorer draws, worked out by the page replacement model: for each policy chosen,
// every step of the replay with the frames after it, the totals, and the faults for a range of
// frame counts. Answers are JSON texts, which the page reads as they stand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace explorer {

// A grid has a column per reference and a row per frame: beyond these it could not be read.
inline constexpr std::size_t maxReferences = 2000;
inline constexpr std::size_t maxFrames = 32;
// The chart goes up to at least this many frames, and on to one more than the distinct pages
// (beyond that every policy faults only on first uses) up to chartFramesCap, or to the frames
// chosen if they are more.
inline constexpr std::size_t chartFramesAtLeast = 7;
inline constexpr std::size_t chartFramesCap = 20;
inline constexpr std::size_t maxGeneratedPages = 1000;
// A seed may be any 64-bit number.
inline constexpr auto anySeed = std::numeric_limits<std::uint64_t>::max();

// The policies as the page offers them: [{"name":"fifo","title":"FIFO"},...].
std::string policyList();

// The replay of `references` (words separated by white space or commas) over `frames` frames for
// each policy of the comma list `policies`, Random drawing from `seed`:
//   {"pages":[names],"references":[page number of each reference],"frames":K,
//    "policies":[{"name","title","faults","hits",
//                 "totals":"FIFO: 9 faults, 3 hits, hit ratio 25.00%",
//                 "hit":[1 where a step hits, 0 where it faults],
//                 "slot":[the slot of each step, from 0],
//                 "victim":[the page replaced at each step, or -1],
//                 "why":[at each replacing step, the step (from 1) that explains the victim:
//                        FIFO when it was loaded, LRU when it was last used, OPT when it is used
//                        next (0: never again), Clock the frame (from 1) its hand started
//                        from; 0 for Random, and where none was replaced],
//                 "slots":[the pages in the slots after each step, K a step, -1 for free],
//                 Clock only: "hand":[the slot the hand points at after each step],
//                             "bits":[the use bits after each step, K a step]}],
//    "chart":{"frames":[1,2,...],"faults":[[by frame count] for each policy],
//             "anomalies":[{"policy":index,"frames":K,"text":"FIFO faults more with ..."}]}}
// or {"error":"what is wrong, to show to a person"}.
std::string explore(std::string_view references, std::string_view frames, std::string_view policies,
                    std::string_view seed);

// `count` references drawn from pages 0 to maxPage - 1 from `seed`, as pagesim --random draws them,
// separated by commas: {"references":"3,1,4"} or {"error":...}.
std::string generate(std::string_view count, std::string_view maxPage, std::string_view seed);

// The references pagefifo traces when it is given `input`, its prompts and reading rules and all,
// separated by commas: {"references":"a,b,c"}; "" when it traces none, or one of its pages is a
// byte the explorer cannot take as a page of its own (a comma, a blank or a byte beyond ASCII).
std::string pagefifoReferences(std::string_view input);

}  // namespace explorer
