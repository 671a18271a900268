// What is said of a reference's step: the result cell of pagesim's trace, and the page's longer
// words (what each policy did, the narration, why, the totals so far), side by side, each fact
// worded once. The totals are worded in totals.hpp, a rule's reason for its victim in its file
// (rules/).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "frames.hpp"
#include "policy.hpp"
#include "totals.hpp"

namespace pagemodel {

// A page as a trace shows it: its name, and "*" after it when `dirty` (written, or held
// modified): "2*".
std::string pageText(std::string_view name, bool dirty);

// A step's result on the console: "hit", "fault", or with pages written back "fault, 2* written
// back" (`writtenBack`: their names, in order).
std::string resultText(bool hit, const std::vector<std::string>& writtenBack);

// The page's words. A page's name (`page`, `victim`, ...) comes set apart from the words around
// it (basics::isolated).

// What a policy did at a step: "hit", "fault into free frame 3", "fault, 1 replaced in frame 1",
// and ", 2 written back" after them when pages were (`writtenBack`, names).
std::string didText(const Step<std::string>& step, const std::vector<std::string>& writtenBack);

// What a screen reader is told at step `step` of `count`: "Start: none of the 12 references
// replayed yet.", or "Step 3 of 12, page 3. FIFO: hit. LRU: fault into free frame 3." (`did`,
// each policy's didText(), in the order of `chosen`); a write says so ("page 3, written").
std::string narration(std::size_t step, std::size_t count, const std::string& page, bool write,
                      const std::vector<Policy>& chosen, const std::vector<std::string>& did);

// Why `policy` did `step` to `page` (frames counted from 1): "3 is in frame 2, so it is a hit.",
// "3 is in no frame, and frame 3 is free, so it comes in there.", or "3 is in no frame, and
// every frame is taken: LRU replaces 1 in frame 1, because `reason`." and, for a dirty victim,
// " 1 is dirty: it is written back first."
std::string whyOfStep(Policy policy, const std::string& page, const Step<std::string>& step,
                      const std::string& reason, bool victimDirty);

// The totals after step `step` of a policy whose totals at the end are hidden: "FIFO, after
// step 3: 2 faults, 1 hit"; and where they are shown: "FIFO: 9 faults, ...; after step 3: ...".
std::string soFarAlone(Policy policy, std::size_t step, const Totals& soFar);
std::string soFarWithTotals(const std::string& totals, std::size_t step, const Totals& soFar);

}  // namespace pagemodel
