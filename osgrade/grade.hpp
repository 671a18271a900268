// Grading: every case of every submission run, each in parallel with the others up to the jobs
// asked for, and judged against the expected output: one verdict a case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cases.hpp"
#include "compare.hpp"
#include "exercise.hpp"
#include "run.hpp"
#include "runner.hpp"
#include "submissions.hpp"

namespace osgrade {

enum class Verdict {
    pass,
    presentation,
    wrong,
    timeout,
    crash,
    exit,
    tooMuchOutput,
    noSuchProgram
};

struct Outcome {
    Verdict verdict = Verdict::noSuchProgram;
    int code = 0;                          // for exit, the status; for crash, the signal
    std::optional<Difference> difference;  // where the output first differs, if it does
    double seconds = 0;
    std::string why;  // for noSuchProgram, what was found instead
    // A failed case's output, its first keptOutput bytes, for the reports; and its size.
    std::string output;
    std::uint64_t outputSize = 0;
};

inline constexpr std::size_t keptOutput = 65536;

// "pass", "presentation", "wrong", "timeout", "crash", "exit 3", "too much output", "no such
// program".
std::string verdictWord(const Outcome& outcome);
// Whether the outcome counts as a failure (presentation does unless lenient).
bool failed(const Outcome& outcome, bool lenient);

// The verdict of `run` of a case whose input was `input`, expected `expected`.
Outcome judge(const Run& run, const Expected& expected, std::string_view input);

// The most output a case may write: `most`, or 64 times the expected and at least 1 MiB if that
// is less.
std::uint64_t outputLimit(std::uint64_t most, const Expected& expected);

struct Graded {
    Submission submission;
    std::vector<Outcome> outcomes;  // one a case, in the cases' order
};

// Runs every case of every submission, `jobs` at a time; done(count, total) hears how far it has
// gone, from the calling thread.
std::vector<Graded> gradeAll(const std::vector<Submission>& submissions,
                             const std::vector<Case>& cases, const std::vector<Expected>& expected,
                             const Limits& limits, const Sandbox& sandbox, unsigned jobs,
                             const std::function<void(std::size_t, std::size_t)>& done);

}  // namespace osgrade
