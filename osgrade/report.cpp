/*
 * Turns a finished grading into one of four reports: a terminal summary, a CSV row per case,
 * Gradescope JSON for the first submission, or a self-contained HTML page. Each writer walks
 * grading.graded and, within a submission, its outcomes by index c, which stays in step with
 * grading.cases[c] and grading.expected[c]. tallyOf() counts verdicts, and the lenient flag
 * decides with failed() which cases count as failures. describe() gives the one-line account and
 * reproduction() the shell line that the summary, Gradescope and HTML writers share. Everything is
 * written to the console as it is built, with no buffering of a whole report.
 */
#include "report.hpp"

#include <algorithm>
#include <cstdio>

#include "json_writer.hpp"
#include "table.hpp"
#include "wording.hpp"

namespace osgrade {
namespace {

// "2 s", "0.5 s".
std::string secondsText(double seconds) {
    // The buffer starts zeroed, so even a failing snprintf leaves an empty string; 32 bytes fit
    // any %g double plus its unit, and snprintf truncates rather than overruns.
    std::array<char, 32> text{};
    (void)std::snprintf(text.data(), text.size(), "%g s", seconds);
    return text.data();
}

// Picks the largest unit that divides evenly: 1048576 gives "1 MiB", 3072 gives "3 KiB", and 1000
// falls through to a grouped byte count.
std::string bytesText(std::uint64_t bytes) {
    if (bytes % (1U << 20U) == 0) return std::to_string(bytes >> 20U) + " MiB";
    if (bytes % (1U << 10U) == 0) return std::to_string(bytes >> 10U) + " KiB";
    return basics::countedGrouped(bytes, "byte");
}

// What went wrong with a case, in a line.
std::string describe(const Outcome& outcome, const Grading& grading, const Expected& expected) {
    std::string said = verdictWord(outcome);
    // Dereferences outcome.difference unchecked, so every case below calls it only behind a test
    // that the difference is set.
    const auto where = [&] {
        const Difference& d = *outcome.difference;
        return " at byte " + std::to_string(d.byte) + ", line " + std::to_string(d.line) +
               ", column " + std::to_string(d.column) + ", " + whenSaid(d);
    };
    // For timeout, crash and too much output the verdict comes first; a differing output is then
    // added as a secondary note, with its position.
    switch (outcome.verdict) {
        case Verdict::pass: return said;
        case Verdict::wrong:
        case Verdict::presentation: return said + (outcome.difference ? where() : "");
        case Verdict::timeout:
            return said + ": more than " + secondsText(grading.seconds) +
                   (outcome.difference ? "; its output differs" + where() : "");
        case Verdict::crash:
            return said + ": " + signalName(outcome.code) +
                   (outcome.difference ? "; its output differs" + where() : "");
        case Verdict::exit: return said + ", where 0 was expected; the output is right";
        case Verdict::tooMuchOutput:
            // The limit shown comes from outputLimit() with this case's expected output, so it can
            // differ from case to case, not just grading.maxOutput.
            return said + ": more than " + bytesText(outputLimit(grading.maxOutput, expected)) +
                   (outcome.difference ? "; its output differs" + where() : "");
        case Verdict::noSuchProgram: return said + ": " + outcome.why;
    }
    // Reached only when the verdict holds a value outside the enumerators handled above.
    return said;
}

// Escapes the characters that matter in element text and double-quoted attributes, which is where
// this file puts escaped text; single quotes pass through unchanged.
std::string html(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

// A text as the page shows it: each line's invisible characters shown, and from byte `mark` on
// to its line's end marked (none when `mark` is past the text: then "(end of output)" is marked
// after it). At most `most` bytes are shown.
std::string markedText(std::string_view text, std::size_t mark, std::size_t most) {
    std::string shownText;
    // Keeps at least 200 bytes past the mark so the highlighted spot shows with context even
    // beyond `most`: with most 65536 and mark 100000, 100200 bytes are kept. With mark SIZE_MAX,
    // mark + 200 wraps to 199, so the max yields `most`.
    const std::string_view kept = text.substr(0, std::max(most, mark + 200));
    for (std::size_t start = 0; start < kept.size();) {
        // find() returns npos when no newline is left; the min clamps that to kept.size(), so the
        // last line runs to the end.
        const std::size_t end = std::min(kept.find('\n', start), kept.size());
        const std::string_view line = kept.substr(start, end - start);
        // The range is inclusive of `end`, so a mark on the newline itself lands on this line. A
        // mark at or past the text's end is left for the "(end of output)" marker after the loop.
        if (mark >= start && mark <= end && mark < text.size()) {
            shownText += html(shownPart(line, 0, mark - start));
            shownText += "<mark>" + html(shownPart(line, mark - start, line.size()));
            // mark == end here means the difference is the newline character, which shownPart
            // cannot show, so a literal \n is marked in its place.
            shownText += mark == end ? "\\n</mark>" : "</mark>";
        } else {
            shownText += html(shown(line));
        }
        // The newline is added back only between lines, so a text without a trailing newline is
        // not given one.
        if (end < kept.size()) shownText += '\n';
        start = end + 1;
    }
    if (kept.size() < text.size())
        shownText += "\n… " + basics::countedGrouped(text.size() - kept.size(), "byte") + " more";
    // A mark at or past the end means the other text ran longer than this one.
    if (mark >= text.size()) shownText += "<mark>(end of output)</mark>";
    return shownText;
}

// 64 KiB per output block, bounding the page size for large outputs.
constexpr std::size_t mostShown = 65536;

// Inlined into the page's style element, so the page loads no outside stylesheet.
const char* const pageStyle = R"(
body { font-family: system-ui, sans-serif; margin: 0; padding: 1rem; color: #1d1d1b; background: #fafaf7;
  line-height: 1.4; }
main { max-width: 72rem; margin: 0 auto; }
h1 { font-size: 1.4rem; } h2 { font-size: 1.2rem; margin-top: 2rem; } h3 { font-size: 1rem; margin: 0.5rem 0; }
table { border-collapse: collapse; }
caption { text-align: left; }
th, td { border: 1px solid #8a8a85; padding: 0.2rem 0.5rem; text-align: right; }
th:first-child, td:first-child { text-align: left; }
.scroll { overflow-x: auto; max-width: 100%; }
details { border: 1px solid #8a8a85; border-radius: 4px; margin: 0.5rem 0; padding: 0.25rem 0.5rem;
  background: #fff; }
summary { cursor: pointer; }
.failed summary { color: #a0141e; }
.pair { display: grid; grid-template-columns: repeat(auto-fit, minmax(16rem, 1fr)); gap: 0.5rem; }
pre { margin: 0; padding: 0.5rem; background: #f1f1ec; overflow-x: auto; font-size: 0.85rem;
  white-space: pre; }
mark { background: #ffd54f; color: #1d1d1b; outline: 1px solid #a06000; }
code { overflow-wrap: anywhere; }
)";

}  // namespace

// Each verdict increments exactly one counter, so the counters always sum to outcomes.size(). A
// presentation verdict counts as passed when lenient, and exit, too much output and no such
// program all share `other`.
Tally tallyOf(const Graded& graded, bool lenient) {
    Tally tally;
    for (const Outcome& outcome : graded.outcomes) {
        switch (outcome.verdict) {
            case Verdict::pass: ++tally.passed; break;
            case Verdict::presentation: ++(lenient ? tally.passed : tally.presentation); break;
            case Verdict::wrong: ++tally.wrong; break;
            case Verdict::timeout: ++tally.timeout; break;
            case Verdict::crash: ++tally.crash; break;
            case Verdict::exit:
            case Verdict::tooMuchOutput:
            case Verdict::noSuchProgram: ++tally.other; break;
        }
    }
    return tally;
}

std::string reproduction(const Grading& grading, const Case& theCase,
                         const Submission& submission) {
    // For exercise x, case random-3 and seed 42, this gives "osgrade x --case=<quoted name>
    // --seed=42 --input | <program> | cmp - <(... --expected)", using the same osgrade prefix
    // twice.
    std::string osgrade =
        "osgrade " + std::string(nameOf(grading.exercise)) + " --case=" + shellQuoted(theCase.name);
    // rfind at position 0 is a prefix test; only cases whose names start with "random-" get the
    // seed.
    if (theCase.name.rfind("random-", 0) == 0) osgrade += " --seed=" + std::to_string(grading.seed);
    if (grading.mended) osgrade += " --mended";
    std::string program;
    for (const std::string& word : submission.typed)
        program += (program.empty() ? "" : " ") + shellQuoted(word);
    // The <(...) is bash process substitution, so the line needs bash. cmp - reads the program's
    // output from the pipe and compares it with the expected output.
    return osgrade + " --input | " + program + " | cmp - <(" + osgrade + " --expected)";
}

void writeSummary(console::Console& console, const Grading& grading) {
    std::vector<std::vector<std::string>> cells = {
        {"submission", "passed", "presentation", "wrong", "timeout", "crash", "other", "of"}};
    for (const Graded& graded : grading.graded) {
        const Tally tally = tallyOf(graded, grading.lenient);
        cells.push_back({graded.submission.name, std::to_string(tally.passed),
                         std::to_string(tally.presentation), std::to_string(tally.wrong),
                         std::to_string(tally.timeout), std::to_string(tally.crash),
                         std::to_string(tally.other), std::to_string(graded.outcomes.size())});
    }
    cli::writeTable(console, cells, cli::Align::left);
    for (const Graded& graded : grading.graded) {
        const Tally tally = tallyOf(graded, grading.lenient);
        // Because passed already includes lenient presentation verdicts, failures counts only what
        // failed() also treats as failing.
        const std::size_t failures = graded.outcomes.size() - tally.passed;
        // A details value of 0 turns off the per-case lines entirely, leaving just the table.
        if (failures == 0 || grading.details == 0) continue;
        console.write("\n");
        // An empty command marks a submission that could not be run; only notRunnable's reason is
        // shown, with no case lines.
        if (graded.submission.command.empty()) {
            console.write(graded.submission.name +
                          ": no such program: " + graded.submission.notRunnable + "\n");
            continue;
        }
        console.write(graded.submission.name + ": " + std::to_string(failures) + " of " +
                      basics::counted(graded.outcomes.size(), "case") + " failed\n");
        std::size_t told = 0;
        // `told` caps the detail at grading.details failing cases per submission, while c keeps
        // indexing cases and expected in step with outcomes.
        for (std::size_t c = 0; c < graded.outcomes.size() && told < grading.details; ++c) {
            const Outcome& outcome = graded.outcomes[c];
            if (!failed(outcome, grading.lenient)) continue;
            ++told;
            const Case& theCase = grading.cases[c];
            console.write("  " + theCase.name + ": " +
                          describe(outcome, grading, grading.expected[c]) + "\n");
            if (outcome.difference) {
                console.write("    expected: " + outcome.difference->expectedLine + "\n");
                console.write("    actual:   " + outcome.difference->actualLine + "\n");
            }
            console.write("    again:    " + reproduction(grading, theCase, graded.submission) +
                          "\n");
        }
    }
}

void writeCsv(console::Console& console, const Grading& grading) {
    cli::Record header;
    for (const char* field : {"submission", "case", "verdict", "offset", "line", "column",
                              "expected", "actual", "seconds"})
        header.field(field);
    header.writeTo(console);
    for (const Graded& graded : grading.graded) {
        for (std::size_t c = 0; c < graded.outcomes.size(); ++c) {
            const Outcome& outcome = graded.outcomes[c];
            cli::Record record;
            record.field(graded.submission.name);
            record.field(grading.cases[c].name);
            record.field(verdictWord(outcome));
            const Difference* d = outcome.difference ? &*outcome.difference : nullptr;
            // The byte position is written 0-based as an offset: byte 1 becomes offset 0.
            record.field(d != nullptr ? std::to_string(d->byte - 1) : "");
            record.field(d != nullptr ? std::to_string(d->line) : "");
            record.field(d != nullptr ? std::to_string(d->column) : "");
            record.field(d != nullptr ? d->expectedLine : "");
            record.field(d != nullptr ? d->actualLine : "");
            // %.3f gives millisecond resolution.
            std::array<char, 32> seconds{};
            (void)std::snprintf(seconds.data(), seconds.size(), "%.3f", outcome.seconds);
            // An unrunnable submission gets an empty seconds field rather than the recorded 0.000.
            record.field(graded.submission.command.empty() ? "" : seconds.data());
            record.writeTo(console);
        }
    }
}

void writeGradescope(console::Console& console, const Grading& grading) {
    // Requires at least one submission; only the first is reported.
    const Graded& graded = grading.graded.front();
    const Tally tally = tallyOf(graded, grading.lenient);
    basics::Json json;
    // The score is the pass count and each test is worth 1, so the maximum equals the number of
    // cases.
    json.raw("{").field("score").number(tally.passed);
    json.field("tests").arrayOf(graded.outcomes.size(), [&](basics::Json& out, std::size_t c) {
        const Outcome& outcome = graded.outcomes[c];
        const bool passed = !failed(outcome, grading.lenient);
        const Case& theCase = grading.cases[c];
        std::string said = theCase.checks + "\n" + describe(outcome, grading, grading.expected[c]);
        if (outcome.difference)
            said += "\nexpected: " + outcome.difference->expectedLine +
                    "\nactual:   " + outcome.difference->actualLine;
        // The reproduction line is added only for failing cases of a runnable submission, since it
        // pipes input into that program.
        if (!passed && !graded.submission.command.empty())
            said += "\nagain:    " + reproduction(grading, theCase, graded.submission);
        out.raw("{").field("name").string(theCase.name);
        out.field("score").number(passed ? 1 : 0).field("max_score").number(1);
        out.field("status").string(passed ? "passed" : "failed");
        out.field("output").string(said).raw("}");
    });
    json.raw("}\n");
    console.write(json.take());
}

void writeHtml(console::Console& console, const Grading& grading) {
    const std::string exercise(nameOf(grading.exercise));
    console.write(
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>osgrade: " +
        html(exercise) + "</title>\n<style>" + pageStyle + "</style>\n</head>\n<body>\n<main>\n");
    console.write("<h1>" + html(exercise) + ": " +
                  basics::counted(grading.graded.size(), "submission") + ", " +
                  basics::counted(grading.cases.size(), "case") + " each</h1>\n");
    console.write(
        "<div class=\"scroll\" tabindex=\"0\" role=\"region\" aria-label=\"Cases by "
        "verdict\"><table>\n<caption>Cases by verdict</caption>\n<tr><th "
        "scope=\"col\">Submission</th><th scope=\"col\">Passed</th><th "
        "scope=\"col\">Presentation</th><th scope=\"col\">Wrong</th><th "
        "scope=\"col\">Timeout</th><th scope=\"col\">Crash</th><th "
        "scope=\"col\">Other</th><th scope=\"col\">Of</th></tr>\n");
    for (std::size_t s = 0; s < grading.graded.size(); ++s) {
        const Graded& graded = grading.graded[s];
        const Tally tally = tallyOf(graded, grading.lenient);
        // Anchors number submissions from 1, matching the section ids written below, so each table
        // row links to its section.
        console.write(R"(<tr><th scope="row"><a href="#submission-)" + std::to_string(s + 1) +
                      R"(">)" + html(graded.submission.name) + "</a></th>");
        for (const std::size_t count :
             {tally.passed, tally.presentation, tally.wrong, tally.timeout, tally.crash,
              tally.other, graded.outcomes.size()})
            console.write("<td>" + std::to_string(count) + "</td>");
        console.write("</tr>\n");
    }
    console.write("</table></div>\n");
    for (std::size_t s = 0; s < grading.graded.size(); ++s) {
        const Graded& graded = grading.graded[s];
        console.write("<section aria-labelledby=\"submission-" + std::to_string(s + 1) +
                      "\">\n<h2 id=\"submission-" + std::to_string(s + 1) + "\">" +
                      html(graded.submission.name) + "</h2>\n");
        if (graded.submission.command.empty()) {
            console.write("<p>No such program: " + html(graded.submission.notRunnable) +
                          ".</p>\n</section>\n");
            continue;
        }
        // Passing cases get no details block; their escaped names are collected and listed after
        // the failures.
        std::string passedNames;
        for (std::size_t c = 0; c < graded.outcomes.size(); ++c) {
            const Outcome& outcome = graded.outcomes[c];
            const Case& theCase = grading.cases[c];
            if (!failed(outcome, grading.lenient)) {
                passedNames += (passedNames.empty() ? "" : ", ") + html(theCase.name);
                continue;
            }
            const Expected& expected = grading.expected[c];
            console.write("<details class=\"failed\">\n<summary>" + html(theCase.name) + ": " +
                          html(verdictWord(outcome)) + " <span>(" + html(theCase.checks) +
                          ")</span></summary>\n<p>" + html(describe(outcome, grading, expected)) +
                          ".</p>\n");
            // Converts the 1-based difference byte to the 0-based position markedText expects.
            // SIZE_MAX places the mark past any text, so no line is highlighted.
            const std::size_t mark = outcome.difference
                                         ? static_cast<std::size_t>(outcome.difference->byte - 1)
                                         : SIZE_MAX;
            // The input goes through html() alone, so it is neither cut to mostShown nor shown
            // with invisible characters made visible.
            console.write("<div class=\"pair\">\n<div><h3>Input</h3><pre tabindex=\"0\">" +
                          html(theCase.input) +
                          "</pre></div>\n<div><h3>Expected output</h3><pre tabindex=\"0\">" +
                          markedText(expected.output, mark, mostShown) +
                          "</pre></div>\n<div><h3>Its output</h3><pre tabindex=\"0\">" +
                          markedText(outcome.output, mark, mostShown) +
                          (outcome.outputSize > outcome.output.size()
                               ? "\n… " +
                                     basics::countedGrouped(
                                         outcome.outputSize - outcome.output.size(), "byte") +
                                     " not kept"
                               : "") +
                          "</pre></div>\n</div>\n");
            console.write("<p>Reproduce: <code>" +
                          html(reproduction(grading, theCase, graded.submission)) +
                          "</code></p>\n</details>\n");
        }
        // Recomputed here because the table loop's tally is out of scope.
        const Tally tally = tallyOf(graded, grading.lenient);
        console.write("<p>" + std::to_string(tally.passed) + " of " +
                      basics::counted(graded.outcomes.size(), "case") + " passed" +
                      (passedNames.empty() ? "" : ": " + passedNames) + ".</p>\n</section>\n");
    }
    console.write("</main>\n</body>\n</html>\n");
}

}  // namespace osgrade
