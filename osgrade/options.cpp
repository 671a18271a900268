/*
 * Turns the command-line words into Options, or into a usage error naming the first value that is
 * wrong. The args parser reads the flags, and cli::parseRequest decides whether this is a run at
 * all. Each value is then checked against its range in turn. The order matters: the exercise, seed
 * and mended flag are set before a case name is looked up, and checks spanning several options
 * come last.
 */
#include "options.hpp"

#include <cmath>
#include <limits>
#include <optional>

#include "args.hpp"
#include "cases.hpp"
#include "whole_number.hpp"
#include "wording.hpp"

namespace osgrade {
namespace {

using basics::quoted;

CommandLine usageError(std::string_view error) { return cli::usageError<Options>(error); }

using cli::notInRange;

// Seconds as a decimal number: "2", "0.5".
std::optional<double> secondsOf(const std::string& text) {
    // Only digits and at most one dot pass, so signs, exponents and spaces are refused before
    // strtod sees them; "5." and ".5" pass, "." alone does not.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos ||
        text.find('.') != text.rfind('.') || text == ".")
        return std::nullopt;
    const double seconds = std::strtod(text.c_str(), nullptr);
    // "0.001" is refused, being under the floor.
    if (seconds < 0.01 || seconds > 3600) return std::nullopt;
    return seconds;
}

// Bytes, or KiB, MiB or GiB with K, M or G after the number.
std::optional<std::uint64_t> bytesOf(std::string text) {
    unsigned shift = 0;
    if (!text.empty()) {
        const char unit = text.back();
        // The unit letter is taken in either case: "4M" becomes 4 shifted by 20, 4194304 bytes.
        if (unit == 'K' || unit == 'k') shift = 10;
        if (unit == 'M' || unit == 'm') shift = 20;
        if (unit == 'G' || unit == 'g') shift = 30;
        if (shift > 0) text.pop_back();
    }
    const std::optional<std::uint64_t> count =
        basics::wholeNumber(text, 1, std::uint64_t{1} << 40U);
    // Both the count and the result are held to 1 TiB: "1024G" is 2^40 and passes, "1025G" is
    // refused, and "0" fails the floor of 1.
    if (!count || (*count << shift) > (std::uint64_t{1} << 40U)) return std::nullopt;
    return *count << shift;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments, unsigned processors) {
    args::ArgumentParser parser("");
    args::Flag help(parser, "", "", {'h', "help"});
    args::Flag version(parser, "", "", {'V', "version"});
    args::Flag list(parser, "", "", {"list"});
    args::ValueFlag<std::string> caseName(parser, "NAME", "", {"case"});
    args::Flag input(parser, "", "", {"input"});
    args::Flag expected(parser, "", "", {"expected"});
    args::Flag mended(parser, "", "", {"mended"});
    args::ValueFlag<std::string> random(parser, "N", "", {"random"});
    args::ValueFlag<std::string> seed(parser, "S", "", {"seed"});
    args::ValueFlag<std::string> each(parser, "DIR", "", {"each"});
    args::ValueFlag<std::string> run(parser, "TEMPLATE", "", {"run"});
    args::ValueFlag<std::string> time(parser, "SECONDS", "", {"time"});
    args::ValueFlag<std::string> memory(parser, "MIB", "", {"memory"});
    args::ValueFlag<std::string> maxOutput(parser, "BYTES", "", {"max-output"});
    args::ValueFlag<std::string> sandbox(parser, "HOW", "", {"sandbox"});
    args::ValueFlag<std::string> jobs(parser, "N", "", {'j', "jobs"});
    args::ValueFlag<std::string> details(parser, "N", "", {"details"});
    args::Flag lenient(parser, "", "", {"lenient"});
    args::ValueFlag<std::string> csv(parser, "FILE", "", {"csv"});
    args::ValueFlag<std::string> gradescope(parser, "FILE", "", {"gradescope"});
    args::ValueFlag<std::string> html(parser, "FILE", "", {"html"});
    args::PositionalList<std::string> words(parser, "PROGRAM SUBMISSION", "");
    CommandLine line = cli::parseRequest<Options>(parser, arguments, help, version);
    // Anything but a request to run, such as help or version, goes back as parseRequest made it.
    if (line.request != cli::Request::run) return line;

    Options& options = line.options;
    std::vector<std::string> given = args::get(words);
    // The first positional word names the program; the rest are submissions.
    if (given.empty()) return usageError("no program given (blockalloc, pagefifo or arraydel)");
    const std::optional<Exercise> exercise = exerciseNamed(given.front());
    if (!exercise)
        return usageError("unknown program " + quoted(given.front()) +
                          " (blockalloc, pagefifo or arraydel)");
    options.exercise = *exercise;
    options.submissions.assign(given.begin() + 1, given.end());
    options.list = list;
    options.mended = mended;
    options.lenient = lenient;
    if (seed) {
        const auto value =
            basics::wholeNumber(args::get(seed), 0, std::numeric_limits<std::uint64_t>::max());
        if (!value)
            return usageError(notInRange("--seed", 0, std::numeric_limits<std::uint64_t>::max(),
                                         args::get(seed)));
        options.seed = *value;
    }
    if (random) {
        const auto count = basics::wholeNumber(args::get(random), 0, mostRandom);
        if (!count) return usageError(notInRange("--random", 0, mostRandom, args::get(random)));
        options.randomCount = static_cast<std::size_t>(*count);
    }
    if (input && expected) return usageError("--input and --expected: one at a time");
    if ((input || expected) && !caseName)
        return usageError("--input and --expected write one case's: they go with --case");
    options.write = input ? Write::input : expected ? Write::expected : Write::nothing;
    if (caseName) {
        options.caseName = args::get(caseName);
        // Looked up with the seed and mended flag already parsed, so "random-17" names session 17
        // of the seed given.
        if (!caseNamed(options.exercise, options.caseName, options.seed, options.mended))
            return usageError("unknown case " + quoted(options.caseName) + " (--list names them)");
    }
    if (time) {
        const std::optional<double> seconds = secondsOf(args::get(time));
        if (!seconds)
            return usageError("--time wants seconds from 0.01 to 3600, not " +
                              quoted(args::get(time)));
        options.limits.seconds = *seconds;
    }
    if (memory) {
        // 0: no limit, for runtimes (Java's, Go's, the sanitizers') that reserve far more address
        // space than they use.
        const auto mib = args::get(memory) == "0"
                             ? std::optional<std::uint64_t>(0)
                             : basics::wholeNumber(args::get(memory), 16, 1U << 20U);
        if (!mib)
            return usageError("--memory wants 0 (no limit) or a number from 16 to 1048576, not " +
                              quoted(args::get(memory)));
        options.limits.memoryMiB = *mib;
    }
    if (maxOutput) {
        const std::optional<std::uint64_t> bytes = bytesOf(args::get(maxOutput));
        if (!bytes)
            return usageError("--max-output wants bytes (or K, M or G of them) from 1 to 1T, not " +
                              quoted(args::get(maxOutput)));
        options.limits.outputBytes = *bytes;
    }
    if (sandbox) {
        options.sandbox = args::get(sandbox);
        if (options.sandbox != "auto" && options.sandbox != "bwrap" && options.sandbox != "none")
            return usageError("--sandbox is auto, bwrap or none, not " + quoted(options.sandbox));
    }
    // Jobs default to the processor count passed in, and -j may set 1 to 256.
    options.jobs = processors;
    if (jobs) {
        const auto count = basics::wholeNumber(args::get(jobs), 1, 256);
        if (!count) return usageError(notInRange("-j", 1, 256, args::get(jobs)));
        options.jobs = static_cast<unsigned>(*count);
    }
    if (details) {
        const auto count = basics::wholeNumber(args::get(details), 0, mostRandom);
        if (!count) return usageError(notInRange("--details", 0, mostRandom, args::get(details)));
        options.details = static_cast<std::size_t>(*count);
    }
    if (each) options.classFolder = args::get(each);
    if (run) {
        options.runTemplate = args::get(run);
        // A template without {} would have nowhere to put the submission's path.
        if (options.runTemplate.find("{}") == std::string::npos)
            return usageError("--run wants {} where the submission's path goes");
    }
    // A report option not given comes back empty, and empty means that report is not written.
    options.csv = args::get(csv);
    options.gradescope = args::get(gradescope);
    options.html = args::get(html);
    // Listing cases or writing one case's input or expected output grades nothing, so needs no
    // submission.
    const bool grades = !options.list && options.write == Write::nothing;
    if (grades && options.submissions.empty() && options.classFolder.empty())
        return usageError("no submission given");
    // A class folder counts as two, so the sum is 1 only for exactly one submission and no folder:
    // one submission plus --each gives 3.
    if (!options.gradescope.empty() &&
        options.submissions.size() + (options.classFolder.empty() ? 0 : 2) != 1)
        return usageError("--gradescope writes one submission's results: give one");
    return line;
}

}  // namespace osgrade
