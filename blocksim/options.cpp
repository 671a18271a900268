/*
 * Turns blocksim's arguments into Options. The args library collects every value as a string, and
 * basics::wholeNumber then checks each against its range, so that any failure becomes a usage
 * error whose message names the option, the range and the text given. cli::parseRequest handles
 * help, version and syntax errors first, and only a run request is checked further. The checks run
 * in a fixed order: blocks, policy, quiz against totals, random, the pairing of max-size and seed
 * with random, and then their own ranges. The first failure is the one reported.
 */
#include "options.hpp"

#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "args.hpp"
#include "command_line.hpp"
#include "whole_number.hpp"

namespace blocksim {
namespace {

using basics::quoted;

CommandLine usageError(std::string_view error) { return cli::usageError<Options>(error); }

using cli::notInRange;

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    // The help texts are empty because this parser is used only to read the arguments.
    args::ArgumentParser parser("");
    args::Flag help(parser, "", "", {'h', "help"});
    args::Flag version(parser, "", "", {'V', "version"});
    args::ValueFlag<std::string> blocks(parser, "N", "", {'n', "blocks"});
    args::ValueFlag<std::string> policy(parser, "LIST", "", {'p', "policy"});
    args::ValueFlag<std::string> random(parser, "K", "", {'r', "random"});
    args::ValueFlag<std::string> maxSize(parser, "M", "", {'m', "max-size"});
    args::ValueFlag<std::string> seed(parser, "S", "", {'s', "seed"});
    args::Flag quiz(parser, "", "", {"quiz"});
    args::Flag totals(parser, "", "", {"totals"});
    args::Flag csv(parser, "", "", {"csv"});
    args::PositionalList<std::string> operations(parser, "OPERATION", "");
    CommandLine line = cli::parseRequest<Options>(parser, arguments, help, version);
    // Help, version and syntax errors are returned as they are, without the checks below.
    if (line.request != Request::run) return line;

    Options& options = line.options;
    if (blocks) {
        // From 1 to mostBlocks: "0" and "2147483648" are refused.
        const auto count = basics::wholeNumber(args::get(blocks), 1, blockmodel::mostBlocks);
        if (!count)
            return usageError(notInRange("--blocks", 1, blockmodel::mostBlocks, args::get(blocks)));
        options.blocks = static_cast<blockmodel::Block>(*count);
    }
    if (policy) {
        // The list is split on commas and "all" expands where it stands; the first unknown name is
        // reported, including an empty one from "first,".
        blockmodel::PolicyList read = blockmodel::policyList(args::get(policy));
        if (read.unknown) {
            return usageError("unknown policy " + quoted(*read.unknown) + " (" +
                              blockmodel::policyNamesJoined(", ") + " or all)");
        }
        options.policies = std::move(read.chosen);
    }
    // This is checked before any option about operations, so "--quiz --totals" is reported even
    // when other options are also wrong.
    if (quiz && totals) return usageError("--quiz cannot be combined with --totals");
    options.show = quiz ? Show::quiz : totals ? Show::totals : Show::trace;
    options.csv = csv;
    if (random) {
        // The range of --random is checked before its clash with the OPERATION arguments.
        const auto count = basics::wholeNumber(args::get(random), 0, mostRandomOperations);
        if (!count)
            return usageError(notInRange("--random", 0, mostRandomOperations, args::get(random)));
        if (operations) return usageError("give operations or --random, not both");
        options.random = true;
        options.randomCount = static_cast<std::size_t>(*count);
    } else if (maxSize || seed) {
        return usageError("--max-size and --seed draw operations: they go with --random");
    }
    if (maxSize) {
        // The least value is 1, because 0 in Options means the default of a quarter of the blocks.
        const auto most = basics::wholeNumber(args::get(maxSize), 1, blockmodel::mostBlocks);
        if (!most)
            return usageError(
                notInRange("--max-size", 1, blockmodel::mostBlocks, args::get(maxSize)));
        options.maxSize = static_cast<blockmodel::Block>(*most);
    }
    if (seed) {
        const auto value =
            basics::wholeNumber(args::get(seed), 0, std::numeric_limits<std::uint64_t>::max());
        if (!value)
            return usageError(notInRange("--seed", 0, std::numeric_limits<std::uint64_t>::max(),
                                         args::get(seed)));
        options.seed = *value;
    }
    // Operations are kept as given; they are not checked here.
    options.operations = args::get(operations);
    return line;
}

}  // namespace blocksim
