/*
 * Reads the operations of a storage simulation from drawn operations, the OPERATION arguments or
 * standard input, and shows either the trace or only the totals. readOperations cuts words with a
 * WordCutter, parses each, interns its name and hands on (file, size), with 0 for a free. simulate
 * either collects these into a Workload for showTrace, or totals applies them at once to one
 * Storage per policy. runBlocksim hands both the parsing and simulate to cli::runProgram.
 */
#include "blocksim.hpp"

#include <optional>
#include <string_view>

#include "command_line.hpp"
#include "operations.hpp"
#include "options.hpp"
#include "report.hpp"
#include "word_cutter.hpp"

namespace blocksim {
namespace {

using blockmodel::Block;

constexpr std::string_view helpText =
    "Usage: blocksim [OPTION]... [OPERATION]...\n"
    "Place files in a storage area of N blocks by one or more placement policies,\n"
    "and show every operation (placed, refused and why, freed), the figures after\n"
    "it and the map.\n"
    "\n"
    "An operation is NAME+SIZE (add SIZE blocks under NAME) or NAME- (free every\n"
    "block of NAME); NAME is one character, not '.'. The operations are the\n"
    "OPERATION arguments, or with none, standard input to its end; white space and\n"
    "commas separate them (blocksim A+3,B+2 A-).\n"
    "\n"
    "  -n, --blocks=N      N blocks, from 1 to 2147483647 (default 16)\n"
    "  -p, --policy=LIST   lowest (the default), first, next, best, worst,\n"
    "                      a comma list, or all\n"
    "      --totals        only the totals of each policy\n"
    "      --quiz          the problem and an empty trace to fill in; the same\n"
    "                      command without --quiz gives the answer\n"
    "      --csv           output as CSV, with a header line\n"
    "  -r, --random=K      K operations drawn instead of OPERATIONs (up to 100000000)\n"
    "  -m, --max-size=M    drawn adds of 1 to M blocks (default N/4, at least 1)\n"
    "  -s, --seed=S        the seed of the drawn operations (default 0): the same\n"
    "                      seed gives the same problem everywhere\n"
    "  -h, --help          show this help and exit\n"
    "  -V, --version       show the version and exit\n"
    "\n"
    "Exit status: 0 if all went well, 1 if input, output or memory failed, 2 for a\n"
    "wrong command line or operation.\n";

// Every operation, from the OPERATION arguments, the generator or standard input to its end,
// handed to onOperation(file, size) as it comes; a size of 0 is a free. A malformed operation
// ends the reading with what to say of it.
template <typename OnOperation>
std::optional<std::string> readOperations(console::Console& console, const Options& options,
                                          blockmodel::FileNames& names, OnOperation onOperation) {
    // Once set, this stays. Later words are still counted but are neither parsed nor handed on, so
    // the first malformed operation is the one reported.
    std::optional<std::string> malformed;
    std::size_t count = 0;
    const auto take = [&](std::string_view name, bool add, Block size) {
        onOperation(names.intern(name), add ? size : Block{0});
    };
    const auto add = [&](std::string_view word, bool typed) {
        ++count;
        if (malformed) return;
        blockmodel::OperationText operation;
        if (blockmodel::readOperation(word, operation)) {
            take(operation.name, operation.add, operation.size);
            return;
        }
        malformed = "malformed operation " + basics::quoted(word);
        // Only words from standard input carry their position, counted over every word read so
        // far. An argument is shown by its quoted text alone.
        if (!typed) *malformed += " (operation " + std::to_string(count) + " of standard input)";
        *malformed += ": " + std::string(blockmodel::operationForm);
    };
    if (options.random) {
        // With no --max-size, adds are drawn at up to a quarter of the storage, never less than 1:
        // 16 blocks give 4, 3 blocks give 1.
        const Block maxSize =
            options.maxSize > 0 ? options.maxSize : std::max<Block>(1, options.blocks / 4);
        blockmodel::drawOperations(options.randomCount, maxSize, options.seed,
                                   [&](const blockmodel::Operation& operation) {
                                       take(operation.name, operation.add, operation.size);
                                   });
        // Drawn operations come well formed. The OPERATION arguments and standard input are not
        // read in this case.
        return std::nullopt;
    }
    basics::WordCutter cutter;
    const auto typed = [&](std::string_view word) { add(word, true); };
    if (!options.operations.empty()) {
        for (const std::string& argument : options.operations) {
            cutter.feed(argument, typed);
            // Finishing after each argument ends its last word there, so it is not joined to the
            // first word of the next argument.
            cutter.finish(typed);
        }
        return malformed;
    }
    const auto read = [&](std::string_view word) { add(word, false); };
    // Reads until readAvailable gives an empty piece. The finish afterwards hands on a last word
    // that has no separator after it.
    for (std::string_view piece = console.readAvailable(); !piece.empty();
         piece = console.readAvailable())
        cutter.feed(piece, read);
    cutter.finish(read);
    return malformed;
}

// Every policy replays the operations as they come, so that none need be kept.
std::optional<std::string> totals(console::Console& console, const Options& options) {
    // storages and outcomes are filled in the same order as options.policies, so index p pairs a
    // storage with its outcome.
    std::vector<blockmodel::Storage> storages;
    std::vector<Outcome> outcomes;
    for (const blockmodel::Policy policy : options.policies) {
        storages.emplace_back(options.blocks, policy, blockmodel::StepBlocks::notSaid);
        outcomes.push_back({policy, {}, {}});
    }
    const auto apply = [&](blockmodel::FileId file, Block size) {
        for (blockmodel::Storage& storage : storages) {
            if (size == 0)
                storage.free(file);
            else
                storage.add(file, size);
        }
    };
    blockmodel::FileNames names;
    std::optional<std::string> malformed = readOperations(console, options, names, apply);
    // After a malformed operation or a console failure, no totals are shown. Only the malformed
    // text is returned, and it is empty for a console failure alone.
    if (malformed || console.failed()) return malformed;
    for (std::size_t p = 0; p < storages.size(); ++p) {
        outcomes[p].counts = storages[p].counts();
        outcomes[p].figures = storages[p].figures();
    }
    showTotals(console, options, outcomes);
    return std::nullopt;
}

std::optional<std::string> simulate(console::Console& console, const Options& options) {
    // The totals path keeps no steps. The trace path keeps every step in workload, because
    // showTrace is given them all at once.
    if (options.show == Show::totals) return totals(console, options);
    Workload workload;
    std::optional<std::string> malformed =
        readOperations(console, options, workload.names, [&](blockmodel::FileId file, Block size) {
            workload.steps.push_back({file, size});
        });
    // As in totals, nothing is shown once reading has failed or an operation is malformed.
    if (malformed || console.failed()) return malformed;
    showTrace(console, options, workload);
    return std::nullopt;
}

}  // namespace

int runBlocksim(const std::vector<std::string>& arguments, console::Streams& streams) {
    // The third text is the message the program gives when memory runs out.
    const cli::Program program{"blocksim", helpText,
                               "not enough memory for the storage and its operations"};
    return cli::runProgram(program, arguments, streams, parseCommandLine, simulate);
}

}  // namespace blocksim
