// The wording of totals and anomalies, the same in pagesim, its man page and the page.
#include "totals.hpp"

#include <cstdint>

#include "wording.hpp"

namespace pagemodel {

// Rounds half up without floating point: hundredths = (hits * 20000 + references) / (2 *
// references), that is floor(hits * 10000 / references + 0.5). With 1 hit in 3 references this is
// 20003 / 6 = 3333, giving "33.33%".
std::string hitRatio(std::size_t hits, std::size_t references) {
    // No references would divide by zero, so there is no ratio.
    if (references == 0) return "-";
    const std::uint64_t hundredths =
        (std::uint64_t{hits} * 20000 + references) / (2 * std::uint64_t{references});
    // The two decimals keep a leading zero: 5 hundredths print as "0.05%", not "0.5%".
    const std::uint64_t fraction = hundredths % 100;
    return std::to_string(hundredths / 100) + (fraction < 10 ? ".0" : ".") +
           std::to_string(fraction) + "%";
}

std::string totalsSentence(Policy policy, const Totals& totals, bool writes) {
    std::string text = std::string(titleOf(policy)) + ": " +
                       basics::counted(totals.faults, "fault") + ", " +
                       basics::counted(totals.hits(), "hit") + ", hit ratio " +
                       hitRatio(totals.hits(), totals.references);
    // Write-backs and dirty pages mean something only for a reference string that writes, so they
    // are added only then.
    if (writes)
        text += ", " + std::to_string(totals.writeBacks) + " written back, " +
                std::to_string(totals.dirtyAtEnd) + " dirty at the end";
    return text;
}

std::string beladysAnomaly(Policy policy, std::size_t fewerFrames, std::size_t fewerFaults,
                           std::size_t moreFrames, std::size_t moreFaults) {
    return std::string(titleOf(policy)) + " faults more with " + std::to_string(moreFrames) +
           " frames (" + std::to_string(moreFaults) + ") than with " + std::to_string(fewerFrames) +
           " (" + std::to_string(fewerFaults) + "): Belady's anomaly";
}

// Faults {9, 8, 9, 7} give {2}, because only entry 2 exceeds the one before it.
std::vector<std::size_t> risesIn(const std::vector<std::size_t>& faults) {
    std::vector<std::size_t> rises;
    for (std::size_t i = 1; i < faults.size(); ++i)
        if (faults[i] > faults[i - 1]) rises.push_back(i);
    return rises;
}

}  // namespace pagemodel
