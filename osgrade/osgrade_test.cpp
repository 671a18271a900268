#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cases.hpp"
#include "compare.hpp"
#include "grade.hpp"
#include "messages.hpp"
#include "options.hpp"
#include "run.hpp"
#include "submissions.hpp"

namespace osgrade {
namespace {

TEST(Compare, SameBytesThePresentationOrNeither) {
    struct Case {
        std::string expected;
        std::string actual;
        Match match;
    };
    const Case cases[] = {
        {"a b\nc\n", "a b\nc\n", Match::same},
        {"a b\nc\n", "a b\r\nc\r\n", Match::presentation},  // CR LF
        {"a b\nc\n", "a b\nc", Match::presentation},        // no final line end
        {"a b\nc\n", "a b  \nc\n\n\n",
         Match::presentation},  // blanks at a line's end, lines at the end
        {"a b\nc\n", "a    b\nc\n", Match::presentation},  // a run of blanks
        {"a\tb\n", "a b\n", Match::presentation},          // a tab is a blank
        {"a b\nc\n", "ab\nc\n", Match::different},         // a blank is not nothing
        {"a b\nc\n", "a b\n\nc\n", Match::different},      // an empty line in the middle
        {"a b\nc\n", "a B\nc\n", Match::different},
        {"", "", Match::same},
        {"", "\n", Match::presentation},
        {"x", "", Match::different},
    };
    for (const Case& c : cases) EXPECT_EQ(matchOf(c.expected, c.actual), c.match) << c.actual;
}

TEST(Compare, InvisibleCharactersAreShown) {
    EXPECT_EQ(shown("a\tb\rc"), "a\\tb\\rc");
    EXPECT_EQ(shown(std::string("a\0b", 3)), "a\\0b");
    EXPECT_EQ(shown("\x01\x7f\x1b[H"), "\\x01\\x7f\\x1b[H");
    EXPECT_EQ(shown("back\\slash"), "back\\\\slash");
    EXPECT_EQ(shown("caf\xc3\xa9 \xff\xc3"), "caf\xc3\xa9 \\xff\\xc3");  // é kept, bad bytes not
    EXPECT_EQ(shown("two  "), "two··");
    EXPECT_EQ(shown(" a b "), " a b·");
    // A part of a line: its blanks are at the end only where the line's are.
    EXPECT_EQ(shownPart("a b  c ", 0, 2), "a ");
    EXPECT_EQ(shownPart("a b  c ", 5, 7), "c·");
}

Expected expectedWith(std::string output, std::vector<console::Position> reads) {
    return {std::move(output), std::move(reads)};
}

TEST(Compare, TheFirstDifferenceWhereAndAfterWhatInput) {
    // A dialogue: a prompt, its answer read, a line, a second prompt and answer, a last line.
    const std::string input = "4\n  x y\n";
    const Expected expected = expectedWith("Count: one\nName? two\nend\n", {{7, 1}, {17, 5}});
    struct Case {
        std::string actual;
        std::uint64_t byte, line, column;
        std::string expectedLine, actualLine, when;
    };
    const Case cases[] = {
        {"Count: one\nName? two\nEND\n", 22, 3, 1, "end", "END",
         "after the input `4 x`, answering \"Name?·\""},
        {"Count: one\nName? tw", 20, 2, 9, "Name? two", "Name? tw (end of output)",
         "after the input `4 x`, answering \"Name?·\""},
        {"Count: one\n", 12, 2, 1, "Name? two", "(end of output)",
         "after the input `4`, answering \"Count:·\""},
        {"Count:  one\n", 8, 1, 8, "Count: one", "Count:  one",
         "after the input `4`, answering \"Count:·\""},
        {"Cou", 4, 1, 4, "Count: one", "Cou (end of output)", "before any input was read"},
        {"Count: one\nName? two\nend\nmore\n", 26, 4, 1, "(end of output)", "more",
         "after the input `4 x`, answering \"Name?·\""},
    };
    for (const Case& c : cases) {
        const Difference d = firstDifference(expected, input, c.actual);
        EXPECT_EQ(d.byte, c.byte) << c.actual;
        EXPECT_EQ(d.line, c.line) << c.actual;
        EXPECT_EQ(d.column, c.column) << c.actual;
        EXPECT_EQ(d.expectedLine, c.expectedLine) << c.actual;
        EXPECT_EQ(d.actualLine, c.actualLine) << c.actual;
        EXPECT_EQ(whenSaid(d), c.when) << c.actual;
    }
}

// The reference records where it read, on this project's own program.
TEST(Exercise, TheReferenceSaysWhereEachValueWasRead) {
    const Expected arraydel = expectedOf(Exercise::arraydel, "  2\n");
    EXPECT_EQ(
        arraydel.output,
        "Original Array: 1 2 3 4 5 \nEnter the integer to delete: Updated Array: 1 2 4 5 -1 \n");
    ASSERT_EQ(arraydel.reads.size(), 1U);
    EXPECT_EQ(arraydel.reads[0].output, 56U);  // after the prompt
    EXPECT_EQ(arraydel.reads[0].input, 3U);    // after the blanks and the 2
    const Expected blockalloc = expectedOf(Exercise::blockalloc, "3\n4\n");
    ASSERT_EQ(blockalloc.reads.size(), 2U);
    EXPECT_EQ(blockalloc.reads[1].input, 3U);
}

Outcome judgedRun(Ending ending, int code, const std::string& output) {
    Run run;
    run.ending = ending;
    run.code = code;
    run.output = output;
    return judge(run, expectedWith("right\n", {}), "");
}

TEST(Grade, WhatEndedARunFirstDecidesItsVerdict) {
    struct Case {
        Ending ending;
        int code;
        std::string output;
        std::string verdict;
        bool differs;
    };
    const Case cases[] = {
        {Ending::exited, 0, "right\n", "pass", false},
        {Ending::exited, 0, "right", "presentation", true},
        {Ending::exited, 0, "wrong\n", "wrong", true},
        {Ending::exited, 3, "right\n", "exit 3", false},
        {Ending::exited, 3, "wrong\n", "wrong", true},
        {Ending::signalled, 11, "right\n", "crash", false},
        {Ending::signalled, 11, "", "crash", true},
        {Ending::timedOut, 9, "right\n", "timeout", false},
        {Ending::tooMuchOutput, 9, "right\nright\n", "too much output", true},
        {Ending::notStarted, 0, "", "no such program", false},
    };
    for (const Case& c : cases) {
        const Outcome outcome = judgedRun(c.ending, c.code, c.output);
        EXPECT_EQ(verdictWord(outcome), c.verdict) << c.output;
        EXPECT_EQ(outcome.difference.has_value(), c.differs) << c.verdict;
    }
    EXPECT_TRUE(failed(judgedRun(Ending::exited, 0, "right"), false));
    EXPECT_FALSE(failed(judgedRun(Ending::exited, 0, "right"), true));
    EXPECT_TRUE(failed(judgedRun(Ending::exited, 0, "wrong\n"), true));
    // 64 times the expected output, at least 1 MiB, at most what was asked.
    EXPECT_EQ(outputLimit(16U << 20U, expectedWith("right\n", {})), 1U << 20U);
    EXPECT_EQ(outputLimit(16U << 20U, expectedWith(std::string(100000, 'x'), {})), 6400000U);
    EXPECT_EQ(outputLimit(1000, expectedWith("right\n", {})), 1000U);
}

// Every message of each program is reached by a case that is not mended, and only the mended
// ones reach what this project decided.
TEST(Cases, TheNamedCasesReachEveryMessage) {
    struct Reach {
        Exercise exercise;
        std::string text;
        bool mended;
    };
    const Reach reaches[] = {
        {Exercise::blockalloc, "file size is too large or small\n", false},
        {Exercise::blockalloc, "there isn't enough space in memory\n", false},
        {Exercise::blockalloc, "wrong choice1.Add file", false},
        {Exercise::blockalloc, "  \tfile\tstart\tlentgh\n", false},
        {Exercise::blockalloc, "1.   A\n", false},
        {Exercise::blockalloc, "there isn't enough space in the file table\n", true},
        {Exercise::blockalloc, "please choose:wrong choice", true},
        {Exercise::pagefifo, "     page1    page2    page3\n", false},
        {Exercise::pagefifo, "\n10        ", false},
        {Exercise::pagefifo, "\n35        ", true},
        {Exercise::arraydel, "Updated Array: 1 2 3 4 -1 \n", false},
        {Exercise::arraydel, "Updated Array: 2 3 4 5 -1 \n", false},
    };
    for (const Reach& reach : reaches) {
        bool byPlain = false;
        bool byMended = false;
        std::set<std::string> names;
        for (const Case& theCase : namedCases(reach.exercise)) {
            EXPECT_TRUE(names.insert(theCase.name).second) << theCase.name;
            EXPECT_FALSE(theCase.checks.empty()) << theCase.name;
            const bool found = expectedOf(reach.exercise, theCase.input).output.find(reach.text) !=
                               std::string::npos;
            (theCase.mended ? byMended : byPlain) |= found;
        }
        EXPECT_EQ(byPlain, !reach.mended) << reach.text;
        if (reach.mended) {
            EXPECT_TRUE(byMended) << reach.text;
        }
    }
}

// A seed gives the same sessions on every machine: these were drawn on x86-64 and must be drawn
// the same on the big-endian and ARM targets (where a compiler may order a call's arguments
// otherwise).
TEST(Cases, RandomSessionsAreTheSameOnEveryMachine) {
    const struct {
        Exercise exercise;
        std::size_t number;
        std::string_view input;
    } drawn[] = {
        {Exercise::pagefifo, 1, "9\n1 0 1 h 1 1 2 0 2\n"},
        {Exercise::pagefifo, 3, "26\nfe0fdfgcf0dcgd0fefhd0ecgfg\n"},
        {Exercise::arraydel, 2, "  5\n"},
        {Exercise::arraydel, 3, "0\n"},
    };
    for (const auto& known : drawn)
        EXPECT_EQ(randomCase(known.exercise, 5, known.number, false).input, known.input)
            << nameOf(known.exercise) << " random-" << known.number;
}

// Random sessions are the same for a seed and a number, whatever else is drawn; those not mended
// never reach what this project decided, and every one ends as the program asks.
TEST(Cases, RandomSessionsAreTheSameAndStayWithinTheExercise) {
    for (const Exercise exercise : {Exercise::blockalloc, Exercise::pagefifo, Exercise::arraydel}) {
        EXPECT_EQ(randomCase(exercise, 5, 17, false).input,
                  randomCase(exercise, 5, 17, false).input);
        std::string fromFive;
        std::string fromSix;
        for (std::size_t number = 1; number <= 20; ++number) {
            fromFive += randomCase(exercise, 5, number, false).input;
            fromSix += randomCase(exercise, 6, number, false).input;
        }
        EXPECT_NE(fromFive, fromSix);
        const std::vector<Case> cases = casesToGrade(exercise, 5, 300, false);
        EXPECT_EQ(caseNamed(exercise, "random-17", 5, false)->input,
                  cases[cases.size() - 300 + 16].input);
        std::set<std::string> inputs;
        for (std::size_t number = 1; number <= 300; ++number) {
            const Case drawn = randomCase(exercise, 5, number, false);
            inputs.insert(drawn.input);
            const std::string output = expectedOf(exercise, drawn.input).output;
            EXPECT_EQ(output.find("file table"), std::string::npos) << drawn.input;
            EXPECT_EQ(output.find("please choose:wrong choice"), std::string::npos) << drawn.input;
            if (exercise == Exercise::blockalloc) {
                EXPECT_EQ(drawn.input.substr(drawn.input.size() - 3), "\n4\n");
            } else if (exercise == Exercise::pagefifo) {
                EXPECT_LE(std::stoi(drawn.input), 30) << drawn.input;
            } else {
                // No negative position: a sign alone is a number that is not one, and reads 0.
                const std::size_t minus = drawn.input.find('-');
                EXPECT_TRUE(minus == std::string::npos || drawn.input[minus + 1] == '\n')
                    << drawn.input;
            }
        }
        EXPECT_GT(inputs.size(), exercise == Exercise::arraydel ? 50U : 250U);
    }
    // Mended sessions reach the decisions.
    bool outOfList = false;
    for (std::size_t number = 1; number <= 2000 && !outOfList; ++number)
        outOfList = expectedOf(Exercise::blockalloc,
                               randomCase(Exercise::blockalloc, 0, number, true).input)
                        .output.find("please choose:wrong choice") != std::string::npos;
    EXPECT_TRUE(outOfList);
}

TEST(Options, WrongCommandLinesAreSaid) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const Case cases[] = {
        {{}, "no program given (blockalloc, pagefifo or arraydel)"},
        {{"pagesim", "x"}, "unknown program 'pagesim' (blockalloc, pagefifo or arraydel)"},
        {{"pagefifo"}, "no submission given"},
        {{"pagefifo", "--case=nothing", "x"}, "unknown case 'nothing' (--list names them)"},
        {{"pagefifo", "--case=random-0", "--input"}, "unknown case 'random-0' (--list names them)"},
        {{"pagefifo", "--input"}, "--input and --expected write one case's: they go with --case"},
        {{"pagefifo", "--bogus", "x"}, "unknown option '--bogus'"},
        {{"pagefifo", "--time=0", "x"}, "--time wants seconds from 0.01 to 3600, not '0'"},
        {{"pagefifo", "--time=1e3", "x"}, "--time wants seconds from 0.01 to 3600, not '1e3'"},
        {{"pagefifo", "-j", "0", "x"}, "-j wants a number from 1 to 256, not '0'"},
        {{"pagefifo", "--max-output=2T", "x"},
         "--max-output wants bytes (or K, M or G of them) from 1 to 1T, not '2T'"},
        {{"pagefifo", "--memory=8", "x"},
         "--memory wants 0 (no limit) or a number from 16 to 1048576, not '8'"},
        {{"pagefifo", "--sandbox=docker", "x"}, "--sandbox is auto, bwrap or none, not 'docker'"},
        {{"pagefifo", "--run=python3", "x"}, "--run wants {} where the submission's path goes"},
        {{"pagefifo", "--gradescope=r.json", "a", "b"},
         "--gradescope writes one submission's results: give one"},
    };
    for (const Case& c : cases) {
        const CommandLine line = parseCommandLine(c.arguments, 2);
        EXPECT_EQ(line.request, cli::Request::usageError) << c.error;
        EXPECT_EQ(line.error, c.error);
    }
    const CommandLine line =
        parseCommandLine({"arraydel", "--time=0.5", "--max-output=2M", "--memory=0", "a"}, 2);
    ASSERT_EQ(line.request, cli::Request::run);
    EXPECT_EQ(line.options.limits.seconds, 0.5);
    EXPECT_EQ(line.options.limits.memoryMiB, 0U);
    EXPECT_EQ(line.options.limits.outputBytes, 2U << 20U);
    EXPECT_EQ(line.options.jobs, 2U);
}

// What a program leaves in its folder is removed however it left it: folders nested deeper than a
// stack should go, a folder without permissions, a link that points out of the folder (followed,
// it would remove what is not the run's). And a job's folder is emptied, any other never.
TEST(Run, ARunsFolderGoesWithAllItHolds) {
    std::string root = temporaryRoot() + "/osgrade-test-XXXXXX";
    ASSERT_NE(::mkdtemp(root.data()), nullptr);
    const std::string kept = root + "/kept";
    ASSERT_EQ(::mkdir(kept.c_str(), 0700), 0);
    std::string why;
    const std::string job = [&] {
        const char* saved = std::getenv("TMPDIR");
        const std::string before = saved != nullptr ? saved : "";
        ::setenv("TMPDIR", root.c_str(), 1);
        std::string made = makeJobFolder(why);
        if (saved != nullptr)
            ::setenv("TMPDIR", before.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        return made;
    }();
    ASSERT_FALSE(job.empty()) << why;
    std::string deep = job + "/left";
    for (int level = 0; level < 300; ++level) {
        ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
        deep += "/d";
    }
    ASSERT_EQ(::symlink(kept.c_str(), (job + "/left/out").c_str()), 0);
    ASSERT_EQ(::chmod((job + "/left").c_str(), 0), 0);

    emptyJobFolder(kept);  // not a job's folder: left as it is
    emptyJobFolder(job);
    struct stat info {};
    EXPECT_EQ(::stat(job.c_str(), &info), 0);
    EXPECT_NE(::stat((job + "/left").c_str(), &info), 0);
    EXPECT_EQ(::stat(kept.c_str(), &info), 0);
    removeFolder(root);
    EXPECT_NE(::stat(root.c_str(), &info), 0);
}

// What the server and osgrade say to each other comes back as it went, and nothing that is not
// a whole message is read as one: every piece of one, one with a byte more, a length past the end.
TEST(Messages, ComeBackAsTheyWentAndNothingElseIsTakenForOne) {
    osgrade::Run run;
    run.ending = Ending::tooMuchOutput;
    run.code = -3;
    run.output = std::string("a\0b\xff", 4);
    run.errors = "oops";
    run.seconds = 1.25;
    const std::string answer = answerBytes(run);
    osgrade::Run back;
    ASSERT_TRUE(readAnswer(answer, back));
    EXPECT_EQ(back.ending, run.ending);
    EXPECT_EQ(back.code, run.code);
    EXPECT_EQ(back.output, run.output);
    EXPECT_EQ(back.errors, run.errors);
    EXPECT_DOUBLE_EQ(back.seconds, run.seconds);

    const Request request{{"/bin/sh", "-c", "x"}, "7\na b\n", Limits{0.5, 64, 1000, 2000}};
    const std::string asked = requestBytes(request);
    Request heard;
    ASSERT_TRUE(readRequest(asked, heard));
    EXPECT_EQ(heard.command, request.command);
    EXPECT_EQ(heard.input, request.input);
    EXPECT_DOUBLE_EQ(heard.limits.seconds, 0.5);
    EXPECT_EQ(heard.limits.outputBytes, 1000U);

    for (std::size_t size = 0; size < answer.size(); ++size)
        EXPECT_FALSE(readAnswer(answer.substr(0, size), back)) << size;
    for (std::size_t size = 0; size < asked.size(); ++size)
        EXPECT_FALSE(readRequest(asked.substr(0, size), heard)) << size;
    EXPECT_FALSE(readAnswer(answer + "x", back));
    EXPECT_FALSE(readRequest(asked + "x", heard));
    std::string pastTheEnd = answer;
    pastTheEnd[16] = '\xff';  // the output's length
    EXPECT_FALSE(readAnswer(pastTheEnd, back));
    std::string noWords = asked;
    noWords[0] = '\0';
    EXPECT_FALSE(readRequest(noWords, heard));
}

TEST(Submissions, PathsAreQuotedOnlyWhereAShellWouldTakeThemApart) {
    EXPECT_EQ(shellQuoted("/tmp/class/alice/pagefifo"), "/tmp/class/alice/pagefifo");
    EXPECT_EQ(shellQuoted("my prog"), "'my prog'");
    EXPECT_EQ(shellQuoted("it's"), "'it'\\''s'");
    EXPECT_EQ(shellQuoted("$(rm -rf ~)"), "'$(rm -rf ~)'");
    EXPECT_EQ(shellQuoted(""), "''");
}

}  // namespace
}  // namespace osgrade
