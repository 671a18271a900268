/*
 * Turns the page's three texts into an AllocationProblem by checking the block count, then the
 * policies, then each operation, and returns the answer for the first thing wrong, or nothing.
 * operations and files grow together, so index i of each belongs to operation i. apply replays
 * operation i on one policy's storage through that file id, and reasonOf words a refusal from the
 * storage's figures.
 */
#include "allocation_problem.hpp"

#include "json.hpp"
#include "storage_words.hpp"
#include "whole_number.hpp"
#include "word_cutter.hpp"
#include "wording.hpp"

namespace explorer {

std::string tooManyOperations() {
    return errorJson("Operations: the explorer draws up to " + std::to_string(maxOperations) +
                     " of them; blocksim takes any number.");
}

std::optional<std::string> readAllocationProblem(std::string_view blocksText,
                                                 std::string_view operationsText,
                                                 std::string_view policiesText,
                                                 AllocationProblem& problem) {
    // Blocks are read first, so a bad count is the answer whatever the other texts hold.
    const std::optional<std::uint64_t> blocks = basics::wholeNumber(blocksText, 1, maxBlocks);
    if (!blocks) return notInRange("Blocks", 1, maxBlocks);
    problem.blocks = static_cast<blockmodel::Block>(*blocks);
    if (policiesText.empty()) return errorJson("Policies: choose at least one.");
    blockmodel::PolicyList read = blockmodel::policyList(policiesText);
    if (read.unknown) return errorJson("Policies: " + blockmodel::policyNamesJoined(" or ") + ".");
    problem.policies = std::move(read.chosen);

    std::optional<std::string> malformed;
    bool tooMany = false;
    const auto take = [&](std::string_view word) {
        // After the first fault every later word is passed over, so the answer names the first bad
        // operation, counted from 1.
        if (malformed || tooMany) return;
        // This is checked before the word is read: the word after maxOperations good ones makes
        // the answer tooManyOperations even if that word is malformed.
        if (problem.operations.size() == maxOperations) {
            tooMany = true;
            return;
        }
        std::optional<blockmodel::Operation> operation = blockmodel::operationOf(word);
        if (!operation) {
            malformed = "Operations: " + basics::quoted(word) + " (operation " +
                        std::to_string(problem.operations.size() + 1) +
                        ") is not one: " + std::string(blockmodel::operationForm) + ".";
            return;
        }
        problem.files.push_back(problem.names.intern(operation->name));
        problem.operations.push_back(std::move(*operation));
    };
    basics::WordCutter cutter;
    cutter.feed(operationsText, take);
    cutter.finish(take);
    if (malformed) return errorJson(*malformed);
    if (tooMany) return tooManyOperations();
    return std::nullopt;
}

const blockmodel::Step& apply(blockmodel::Storage& storage, const AllocationProblem& problem,
                              std::size_t step) {
    // step must be below operations.size(); it is not checked here.
    const blockmodel::Operation& operation = problem.operations[step];
    return operation.add ? storage.add(problem.files[step], operation.size)
                         : storage.free(problem.files[step]);
}

std::string reasonOf(const blockmodel::Storage& storage, const blockmodel::Step& step,
                     const blockmodel::Operation& operation) {
    // Placed, freed and absent steps have no reason.
    if (step.result != blockmodel::Result::refused) return "";
    return blockmodel::reasonOfRefusal(storage.policy(), operation.size, storage.figures());
}

}  // namespace explorer
