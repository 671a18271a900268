/*
 * Turns pagesim's arguments into Options, or into a usage error that carries the first failure
 * found. Before args sees the arguments, a range written apart from --compare is refused, and
 * "--compare=A-B" is cut back to a bare --compare, with its range kept to parse later. args then
 * reads the flags and PAGEs, and each value and combination is checked in turn. Options that
 * cannot apply, or that no chosen policy or input reads, are refused. The policies are parsed
 * before the rule settings and --seed, because those checks read them.
 */
#include "options.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "args.hpp"
#include "command_line.hpp"
#include "whole_number.hpp"

namespace pagesim {
namespace {

using pagemodel::Policy;

// Used both to find the option and to write it back without its range.
constexpr std::string_view compareOption = "--compare";

// On an unknown name, `policies` is left as it was, and the error lists every known name and the
// word for all of them.
bool parsePolicies(std::string_view list, std::vector<Policy>& policies, std::string& error) {
    pagemodel::PolicyList read = pagemodel::policyList(list);
    if (read.unknown) {
        error = "unknown policy " + basics::quoted(*read.unknown) + " (" +
                pagemodel::policyNamesJoined(", ") + " or " + std::string(pagemodel::allPolicies) +
                ")";
        return false;
    }
    policies = std::move(read.chosen);
    return true;
}

// Splits at the first dash. With no dash, `most` stays empty and the range is refused, so
// "--compare=5" fails; "5-2" fails because A exceeds B; "2-5" sets frames 2 to 5.
bool parseRange(std::string_view range, Options& options, std::string& error) {
    const std::size_t dash = range.find('-');
    const auto fewest =
        basics::wholeNumber(range.substr(0, dash), pagemodel::minFrames, pagemodel::maxFrames);
    const auto most = dash == std::string_view::npos
                          ? std::nullopt
                          : basics::wholeNumber(range.substr(dash + 1), pagemodel::minFrames,
                                                pagemodel::maxFrames);
    if (!fewest || !most || *fewest > *most) {
        error =
            "--compare wants frames A-B with 1 <= A <= B <= 65536, not " + basics::quoted(range);
        return false;
    }
    options.fewestFrames = static_cast<std::size_t>(*fewest);
    options.mostFrames = static_cast<std::size_t>(*most);
    return true;
}

// Whether `text` is written as a range of frames, A-B.
bool looksLikeRange(std::string_view text) {
    const std::size_t dash = text.find('-');
    const auto digits = [](std::string_view part) {
        return !part.empty() &&
               std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Both sides must be nonempty and all digits, split at the first dash: "1-5" is a range, but
    // "1-", "-5" and "1-2-3" are not.
    return dash != std::string_view::npos && digits(text.substr(0, dash)) &&
           digits(text.substr(dash + 1));
}

// A range written apart from --compare (--compare 1-5), which would be taken for a page.
std::optional<std::string> rangeApart(const std::vector<std::string>& arguments) {
    // Stops at "--", after which everything is a page, and at the last argument, which has no next
    // to look at.
    for (std::size_t i = 0; i + 1 < arguments.size() && arguments[i] != "--"; ++i) {
        if (arguments[i] == compareOption && looksLikeRange(arguments[i + 1]))
            return "--compare takes its range joined to it: write --compare=" + arguments[i + 1] +
                   ", not --compare " + arguments[i + 1];
    }
    return std::nullopt;
}

// --compare takes its range only joined to it (--compare=2-5), as GNU tools take an optional
// value: args would take the next argument, a page, for it. The joined form is cut off here.
std::optional<std::string> takeCompareRange(std::vector<std::string>& arguments) {
    std::optional<std::string> range;
    for (std::string& argument : arguments) {
        if (argument == "--") break;
        const std::string_view text(argument);
        // A shorter argument only gives a shorter prefix, which then fails the comparison.
        if (text.substr(0, compareOption.size() + 1) != std::string(compareOption) + "=") continue;
        // The range is kept and the argument rewritten to a bare --compare, which args takes as a
        // flag. If the option is repeated, the last range wins.
        range = argument.substr(compareOption.size() + 1);
        argument = std::string(compareOption);
    }
    return range;
}

CommandLine usageError(std::string_view error) { return cli::usageError<Options>(error); }

// What a lackey trace is read with: its page size and the accesses that count.
bool parseTraceReading(args::ValueFlag<std::string>& pageSize,
                       args::ValueFlag<std::string>& accesses, Options& options,
                       std::string& error) {
    // Each setting is changed only when its flag was given, so the defaults of Options stand
    // otherwise.
    if (pageSize) {
        const std::optional<std::uint64_t> bytes = pagemodel::pageSizeOf(args::get(pageSize));
        if (!bytes) {
            error = "--page-size wants a power of two from 1 to 1073741824, not " +
                    basics::quoted(args::get(pageSize));
            return false;
        }
        options.pageSize = *bytes;
    }
    if (accesses) {
        const std::string& kind = args::get(accesses);
        const std::optional<pagemodel::Accesses> named = pagemodel::accessesNamed(kind);
        if (!named) {
            error = "unknown access kind " + basics::quoted(kind) + " (all, data or instructions)";
            return false;
        }
        options.accesses = *named;
    }
    return true;
}

// The policies chosen that read `setting`, or "" for none: "nru, nfu or aging".
std::string readersOf(const std::vector<Policy>& chosen, pagemodel::Uses setting) {
    // `names` lists every known policy that reads `setting`, whatever was chosen. It is returned,
    // joined as "nru, nfu or aging", only when no chosen policy reads the setting; "" means a
    // chosen one does.
    std::vector<std::string_view> names;
    for (const pagemodel::PolicyNames& known : pagemodel::policies)
        if ((known.uses & setting) != 0) names.push_back(known.name);
    bool chosenReads = false;
    for (const Policy policy : chosen)
        chosenReads = chosenReads || pagemodel::uses(policy, setting);
    if (chosenReads) return "";
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
        text += names[i];
    }
    return text;
}

// A setting of the policies' rules (--tick, --aging-bits, --tau), a number from `least` to
// `most` that a chosen policy reads, into `value`; false with `error` set otherwise.
template <typename Value>
bool parseRuleSetting(args::ValueFlag<std::string>& flag, std::string_view option,
                      std::string_view what, pagemodel::Uses setting, std::uint64_t least,
                      std::uint64_t most, Options& options, Value& value, std::string& error) {
    // An absent flag leaves `value` at its default.
    if (!flag) return true;
    // The range is checked before the readers, so an out-of-range value is reported as such even
    // when no chosen policy reads it.
    const std::optional<std::uint64_t> read = basics::wholeNumber(args::get(flag), least, most);
    if (!read) {
        error = cli::notInRange(option, least, most, args::get(flag));
        return false;
    }
    const std::string readers = readersOf(options.policies, setting);
    if (!readers.empty()) {
        error = std::string(option) + " " + std::string(what) + ": it goes with " + readers;
        return false;
    }
    value = static_cast<Value>(*read);
    return true;
}

}  // namespace

// Checked on the arguments as given, before --compare's joined range is cut off.
CommandLine parseCommandLine(const std::vector<std::string>& givenArguments) {
    if (const std::optional<std::string> apart = rangeApart(givenArguments))
        return usageError(*apart);
    // Copied because takeCompareRange rewrites the arguments.
    std::vector<std::string> arguments = givenArguments;
    const std::optional<std::string> range = takeCompareRange(arguments);

    args::ArgumentParser parser("");
    args::Flag help(parser, "", "", {'h', "help"});
    args::Flag version(parser, "", "", {'V', "version"});
    args::ValueFlag<std::string> policy(parser, "LIST", "", {'p', "policy"});
    args::ValueFlag<std::string> frames(parser, "K", "", {'f', "frames"});
    args::Flag compare(parser, "", "", {"compare"});
    args::ValueFlag<std::string> random(parser, "N", "", {'r', "random"});
    args::ValueFlag<std::string> maxPage(parser, "M", "", {'m', "max-page"});
    args::ValueFlag<std::string> seed(parser, "S", "", {'s', "seed"});
    args::Flag quiz(parser, "", "", {"quiz"});
    args::Flag totals(parser, "", "", {"totals"});
    args::Flag csv(parser, "", "", {"csv"});
    args::ValueFlag<std::string> input(parser, "FORMAT", "", {"input"});
    args::ValueFlag<std::string> pageSize(parser, "BYTES", "", {"page-size"});
    args::ValueFlag<std::string> accesses(parser, "KIND", "", {"accesses"});
    args::ValueFlag<std::string> tick(parser, "T", "", {"tick"});
    args::ValueFlag<std::string> agingBits(parser, "B", "", {"aging-bits"});
    args::ValueFlag<std::string> tau(parser, "TAU", "", {"tau"});
    args::PositionalList<std::string> pages(parser, "PAGE", "");
    // Help, version or an args error is returned before any value is checked.
    CommandLine line = cli::parseRequest<Options>(parser, arguments, help, version);
    if (line.request != Request::run) return line;

    Options& options = line.options;
    std::string error;
    // Parsed first: the rule settings and --seed are checked against the chosen policies.
    if (policy && !parsePolicies(args::get(policy), options.policies, error))
        return usageError(error);
    if (frames) {
        const auto count =
            basics::wholeNumber(args::get(frames), pagemodel::minFrames, pagemodel::maxFrames);
        if (!count)
            return usageError("frames must be a number from 1 to 65536, not " +
                              basics::quoted(args::get(frames)));
        options.frames = static_cast<std::size_t>(*count);
    }
    pagemodel::Settings& settings = options.settings;
    // Short-circuits, so only the first failing setting's error is reported.
    if (!parseRuleSetting(tick, "--tick", "samples R at a tick", pagemodel::usesTick, 1,
                          pagemodel::mostTick, options, settings.tick, error) ||
        !parseRuleSetting(agingBits, "--aging-bits", "is the width of aging's counters",
                          pagemodel::usesAgingBits, 1, pagemodel::mostAgingBits, options,
                          settings.agingBits, error) ||
        !parseRuleSetting(tau, "--tau", "is the working set's window", pagemodel::usesTau, 1,
                          pagemodel::mostTau, options, settings.tau, error))
        return usageError(error);
    // An option that cannot apply is refused, never ignored.
    if (quiz && (compare || totals))
        return usageError("--quiz cannot be combined with --compare or --totals");
    // --quiz was already checked, so what is left is --totals with --compare.
    if (totals && compare) return usageError("--totals cannot be combined with --compare");
    if (frames && compare)
        return usageError("--frames cannot be combined with --compare, which gives its range");
    if (maxPage && !random) return usageError("--max-page draws references: it goes with --random");
    // The checks above let at most one of --compare, --quiz and --totals through; with none of
    // them, the default trace stays.
    if (compare) {
        options.show = Show::compare;
        // A bare --compare keeps the range 1-7 from Options.
        if (range && !parseRange(*range, options, error)) return usageError(error);
    } else if (quiz) {
        options.show = Show::quiz;
    } else if (totals) {
        options.show = Show::totals;
    }
    options.csv = csv;
    if (random) {
        // Zero is allowed and draws no references.
        const auto count = basics::wholeNumber(args::get(random), 0, 100'000'000);
        if (!count)
            return usageError("--random wants a number of references from 0 to 100000000, not " +
                              basics::quoted(args::get(random)));
        if (pages) return usageError("give pages or --random, not both");
        options.random = true;
        options.randomCount = static_cast<std::size_t>(*count);
    }
    if (maxPage) {
        const auto most = basics::wholeNumber(args::get(maxPage), 1, 1'000'000'000);
        if (!most)
            return usageError("--max-page wants a number from 1 to 1000000000, not " +
                              basics::quoted(args::get(maxPage)));
        // The bound of 1000000000 fits in 32 bits.
        options.maxPage = static_cast<std::uint32_t>(*most);
    }
    if (seed) {
        const auto value =
            basics::wholeNumber(args::get(seed), 0, std::numeric_limits<std::uint64_t>::max());
        if (!value)
            return usageError("--seed wants a number from 0 to 18446744073709551615, not " +
                              basics::quoted(args::get(seed)));
        options.seed = *value;
        // One seed drives both the drawn references and the rules' random choices.
        options.settings.seed = *value;
        // Reads the policies parsed above, or the default FIFO.
        const bool drawsVictims = std::find(options.policies.begin(), options.policies.end(),
                                            pagemodel::Policy::random) != options.policies.end();
        if (!random && !drawsVictims)
            return usageError(
                "--seed draws references or Random's victims: it goes with "
                "--random or the random policy");
    }
    options.pages = args::get(pages);
    // Without --input, or with "words", the default of reading words stays.
    if (input) {
        const std::string& format = args::get(input);
        if (format == "lackey")
            options.input = Input::lackey;
        else if (format != "words")
            return usageError("unknown input format " + basics::quoted(format) +
                              " (words or lackey)");
    }
    // A lackey trace is read from standard input, so PAGEs and drawn references have nowhere to
    // go.
    if (options.input == Input::lackey && (random || pages))
        return usageError(
            "--input=lackey reads a trace from standard input: it goes without "
            "PAGEs and --random");
    // When both are given, the error names --page-size.
    if ((pageSize || accesses) && options.input != Input::lackey)
        return usageError(std::string(pageSize ? "--page-size" : "--accesses") +
                          " reads a trace: it goes with --input=lackey");
    // Comes after the check above, so only a lackey input gets here with these flags.
    if (!parseTraceReading(pageSize, accesses, options, error)) return usageError(error);
    return line;
}

}  // namespace pagesim
