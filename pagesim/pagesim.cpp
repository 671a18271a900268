#include "pagesim.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

#include "command_line.hpp"
#include "input_watch.hpp"
#include "lackey.hpp"
#include "next_uses.hpp"
#include "options.hpp"
#include "pages.hpp"
#include "report.hpp"
#include "stack.hpp"

namespace pagesim {
namespace {

// The help, its policies from the model's table: the names wrapped into the option's column.
std::string helpText() {
    constexpr std::size_t column = 24;
    constexpr std::size_t width = 78;
    std::string policies = "  -p, --policy=LIST     ";
    std::size_t line = column;
    const auto add = [&](const std::string& word) {
        if (line + 1 + word.size() > width) {
            policies += "\n" + std::string(column, ' ');
            line = column;
        } else if (line > column) {
            policies += ' ';
            ++line;
        }
        policies += word;
        line += word.size();
    };
    for (const pagemodel::PolicyNames& known : pagemodel::policies)
        add(std::string(known.name) +
            (known.policy == pagemodel::Policy::fifo ? " (the default)," : ","));
    for (const char* word : {"a", "comma", "list,", "or", "all", "(the", "first", "five)"})
        add(word);
    return "Usage: pagesim [OPTION]... [PAGE]...\n"
           "Replay a reference string against page frames with one or more replacement\n"
           "policies, and show every reference (hit or fault, the victim, the frames after\n"
           "it) and the totals.\n"
           "\n"
           "The references are the PAGE arguments, or with none, standard input to its end;\n"
           "a page is a word, and ASCII white space and commas separate them\n"
           "(pagesim 7,0,1 2). A word that ends in * writes its page (2* writes page 2).\n"
           "\n" +
           policies +
           "\n"
           "  -f, --frames=K        K frames, from 1 to 65536 (default 3)\n"
           "      --compare[=A-B]   faults and hits of each policy for every frame count\n"
           "                        from A to B (default 1-7), instead of a trace\n"
           "      --totals          only the totals of each policy\n"
           "      --quiz            the problem and an empty trace to fill in; the same\n"
           "                        command without --quiz gives the answer\n"
           "      --csv             output as CSV, with a header line\n"
           "      --tick=T          a clock tick after every T references, T from 1 to\n"
           "                        1000000 (default 4): R is sampled and cleared\n"
           "      --aging-bits=B    aging's counters have B bits, from 1 to 32 (default 8)\n"
           "      --tau=TAU         the working set's window, TAU references from 1 to\n"
           "                        2147483647 (default 8)\n"
           "  -r, --random=N        N references drawn from the pages 0 to M-1 (N up to\n"
           "                        100000000), instead of PAGEs\n"
           "  -m, --max-page=M      with --random: pages from 0 to M-1, M from 1 to\n"
           "                        1000000000 (default 10)\n"
           "  -s, --seed=S          the seed of the drawn references and of the random\n"
           "                        policy (default 0): the same seed gives the same\n"
           "                        problem everywhere\n"
           "      --input=FORMAT    words (the default), or lackey: a trace written by\n"
           "                        valgrind --tool=lackey --trace-mem=yes, read from\n"
           "                        standard input, each access a reference; accesses\n"
           "                        over " +
           std::to_string(pagemodel::mostAccessBytes) + " bytes and lines over " +
           std::to_string(pagemodel::longestAccessLine) +
           " bytes are skipped\n"
           "                        and counted on standard error\n"
           "      --page-size=BYTES with lackey: the bytes of a page, a power of two up to\n"
           "                        1073741824 (default 4096); pages are shown as 0x and\n"
           "                        their number in hexadecimal\n"
           "      --accesses=KIND   with lackey: all (the default), data or instructions\n"
           "  -h, --help            show this help and exit\n"
           "  -V, --version         show the version and exit\n"
           "\n"
           "Exit status: 0 if all went well, 1 if input, output or memory failed, 2 for a\n"
           "wrong command line.\n";
}

// References are numbered in 32 bits.
constexpr std::size_t mostReferences = std::numeric_limits<std::uint32_t>::max() - 1;
// References are handed on in batches of this many, each page by its number.
constexpr std::size_t batchSize = std::size_t{1} << 16;

using pagemodel::PageId;

// Standard input to its end, each piece as it arrives fed to `reader` (words or a trace's lines),
// which hands on what it finds to onItem.
template <typename Reader, typename OnItem>
void readStandardInput(console::Console& console, Reader& reader, OnItem onItem) {
    for (std::string_view piece = console.readAvailable(); !piece.empty();
         piece = console.readAvailable())
        reader.feed(piece, onItem);
    reader.finish(onItem);
}

// Words on standard input, watched for what says they are not words.
struct WatchedWords {
    basics::WordCutter cutter;
    pagemodel::InputWatch watch;

    template <typename OnWord>
    void feed(std::string_view piece, OnWord onWord) {
        watch.feed(piece);
        cutter.feed(piece, onWord);
    }
    template <typename OnWord>
    void finish(OnWord onWord) {
        cutter.finish(onWord);
    }
};

// Every reference, from the PAGE arguments, the generator or standard input to its end, into
// `into`: its pages' names numbered in into.names and the numbers added to into.pages. Each
// batch of them is handed to onBatch(first, count) as it is complete; unless `keep`, it is then
// dropped. A trace of gigabytes takes a while: `progress` hears the count, and what was skipped.
// Returns what standard input is when it is not the trace it was said to be, or nothing; words that
// look binary or like a trace are read, and said to look so.
template <typename OnBatch>
std::optional<std::string> readReferences(console::Console& console, const Options& options,
                                          pagemodel::References& into, bool keep,
                                          basics::Progress& progress, OnBatch onBatch) {
    std::size_t batchStart = 0;
    std::size_t count = 0;
    const auto handOn = [&] {
        const std::size_t size = into.pages.size() - batchStart;
        count += size;
        progress.show("references read:", count);
        if (count > mostReferences) console.fail("too many references");
        if (size > 0 && !console.failed())
            onBatch(into.pages.begin() + batchStart, size, batchStart);
        if (keep) {
            batchStart = into.pages.size();
        } else {
            into.pages.growTo(0);
            into.writes.restart();
        }
    };
    const auto addPage = [&](PageId page, bool write) {
        into.add(page, write);
        if (into.pages.size() - batchStart == batchSize) handOn();
    };
    const auto add = [&](std::string_view word) {
        const pagemodel::Reference reference = pagemodel::referenceOf(word);
        addPage(into.names.intern(reference.page), reference.write);
    };
    if (options.input == Input::lackey) {
        pagemodel::LackeyReader reader(options.pageSize, options.accesses);
        pagemodel::PageNumbers numbers;
        const auto addNumber = [&](std::uint64_t number, bool write) {
            addPage(numbers.idOf(number, into.names), write);
        };
        readStandardInput(console, reader, addNumber);
        handOn();
        const std::string skipped = pagemodel::skippedLinesSentence(reader.counts());
        if (!skipped.empty() && !console.failed()) progress.say(skipped);
        if (std::optional<std::string> what = pagemodel::noAccessSentence(reader.counts()))
            return "standard input is " + *what;
        return std::nullopt;
    }
    if (options.random) {
        pagemodel::drawReferences(options.randomCount, options.maxPage, options.seed, add);
    } else if (!options.pages.empty()) {
        basics::WordCutter cutter;
        for (const std::string& argument : options.pages) {
            cutter.feed(argument, add);
            cutter.finish(add);
        }
    } else {
        WatchedWords words;
        readStandardInput(console, words, add);
        handOn();
        if (console.failed()) return std::nullopt;
        // A NUL byte is a page's name like any other byte, but a person should know.
        if (const std::optional<std::uint64_t> nul = words.watch.nulAt())
            progress.say("standard input looks " + pagemodel::binarySentence(*nul) +
                         ": its words are read as pages all the same");
        if (words.watch.looksLikeLackey())
            progress.say(
                "standard input looks like a valgrind lackey trace: give --input=lackey "
                "to read its accesses");
        return std::nullopt;
    }
    handOn();
    return std::nullopt;
}

pagemodel::References allReferences(console::Console& console, const Options& options,
                                    basics::Progress& progress, std::optional<std::string>& wrong) {
    pagemodel::References references;
    wrong = readReferences(console, options, references, true, progress,
                           [](const PageId*, std::size_t, std::size_t) {});
    return references;
}

// The totals of OPT, which looks ahead. Without writes its faults come from the next uses alone,
// made in place of the pages: the references are held once.
pagemodel::Totals lookingAhead(pagemodel::Policy policy, const Options& options,
                               pagemodel::References& kept) {
    if (kept.writes.any())
        return pagemodel::totalsOf(policy, options.frames,
                                   {kept.pages, kept.names.size(), options.settings, &kept.writes});
    pagemodel::makeNextUses(kept.pages, kept.names.size());
    return pagemodel::optTotalsOf(options.frames, kept.pages);
}

// The policies that do not look ahead count the references as they arrive, so that these need
// not be stored; only OPT's are kept.
std::vector<Outcome> totalsOfEachPolicy(console::Console& console, const Options& options,
                                        basics::Progress& progress, bool& writes,
                                        std::optional<std::string>& wrong) {
    std::vector<pagemodel::Tally> tallies;
    bool keep = false;
    for (const pagemodel::Policy policy : options.policies) {
        if (pagemodel::looksAhead(policy))
            keep = true;
        else
            tallies.emplace_back(policy, options.frames, options.settings);
    }
    pagemodel::References kept;
    wrong = readReferences(console, options, kept, keep, progress,
                           [&](const PageId* pages, std::size_t count, std::size_t first) {
                               for (pagemodel::Tally& tally : tallies)
                                   tally.add(pages, count, &kept.writes, first);
                           });
    writes = kept.writes.any();
    if (wrong) return {};
    std::vector<Outcome> outcomes;
    std::size_t tallied = 0;
    for (const pagemodel::Policy policy : options.policies) {
        const pagemodel::Totals totals = pagemodel::looksAhead(policy)
                                             ? lookingAhead(policy, options, kept)
                                             : tallies[tallied++].totals();
        outcomes.push_back({policy, options.frames, totals});
    }
    return outcomes;
}

// The totals of `policy` for every frame count from 1 to `most`. A stack algorithm without writes
// comes from one pass (stack.hpp), which OPT makes over the next uses, made in place of the
// pages; the others take a run a frame count, but only up to the distinct pages: with as many
// frames as pages or more, nothing is ever replaced, and the totals stay the same.
std::vector<pagemodel::Totals> totalsUpTo(pagemodel::Policy policy, std::size_t most,
                                          pagemodel::References& references,
                                          const pagemodel::Settings& settings,
                                          basics::Progress& progress) {
    const std::size_t count = references.pages.size();
    const std::size_t distinct = references.names.size();
    const auto withFaults = [&](const std::vector<std::size_t>& faults) {
        std::vector<pagemodel::Totals> totals;
        totals.reserve(faults.size());
        for (const std::size_t each : faults) totals.push_back({count, each, 0, 0});
        return totals;
    };
    if (pagemodel::namesOf(policy).stack && !references.writes.any()) {
        if (policy == pagemodel::Policy::lru)
            return withFaults(
                pagemodel::lruFaultsUpTo(most, references.pages, distinct, &progress));
        pagemodel::makeNextUses(references.pages, distinct);
        return withFaults(pagemodel::optFaultsUpTo(most, references.pages, &progress));
    }
    const pagemodel::Problem problem{references.pages, distinct, settings, &references.writes};
    const std::string what = std::string(pagemodel::titleOf(policy)) + ", frame counts run:";
    const std::size_t runs = std::min(most, std::max<std::size_t>(distinct, 1));
    std::vector<pagemodel::Totals> totals;
    for (std::size_t frames = 1; frames <= runs; ++frames) {
        progress.show(what, frames - 1, runs);
        totals.push_back(pagemodel::totalsOf(policy, frames, problem));
    }
    totals.resize(most, totals.back());
    return totals;
}

// By policy, then by frames. A policy that looks ahead comes last: it may turn the pages into
// their next uses.
std::vector<Outcome> comparison(const Options& options, pagemodel::References& references,
                                basics::Progress& progress) {
    const std::vector<pagemodel::Policy>& policies = options.policies;
    std::vector<std::vector<pagemodel::Totals>> totals(policies.size());
    for (const bool ahead : {false, true}) {
        for (std::size_t p = 0; p < policies.size(); ++p) {
            if (pagemodel::looksAhead(policies[p]) == ahead)
                totals[p] = totalsUpTo(policies[p], options.mostFrames, references,
                                       options.settings, progress);
        }
    }
    std::vector<Outcome> outcomes;
    for (std::size_t p = 0; p < policies.size(); ++p) {
        for (std::size_t frames = options.fewestFrames; frames <= options.mostFrames; ++frames)
            outcomes.push_back({policies[p], frames, totals[p][frames - 1]});
    }
    return outcomes;
}

// Every word is a page; input is wrong only when it is not words or not the trace it was said
// to be.
std::optional<std::string> simulate(console::Console& console, const Options& options,
                                    basics::Progress& progress) {
    std::optional<std::string> wrong;
    if (options.show == Show::totals) {
        bool writes = false;
        const std::vector<Outcome> outcomes =
            totalsOfEachPolicy(console, options, progress, writes, wrong);
        progress.clear();
        if (!console.failed() && !wrong) showTotals(console, options, outcomes, writes);
        return wrong;
    }
    pagemodel::References references = allReferences(console, options, progress, wrong);
    if (console.failed() || wrong) return wrong;
    if (options.show == Show::compare) {
        const std::vector<Outcome> outcomes = comparison(options, references, progress);
        progress.clear();
        showComparison(console, options, outcomes, references.writes.any());
        return std::nullopt;
    }
    progress.clear();
    showTrace(console, options, references);
    return std::nullopt;
}

}  // namespace

int runPagesim(const std::vector<std::string>& arguments, console::Streams& streams) {
    static const std::string help = helpText();
    const cli::Program program{"pagesim", help, "not enough memory for the references"};
    return cli::runProgram(program, arguments, streams, parseCommandLine, simulate);
}

}  // namespace pagesim
