/*
 * Turns a finished run into a verdict and runs every case of every submission on worker threads.
 * judge compares the output, then lets the way the run ended choose the verdict, and judged keeps
 * the start of a failed case's output. gradeAll lists the runnable (submission, case) pairs, and
 * workers claim them through a shared atomic counter, each with its own Runner. Each writes its
 * outcome into a slot made beforehand, while the calling thread reports progress.
 */
#include "grade.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace osgrade {

std::string verdictWord(const Outcome& outcome) {
    switch (outcome.verdict) {
        case Verdict::pass: return "pass";
        case Verdict::presentation: return "presentation";
        case Verdict::wrong: return "wrong";
        case Verdict::timeout: return "timeout";
        case Verdict::crash: return "crash";
        case Verdict::exit: return "exit " + std::to_string(outcome.code);
        case Verdict::tooMuchOutput: return "too much output";
        case Verdict::noSuchProgram: return "no such program";
    }
    return {};
}

// Presentation counts as a failure unless lenient; any verdict but pass and presentation always
// does.
bool failed(const Outcome& outcome, bool lenient) {
    return outcome.verdict != Verdict::pass &&
           !(lenient && outcome.verdict == Verdict::presentation);
}

std::uint64_t outputLimit(std::uint64_t most, const Expected& expected) {
    constexpr std::uint64_t floor = 1U << 20U;
    // Expected output of 1 KiB gives 64 KiB, raised to the 1 MiB floor; 100 KiB gives 6400 KiB;
    // either is then capped at `most`.
    return std::min(most, std::max<std::uint64_t>(64 * expected.output.size(), floor));
}

// What ended the run first decides; an output that differs is told whatever ended it.
Outcome judge(const Run& run, const Expected& expected, std::string_view input) {
    Outcome outcome;
    outcome.seconds = run.seconds;
    // A run that never started keeps the default noSuchProgram verdict with its reason, and
    // nothing is compared.
    if (run.ending == Ending::notStarted) {
        outcome.why = run.why;
        return outcome;
    }
    const Match match = matchOf(expected.output, run.output);
    // Found for presentation too, since that also means the bytes differ.
    if (match != Match::same) outcome.difference = firstDifference(expected, input, run.output);
    // How the run ended outranks the comparison: a timed-out run with right output is still
    // timeout, and a crash carries the signal.
    switch (run.ending) {
        case Ending::timedOut: outcome.verdict = Verdict::timeout; return outcome;
        case Ending::tooMuchOutput: outcome.verdict = Verdict::tooMuchOutput; return outcome;
        case Ending::signalled:
            outcome.verdict = Verdict::crash;
            outcome.code = run.code;
            return outcome;
        case Ending::exited:
        case Ending::notStarted: break;
    }
    outcome.code = run.code;
    // Right output with a nonzero status is exit, not pass.
    if (match == Match::different)
        outcome.verdict = Verdict::wrong;
    else if (match == Match::presentation)
        outcome.verdict = Verdict::presentation;
    else
        outcome.verdict = run.code == 0 ? Verdict::pass : Verdict::exit;
    return outcome;
}

namespace {

// The verdict, and for a case that did not pass the first bytes of its output.
Outcome judged(const Run& run, const Expected& expected, std::string_view input) {
    Outcome outcome = judge(run, expected, input);
    if (outcome.verdict != Verdict::pass) {
        // At most keptOutput bytes are kept, with the full size beside them.
        outcome.output = run.output.substr(0, keptOutput);
        outcome.outputSize = run.output.size();
    }
    return outcome;
}

}  // namespace

std::vector<Graded> gradeAll(const std::vector<Submission>& submissions,
                             const std::vector<Case>& cases, const std::vector<Expected>& expected,
                             const Limits& limits, const Sandbox& sandbox, unsigned jobs,
                             const std::function<void(std::size_t, std::size_t)>& done) {
    std::vector<Graded> graded;
    struct Task {
        std::size_t submission;
        std::size_t theCase;
    };
    std::vector<Task> tasks;
    for (std::size_t s = 0; s < submissions.size(); ++s) {
        Graded one{submissions[s], std::vector<Outcome>(cases.size())};
        // A submission whose command is empty is never run, so its outcomes keep noSuchProgram and
        // its notRunnable reason.
        for (Outcome& outcome : one.outcomes) outcome.why = submissions[s].notRunnable;
        graded.push_back(std::move(one));
        if (submissions[s].command.empty()) continue;
        for (std::size_t c = 0; c < cases.size(); ++c) tasks.push_back({s, c});
    }
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> finished{0};
    std::mutex waiting;
    std::condition_variable progress;
    // `here`: in the calling thread, which then hears the progress itself.
    const auto work = [&](bool here) {
        Runner runner(sandbox);
        // Each increment hands a task index to one worker only, so each outcome slot is written by
        // one thread while graded keeps its size.
        for (std::size_t t = next++; t < tasks.size(); t = next++) {
            const Task task = tasks[t];
            Limits caseLimits = limits;
            caseLimits.outputBytes = outputLimit(limits.outputBytes, expected[task.theCase]);
            const Run run = runner.run(submissions[task.submission].command,
                                       cases[task.theCase].input, caseLimits);
            graded[task.submission].outcomes[task.theCase] =
                judged(run, expected[task.theCase], cases[task.theCase].input);
            ++finished;
            if (here)
                done(finished, tasks.size());
            else
                progress.notify_one();
        }
    };
    std::vector<std::thread> workers;
    // With no tasks, or jobs of 0 or 1, the calling thread does the work itself.
    const unsigned count =
        std::max(1U, std::min<unsigned>(jobs, static_cast<unsigned>(tasks.size())));
    if (count == 1) {
        work(true);
    } else {
        for (unsigned i = 0; i < count; ++i) workers.emplace_back(work, false);
        std::unique_lock<std::mutex> lock(waiting);
        while (finished < tasks.size()) {
            // The wait ends at least every 100 ms, so progress is reported even when a
            // notification comes while nothing waits.
            progress.wait_for(lock, std::chrono::milliseconds(100));
            done(finished, tasks.size());
        }
    }
    for (std::thread& worker : workers) worker.join();
    // A last call with the total tells the caller grading is complete, even with no tasks.
    done(tasks.size(), tasks.size());
    return graded;
}

}  // namespace osgrade
