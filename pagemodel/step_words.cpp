/*
 * Builds the English strings a reference's step is reported with: the console result cell, what
 * each policy did, the screen-reader narration, why a policy acted, and the totals so far. Helpers
 * in the unnamed namespaces number frames from 1 and join names into a list, and didText's strings
 * reach narration through its `did` argument. The functions keep no state and can be called in any
 * order.
 */
#include "step_words.hpp"

#include "wording.hpp"

namespace pagemodel {

using basics::counted;

std::string pageText(std::string_view name, bool dirty) {
    // A dirty page is marked by a trailing "*": "2" written gives "2*".
    return std::string(name) + (dirty ? "*" : "");
}

// A hit returns "hit" whatever `writtenBack` holds; every page written back is marked dirty, so
// {"2", "5"} gives "fault, 2* 5* written back".
std::string resultText(bool hit, const std::vector<std::string>& writtenBack) {
    if (hit) return "hit";
    if (writtenBack.empty()) return "fault";
    std::string text = "fault,";
    for (const std::string& page : writtenBack) text += " " + pageText(page, true);
    return text + " written back";
}

namespace {

// Slots count from 0 and frames from 1: slot 2 is "frame 3".
std::string frameText(std::size_t slot) { return "frame " + std::to_string(slot + 1); }

// Joins names with commas and a final "and": {"1", "2", "3"} gives "1, 2 and 3", one name stands
// alone, and none gives "".
std::string namesText(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

}  // namespace

// The checks run in order, so a replacement's wording wins over the free-frame and hit wordings;
// pages written back are appended after any of the three, a hit included.
std::string didText(const Step<std::string>& step, const std::vector<std::string>& writtenBack) {
    std::string text = "hit";
    if (!step.hit && !step.replaced) text = "fault into free " + frameText(step.slot);
    if (step.replaced) text = "fault, " + step.victim + " replaced in " + frameText(step.slot);
    if (!writtenBack.empty()) text += ", " + namesText(writtenBack) + " written back";
    return text;
}

// `did` is indexed by the position in `chosen`, so it needs at least as many entries; step 0 means
// nothing has been replayed yet.
std::string narration(std::size_t step, std::size_t count, const std::string& page, bool write,
                      const std::vector<Policy>& chosen, const std::vector<std::string>& did) {
    if (step == 0) return "Start: none of the " + counted(count, "reference") + " replayed yet.";
    std::string text = "Step " + std::to_string(step) + " of " + std::to_string(count) + ", page " +
                       page + (write ? ", written." : ".");
    for (std::size_t p = 0; p < chosen.size(); ++p)
        text += " " + std::string(titleOf(chosen[p])) + ": " + did[p] + ".";
    return text;
}

// `reason` and `victimDirty` are read only when every frame is taken and a victim is replaced; a
// hit or a free frame ignores them.
std::string whyOfStep(Policy policy, const std::string& page, const Step<std::string>& step,
                      const std::string& reason, bool victimDirty) {
    if (step.hit) return page + " is in " + frameText(step.slot) + ", so it is a hit.";
    if (!step.replaced)
        return page + " is in no frame, and " + frameText(step.slot) +
               " is free, so it comes in there.";
    std::string text =
        page + " is in no frame, and every frame is taken: " + std::string(titleOf(policy)) +
        " replaces " + step.victim + " in " + frameText(step.slot) + ", because " + reason + ".";
    if (victimDirty) text += " " + step.victim + " is dirty: it is written back first.";
    return text;
}

namespace {

// The hits come from Totals::hits(), the references less the faults.
std::string soFarText(std::size_t step, const Totals& soFar) {
    return "after step " + std::to_string(step) + ": " + counted(soFar.faults, "fault") + ", " +
           counted(soFar.hits(), "hit");
}

}  // namespace

std::string soFarAlone(Policy policy, std::size_t step, const Totals& soFar) {
    return std::string(titleOf(policy)) + ", " + soFarText(step, soFar);
}

// `totals` is the policy's totals sentence, already worded by the caller.
std::string soFarWithTotals(const std::string& totals, std::size_t step, const Totals& soFar) {
    return totals + "; " + soFarText(step, soFar);
}

}  // namespace pagemodel
