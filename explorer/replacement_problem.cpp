/*
 * Reads what the page sends for a replacement problem: settings as "key=value" pairs joined by
 * '&', a policy list, and references as words, each checked against the explorer's limits. Each
 * reader returns nothing on success, or else the finished JSON error answer.
 * readReplacementProblem stops at the first error, checking settings first, then policies, then
 * references.
 */
#include "replacement_problem.hpp"

#include "json.hpp"
#include "whole_number.hpp"
#include "word_cutter.hpp"
#include "wording.hpp"

namespace explorer {
namespace {

// The setting `key` as a whole number from `least` to `most` into `value`: nothing, or what is
// wrong with it, under its name as the page labels it.
template <typename Value>
std::optional<std::string> readNumber(std::string_view text, std::string_view label,
                                      std::uint64_t least, std::uint64_t most, Value& value) {
    // Unreadable text and text out of range get the same answer, which names the label and both
    // bounds.
    const std::optional<std::uint64_t> read = basics::wholeNumber(text, least, most);
    if (!read) return notInRange(label, least, most);
    value = static_cast<Value>(*read);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> readSettings(std::string_view text, std::size_t& frames,
                                        pagemodel::Settings& settings) {
    while (!text.empty()) {
        // For the last pair, find returns npos and substr takes the rest. Removing one more than
        // the part skips its '&', capped at the size so that the last pair empties the text:
        // "frames=3&seed=0" leaves "seed=0", and then nothing.
        const std::string_view part = text.substr(0, text.find('&'));
        text.remove_prefix(std::min(text.size(), part.size() + 1));
        const std::size_t equals = part.find('=');
        const std::string_view key = part.substr(0, equals);
        // A pair without '=' is read with an empty value. An empty pair, as in "a&&b", has an
        // empty key, which matches no branch and is answered as none of them.
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : part.substr(equals + 1);
        std::optional<std::string> wrong;
        if (key == "frames")
            wrong = readNumber(value, "Frames", 1, maxFrames, frames);
        else if (key == "seed")
            wrong = readNumber(value, "Seed", 0, anySeed, settings.seed);
        else if (key == "tick")
            wrong = readNumber(value, "Tick", 1, pagemodel::mostTick, settings.tick);
        else if (key == "bits")
            wrong =
                readNumber(value, "Aging bits", 1, pagemodel::mostAgingBits, settings.agingBits);
        else if (key == "tau")
            wrong = readNumber(value, "Tau", 1, pagemodel::mostTau, settings.tau);
        else
            wrong = errorJson("Settings: " + basics::quoted(key) + " is none of them.");
        // A key given twice keeps its later value. The first bad pair ends the reading, and values
        // read before it stay written.
        if (wrong) return wrong;
    }
    return std::nullopt;
}

std::optional<std::string> readReplacementProblem(std::string_view referencesText,
                                                  std::string_view policiesText,
                                                  std::string_view settingsText,
                                                  ReplacementProblem& problem) {
    if (std::optional<std::string> wrong =
            readSettings(settingsText, problem.frames, problem.settings))
        return wrong;
    if (policiesText.empty()) return errorJson("Policies: choose at least one.");
    pagemodel::PolicyList read = pagemodel::policyList(policiesText);
    if (read.unknown) return errorJson("Policies: " + pagemodel::policyNamesJoined(" or ") + ".");
    problem.policies = std::move(read.chosen);

    bool tooMany = false;
    // Words past maxReferences are still cut but dropped, and tooMany records that the cap was
    // hit.
    const auto add = [&](std::string_view word) {
        if (problem.references.pages.size() == maxReferences) {
            tooMany = true;
            return;
        }
        problem.references.add(word);
    };
    basics::WordCutter cutter;
    cutter.feed(referencesText, add);
    // Hands on the word still held when the text ends.
    cutter.finish(add);
    if (tooMany)
        return errorJson("References: the explorer draws up to " + std::to_string(maxReferences) +
                         " of them; pagesim takes any number.");
    return std::nullopt;
}

}  // namespace explorer
