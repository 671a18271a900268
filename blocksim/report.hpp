// What blocksim shows: a trace per policy (or the empty one of a quiz) with its totals sentence,
// or one line of totals per policy; for a person or as CSV.
#pragma once

#include <cstddef>
#include <vector>

#include "console.hpp"
#include "names.hpp"
#include "options.hpp"
#include "storage.hpp"

namespace blocksim {

// An operation as the simulation takes it: a free when size is 0.
struct Step {
    blockmodel::FileId file;
    blockmodel::Block size;
};

struct Workload {
    std::vector<Step> steps;
    blockmodel::FileNames names;
};

void showTrace(console::Console& console, const Options& options, const Workload& workload);

// The totals of one policy after every operation.
struct Outcome {
    blockmodel::Policy policy;
    blockmodel::Counts counts;
    blockmodel::Figures figures;
};

void showTotals(console::Console& console, const Options& options,
                const std::vector<Outcome>& outcomes);

}  // namespace blocksim
