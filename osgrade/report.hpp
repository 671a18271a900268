// What a grading is told as: for a person at a terminal, a table of the submissions and the
// first failing cases of each in detail; for a spreadsheet, a CSV row a case; for Gradescope, the
// results.json of one submission; for a teacher or a student, one self-contained HTML page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cases.hpp"
#include "console.hpp"
#include "grade.hpp"

namespace osgrade {

struct Grading {
    Exercise exercise;
    std::uint64_t seed;
    bool mended;
    bool lenient;
    std::size_t details;  // failing cases told in detail, per submission
    double seconds;       // the time limit
    std::uint64_t maxOutput;
    std::vector<Case> cases;
    std::vector<Expected> expected;  // one a case
    std::vector<Graded> graded;
};

// The cases passed and failed by how they failed: passed, presentation (a failure unless
// lenient), wrong, timeout, crash, and the others (exit, too much output, no such program).
struct Tally {
    std::size_t passed = 0;
    std::size_t presentation = 0;
    std::size_t wrong = 0;
    std::size_t timeout = 0;
    std::size_t crash = 0;
    std::size_t other = 0;
};
Tally tallyOf(const Graded& graded, bool lenient);

// The one line that gives the same difference: osgrade writes the case's input and its expected
// output, and cmp holds the submission's output against it.
std::string reproduction(const Grading& grading, const Case& theCase, const Submission& submission);

// The table, a row a submission, then each failing submission's first failing cases.
void writeSummary(console::Console& console, const Grading& grading);
// submission,case,verdict,offset,line,column,expected,actual,seconds (RFC 4180): a row a case.
void writeCsv(console::Console& console, const Grading& grading);
// Gradescope's results.json for the first submission.
void writeGradescope(console::Console& console, const Grading& grading);
// One page, no outside resource: every submission and case, each failing case's input beside its
// expected and actual output, the difference marked where it is.
void writeHtml(console::Console& console, const Grading& grading);

}  // namespace osgrade
