// The totals of a replay and what is said of them: the hit ratio, the totals sentence, and
// Belady's anomaly where more frames fault more. Every program and the page word them from here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "policy.hpp"

namespace pagemodel {

struct Totals {
    std::size_t references = 0;
    std::size_t faults = 0;
    std::size_t writeBacks = 0;  // dirty pages written back when they went
    std::size_t dirtyAtEnd = 0;  // dirty pages still in the frames after the last reference
    [[nodiscard]] std::size_t hits() const { return references - faults; }
};

// The hits as a percentage of the references with two decimals, rounded half up ("25.00%"); "-"
// for none.
std::string hitRatio(std::size_t hits, std::size_t references);

// "FIFO: 9 faults, 3 hits, hit ratio 25.00%", and with `writes` (a reference string that has
// them) ", 2 written back, 1 dirty at the end".
std::string totalsSentence(Policy policy, const Totals& totals, bool writes = false);

// The sentence that names Belady's anomaly where a policy faults more with more frames:
// "FIFO faults more with 4 frames (10) than with 3 (9): Belady's anomaly".
std::string beladysAnomaly(Policy policy, std::size_t fewerFrames, std::size_t fewerFaults,
                           std::size_t moreFrames, std::size_t moreFaults);

// Where faults rise: each i from 1 whose faults[i] exceeds faults[i - 1]. With faults by frame
// count, one frame more each time, these are the anomalies.
std::vector<std::size_t> risesIn(const std::vector<std::size_t>& faults);

}  // namespace pagemodel
