/*
 * Turns the arguments into one of five actions: help, version, listing the cases, writing one
 * case's input or expected output, or grading. Grading first chooses a sandbox and collects the
 * submissions. It then builds the cases and computes every expected output one after the other.
 * Next, all submissions run through gradeAll while a progress bar updates. Last, it prints a
 * summary and writes any CSV, Gradescope or HTML report. The exit status joins whether every
 * outcome passed with whether every report was written.
 */
#include "osgrade.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <thread>

#include "cases.hpp"
#include "grade.hpp"
#include "memory_streams.hpp"
#include "options.hpp"
#include "progress.hpp"
#include "report.hpp"
#include "submissions.hpp"
#include "table.hpp"

namespace osgrade {
namespace {

// Printed as it stands for -h; the exit statuses it lists are the ones grade and runOsgrade
// return.
const char* const help =
    "Usage: osgrade PROGRAM [OPTION]... SUBMISSION...\n"
    "Grade submissions of blockalloc, pagefifo or arraydel (PROGRAM) against this\n"
    "project's own programs: every named case and random sessions, each judged pass,\n"
    "presentation, wrong, timeout, crash, exit N, too much output or no such program.\n"
    "\n"
    "A SUBMISSION is an executable, or a folder holding one named PROGRAM (or\n"
    "PROGRAM.exe) or only one executable.\n"
    "\n"
    "      --each=DIR        every folder in DIR is a submission, named by its folder\n"
    "      --run=TEMPLATE    run each through a shell command, {} its path\n"
    "                        (--run='python3 {}')\n"
    "      --random=N        N random sessions besides the named cases (default 200)\n"
    "      --seed=S          the seed they are drawn from (default 0)\n"
    "      --mended          the cases where this project decided what the\n"
    "                        exercise leaves open, too\n"
    "      --list            name every case and what it checks\n"
    "      --case=NAME       only that case; with --input or --expected, write its\n"
    "                        input or its expected output instead\n"
    "      --time=SECONDS    wall and CPU time of a run (default 2)\n"
    "      --memory=MIB      address space of a run (default 512; 0: no limit)\n"
    "      --max-output=BYTES  output of a run, K, M or G allowed (default 16M; also\n"
    "                        at most 64 times the expected and at least 1M)\n"
    "      --sandbox=HOW     auto (bwrap where it works, the default), bwrap or none\n"
    "  -j, --jobs=N          runs at a time (default: the processors)\n"
    "      --details=N       failing cases told in detail per submission (default 3)\n"
    "      --lenient         presentation counts as a pass\n"
    "      --csv=FILE        a CSV row per submission and case\n"
    "      --gradescope=FILE Gradescope's results.json (one submission)\n"
    "      --html=FILE       one self-contained page of every submission and case\n"
    "  -h, --help            show this help and exit\n"
    "  -V, --version         show the version and exit\n"
    "\n"
    "Exit status: 0 if every case of every submission passed, 1 if one did not (or a\n"
    "report could not be written), 2 for a wrong command line.\n";

// A file a report is written to, which keeps the error of a failed write.
class FileOutput final : public console::ByteOutput {
public:
    // Owns no descriptor: writeReport opens the file and closes it after this object is done.
    explicit FileOutput(int fd) : fd_(fd) {}
    // A short write is returned as the count actually written, with error 0, so sending the rest
    // is left to the caller.
    console::Transfer write(const char* from, std::size_t size) override {
        const ssize_t written = ::write(fd_, from, size);
        if (written < 0) {
            // Kept so writeReport can read the failure after the Console that drove these writes
            // is gone.
            error = errno;
            return {0, errno};
        }
        return {static_cast<std::size_t>(written), 0};
    }
    // The descriptor is opened without O_NONBLOCK, so write blocks and there is never anything to
    // wait for.
    int waitUntilWritable() override { return 0; }
    int error = 0;

private:
    int fd_;
};

// Writes a report to `path` with write(console); says on `errors` when it cannot.
template <typename Write>
bool writeReport(const std::string& path, Write write, console::ByteOutput& errors) {
    // O_TRUNC replaces an earlier report of the same name; O_CLOEXEC keeps the descriptor out of
    // the programs started while grading.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        FileOutput out(fd);
        // The Console needs an input to be built, and a report only writes, so an empty one
        // serves.
        console::StringInput none("");
        {
            console::Console console(none, out, console::Destination::pipe);
            write(console);
            // Pushes out buffered bytes so that any write failure has reached out.error by the
            // time it is read.
            console.flush();
        }
        error = out.error;
        // A failing close is reported only when no write failed first, so the earliest error is
        // the one said.
        if (::close(fd) != 0 && error == 0) error = errno;
    }
    if (error == 0) return true;
    const std::string line = "osgrade: cannot write " + path + ": " + std::strerror(error) + "\n";
    console::writeAll(errors, line.data(), line.size());
    return false;
}

// Pads each name to the widest plus two blanks: with "random-1 ..." (12 characters) the widest, a
// 5-character name gets 9 blanks.
void writeList(console::Console& console, const Options& options) {
    std::vector<std::vector<std::string>> rows;
    for (const Case& named : namedCases(options.exercise))
        rows.push_back({named.name, named.checks + (named.mended ? " (with --mended)" : "")});
    // Added before the widths are measured, so this label also counts toward the column width.
    rows.push_back({"random-1 ...", "sessions drawn from --seed, --random of them"});
    std::size_t width = 0;
    for (const auto& row : rows) width = std::max(width, row[0].size());
    for (const auto& row : rows)
        console.write(row[0] + std::string(width + 2 - row[0].size(), ' ') + row[1] + "\n");
}

// The submissions named, or nothing and `error` says why.
std::vector<Submission> submissionsOf(const Options& options, std::string& error) {
    // The paths named on the command line come first, then those found in --each; only
    // submissionsIn sets `error`, and the caller checks it.
    const std::string exercise(nameOf(options.exercise));
    std::vector<Submission> submissions;
    for (const std::string& path : options.submissions)
        submissions.push_back(submissionAt(path, exercise, options.runTemplate));
    if (!options.classFolder.empty()) {
        std::vector<Submission> inClass =
            submissionsIn(options.classFolder, exercise, options.runTemplate, error);
        submissions.insert(submissions.end(), inClass.begin(), inClass.end());
    }
    return submissions;
}

// "[#######.............]": how far, for the progress line.
std::string bar(std::size_t done, std::size_t total) {
    constexpr std::size_t width = 20;
    // With 3 of 8 done, 3*20/8 = 7 cells are filled and 13 are dots; a total of 0 shows a full bar
    // and avoids dividing by zero.
    const std::size_t filled = total == 0 ? width : done * width / total;
    return "cases run [" + std::string(filled, '#') + std::string(width - filled, '.') + "]";
}

int grade(const Options& options, const std::string& self, console::Streams& streams,
          console::Console& console) {
    std::string note;
    const std::optional<Sandbox> sandbox = sandboxFor(options.sandbox, self, note);
    // An empty optional is a usage error, and the note says why.
    if (!sandbox) return cli::usageError("osgrade", "--sandbox=bwrap: " + note, streams.errors);
    // Under auto, a note that comes with a usable sandbox is a fallback, so it is said on the
    // error stream and grading goes on.
    if (!note.empty() && options.sandbox == "auto") {
        const std::string line = "osgrade: running without a sandbox: " + note + "\n";
        console::writeAll(streams.errors, line.data(), line.size());
    }
    std::string error;
    const std::vector<Submission> submissions = submissionsOf(options, error);
    if (!error.empty()) return cli::usageError("osgrade", error, streams.errors);

    // The three trailing members start empty; cases, expected and graded are filled in below, in
    // that order.
    Grading grading{options.exercise,
                    options.seed,
                    options.mended,
                    options.lenient,
                    options.details,
                    options.limits.seconds,
                    options.limits.outputBytes,
                    {},
                    {},
                    {}};
    // parseCommandLine already turns an unknown --case into a usage error, so caseNamed's result
    // is dereferenced here without a check.
    if (options.caseName.empty())
        grading.cases =
            casesToGrade(options.exercise, options.seed, options.randomCount, options.mended);
    else
        grading.cases = {
            *caseNamed(options.exercise, options.caseName, options.seed, options.mended)};
    // The programs share state: their answers are made one after the other, before any run.
    for (const Case& theCase : grading.cases)
        grading.expected.push_back(expectedOf(options.exercise, theCase.input));
    basics::Progress progress(streams, "osgrade");
    // Each callback redraws the bar with how many runs are done out of the total.
    grading.graded = gradeAll(
        submissions, grading.cases, grading.expected, options.limits, *sandbox, options.jobs,
        [&](std::size_t done, std::size_t total) { progress.show(bar(done, total), done, total); });
    progress.clear();
    // The summary goes to standard output before any report file is opened.
    writeSummary(console, grading);
    bool written = true;
    // writeReport is called before `written` is tested, so one failed report does not stop the
    // next ones from being written.
    if (!options.csv.empty())
        written = writeReport(
                      options.csv, [&](console::Console& file) { writeCsv(file, grading); },
                      streams.errors) &&
                  written;
    if (!options.gradescope.empty())
        written =
            writeReport(
                options.gradescope, [&](console::Console& file) { writeGradescope(file, grading); },
                streams.errors) &&
            written;
    if (!options.html.empty())
        written = writeReport(
                      options.html, [&](console::Console& file) { writeHtml(file, grading); },
                      streams.errors) &&
                  written;
    // With --lenient, failed does not count a presentation difference, so such an outcome still
    // lets the status be 0.
    bool allPassed = true;
    for (const Graded& graded : grading.graded)
        for (const Outcome& outcome : graded.outcomes)
            allPassed = allPassed && !failed(outcome, options.lenient);
    return written && allPassed ? 0 : 1;
}

}  // namespace

int runOsgrade(const std::vector<std::string>& arguments, const std::string& self,
               console::Streams& streams) {
    try {
        // hardware_concurrency may give 0 when it cannot tell; the max makes -j default to at
        // least 1.
        const unsigned processors = std::max(1U, std::thread::hardware_concurrency());
        const CommandLine line = parseCommandLine(arguments, processors);
        // Returns before any Console exists, so a bad command line writes nothing to standard
        // output.
        if (line.request == cli::Request::usageError)
            return cli::usageError("osgrade", line.error, streams.errors);
        console::Console console(streams.in, streams.out, streams.destination);
        int status = 0;
        const Options& options = line.options;
        if (line.request == cli::Request::help) {
            console.write(help);
        } else if (line.request == cli::Request::version) {
            console.write(cli::versionLine("osgrade"));
        } else if (options.list) {
            writeList(console, options);
        } else if (options.write != Write::nothing) {
            const Case theCase =
                *caseNamed(options.exercise, options.caseName, options.seed, options.mended);
            // --expected writes only the reference's output; where the reference read its input is
            // dropped.
            console.write(options.write == Write::input
                              ? theCase.input
                              : expectedOf(options.exercise, theCase.input).output);
        } else {
            status = grade(options, self, streams, console);
        }
        // Flushes the console last; a failure to finish its output overrides the grading status.
        const int finished = console::finish(console, "osgrade", streams.errors);
        return finished != 0 ? finished : status;
    } catch (const std::bad_alloc&) {
        const std::string_view what = "osgrade: not enough memory\n";
        console::writeAll(streams.errors, what.data(), what.size());
        return 1;
    }
}

}  // namespace osgrade
