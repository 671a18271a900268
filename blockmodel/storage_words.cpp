/*
 * Turns results, figures and steps into the words that are shown: one word for each result, a
 * fragmentation percentage with two decimals, the reasons for refusals, block ranges, and the
 * sentences for the totals, a step's figures and a step's narration across the policies.
 */
#include "storage_words.hpp"

#include "wording.hpp"

namespace blockmodel {

using basics::counted;

std::string_view wordOf(Result result) {
    switch (result) {
        case Result::placed: return "placed";
        case Result::refused: return "refused";
        case Result::freed: return "freed";
        case Result::absent: break;
    }
    // Absent breaks out of the switch, so every path returns while the switch keeps a case for
    // each result.
    return "absent";
}

std::string fragmentation(const Figures& figures) {
    const std::optional<std::uint64_t> measured = fragmentationHundredths(figures);
    if (!measured) return "-";
    const std::uint64_t hundredths = *measured;
    const std::uint64_t fraction = hundredths % 100;
    // The fraction is padded to two digits: 4286 gives 42.86%, 5 gives 0.05%, and 0 gives 0.00%.
    return std::to_string(hundredths / 100) + (fraction < 10 ? ".0" : ".") +
           std::to_string(fraction) + "%";
}

std::string reasonOfRefusal(Policy policy, Block size, const Figures& figures) {
    // Lowest places an add in any free blocks, so only the free count explains its refusal; the
    // fits also need the largest hole, as in "needs 4 contiguous blocks, 6 free, largest hole 3".
    if (policy == Policy::lowest)
        return "needs " + counted(size, "block") + ", " + std::to_string(figures.free) + " free";
    return "needs " + counted(size, "contiguous block") + ", " + std::to_string(figures.free) +
           " free, largest hole " + std::to_string(figures.largest);
}

std::string rangesText(const std::vector<Range>& blocks) {
    std::string text;
    for (const Range& range : blocks) {
        if (!text.empty()) text += ' ';
        text += std::to_string(range.first);
        // A run of one block shows only its number, so runs 0+3 and 5+1 read "0-2 5".
        if (range.count > 1) text += "-" + std::to_string(range.first + range.count - 1);
    }
    return text;
}

std::string totalsSentence(Policy policy, const Counts& counts, const Figures& figures) {
    return std::string(titleOf(policy)) + ": " + std::to_string(counts.placed) + " placed, " +
           std::to_string(counts.refused) + " refused; " + std::to_string(figures.free) +
           " free in " + counted(figures.holes, "hole") + ", largest " +
           std::to_string(figures.largest) + ", fragmentation " + fragmentation(figures);
}

std::string outcomeText(const Step& step, const std::string& reason) {
    switch (step.result) {
        case Result::refused: return "refused: " + reason;
        case Result::absent: return "nothing to free";
        case Result::placed:
        // Placed and freed fall through to the result's word followed by its ranges.
        case Result::freed: break;
    }
    return std::string(wordOf(step.result)) + " " + rangesText(step.blocks);
}

std::string figuresSentence(const Figures& figures, std::size_t step) {
    // Step 0 means that no operation has run yet.
    const std::string when = step == 0 ? "At the start" : "After step " + std::to_string(step);
    return when + ": " + counted(figures.free, "free block") + " in " +
           counted(figures.holes, "hole") + ", largest hole " + std::to_string(figures.largest) +
           ", external fragmentation " + fragmentation(figures) + ", " +
           counted(figures.runs, "file run") + ".";
}

std::string narration(std::size_t step, std::size_t count, std::string_view operation,
                      const std::vector<Policy>& chosen, const std::vector<std::string>& outcomes) {
    if (step == 0) return "Start: none of the " + counted(count, "operation") + " done yet.";
    std::string text = "Step " + std::to_string(step) + " of " + std::to_string(count) + ", " +
                       basics::isolated(operation) + ".";
    // outcomes is read by the same index as chosen, so it must hold at least as many entries as
    // chosen.
    for (std::size_t p = 0; p < chosen.size(); ++p)
        text += " " + std::string(titleOf(chosen[p])) + ": " + outcomes[p] + ".";
    return text;
}

}  // namespace blockmodel
