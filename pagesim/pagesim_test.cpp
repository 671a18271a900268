#include "pagesim.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <initializer_list>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "memory_streams.hpp"
#include "options.hpp"
#include "text_assertions.hpp"
#include "text_streams.hpp"

// Allocation failures on demand, for this test program only: while armed, each allocation with
// operator new counts down, and the one that finds nothing left fails as a system out of memory
// does.
namespace {
long long allocationsLeft = -1;  // -1: not armed
bool failedOne = false;          // an allocation failed since the last arming
}  // namespace

// GCC takes operator delete's free() for a mismatch with operator new, which is malloc() here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    if (allocationsLeft == 0) {
        failedOne = true;
        throw std::bad_alloc();
    }
    if (allocationsLeft > 0) --allocationsLeft;
    if (void* bytes = std::malloc(size > 0 ? size : 1)) return bytes;
    throw std::bad_alloc();
}
void operator delete(void* bytes) noexcept { std::free(bytes); }
void operator delete(void* bytes, std::size_t /*size*/) noexcept { std::free(bytes); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace pagesim {
namespace {

console::Transcript run(const std::vector<std::string>& arguments, const std::string& input = "") {
    return console::runProgram(runPagesim, arguments, input);
}

std::string output(const std::vector<std::string>& arguments, const std::string& input = "") {
    return console::outputOf(runPagesim, arguments, input);
}

using console::linesOf;

const std::vector<std::string> belady{"1,2,3,4,1,2,5,1,2,3,4,5"};

// pagesim's output on Belady's string with these options.
std::string onBelady(std::initializer_list<std::string> options) {
    std::vector<std::string> arguments = belady;
    arguments.insert(arguments.end(), options);
    return output(arguments);
}

const std::string beladyFifoTrace =
    "FIFO, 3 frames, 12 references\n"
    "step  page  result  victim  frame1  frame2  frame3\n"
    "   1     1  fault                1\n"
    "   2     2  fault                1       2\n"
    "   3     3  fault                1       2       3\n"
    "   4     4  fault        1       4       2       3\n"
    "   5     1  fault        2       4       1       3\n"
    "   6     2  fault        3       4       1       2\n"
    "   7     5  fault        4       5       1       2\n"
    "   8     1  hit                  5       1       2\n"
    "   9     2  hit                  5       1       2\n"
    "  10     3  fault        1       5       3       2\n"
    "  11     4  fault        2       5       3       4\n"
    "  12     5  hit                  5       3       4\n"
    "FIFO: 9 faults, 3 hits, hit ratio 25.00%\n";

TEST(Pagesim, TracesEveryReferenceWithHitsVictimsAndFrames) {
    EXPECT_EQ(output(belady), beladyFifoTrace);
    // The same references from standard input, commas and blanks mixed, a word cut by no piece.
    EXPECT_EQ(output({}, "1 2,3\n4 ,1,2 5\r\n1 2 3 4 5"), beladyFifoTrace);
    EXPECT_EQ(output({"-f3", "1", "2,3", "4,1", "2", "5,1,2", "3,4,5"}), beladyFifoTrace);
}

TEST(Pagesim, ColumnsWidenForLongPagesAndFramesFollowTheirCount) {
    EXPECT_EQ(output({"--policy=lru", "--frames", "2", "alpha", "b", "alpha", "c", "b"}),
              "LRU, 2 frames, 5 references\n"
              "step   page  result  victim  frame1  frame2\n"
              "   1  alpha  fault            alpha\n"
              "   2      b  fault            alpha       b\n"
              "   3  alpha  hit              alpha       b\n"
              "   4      c  fault        b   alpha       c\n"
              "   5      b  fault    alpha       b       c\n"
              "LRU: 4 faults, 1 hit, hit ratio 20.00%\n");
    EXPECT_EQ(output({"-f", "1", "x"}),
              "FIFO, 1 frame, 1 reference\nstep  page  result  victim  frame1\n"
              "   1     x  fault                x\nFIFO: 1 fault, 0 hits, hit ratio 0.00%\n");
    EXPECT_EQ(output({}, " \n"),
              "FIFO, 3 frames, 0 references\nstep  page  result  victim  frame1  frame2  frame3\n"
              "FIFO: 0 faults, 0 hits, hit ratio -\n");
}

TEST(Pagesim, PoliciesOneAfterAnother) {
    const std::string both = onBelady({"--policy=fifo,opt"});
    EXPECT_EQ(both.substr(0, beladyFifoTrace.size() + 1), beladyFifoTrace + "\n");
    EXPECT_TRUE(console::holds(both, "OPT: 7 faults, 5 hits, hit ratio 41.67%\n"));
}

// The quiz is the answer's table with only the steps and pages in it: row for row the same
// beginning, and nothing of an outcome, a victim, a frame or a total.
TEST(Pagesim, AQuizGivesTheProblemAndNoAnswer) {
    for (const char* policy : {"fifo", "lru", "opt", "clock", "random"}) {
        std::vector<std::string> arguments{"--random=15", "--seed=3", "-f", "3", "-p", policy};
        const std::vector<std::string> answer = linesOf(output(arguments));
        arguments.emplace_back("--quiz");
        const std::vector<std::string> quiz = linesOf(output(arguments));
        ASSERT_EQ(quiz.size() + 1, answer.size()) << policy;
        EXPECT_EQ(quiz[0], answer[0]);
        EXPECT_EQ(quiz[1], answer[1]);
        for (std::size_t row = 2; row < quiz.size(); ++row) {
            EXPECT_EQ(quiz[row], answer[row].substr(0, quiz[row].size())) << policy;
            EXPECT_EQ(quiz[row].size(), 10U) << policy << ": " << quiz[row];
        }
    }
    EXPECT_EQ(output({"--quiz", "--csv", "-f2", "a", "b"}),
              "policy,step,page,result,victim,frame1,frame2\nfifo,1,a,,,,\nfifo,2,b,,,,\n");
}

TEST(Pagesim, CsvForScripts) {
    EXPECT_EQ(output({"--csv", "-p", "lru,clock", "-f", "2", "a", "b\"q", "a", "c"}),
              "policy,step,page,result,victim,frame1,frame2\n"
              "lru,1,a,fault,,a,\n"
              "lru,2,\"b\"\"q\",fault,,a,\"b\"\"q\"\n"
              "lru,3,a,hit,,a,\"b\"\"q\"\n"
              "lru,4,c,fault,\"b\"\"q\",a,c\n"
              "clock,1,a,fault,,a,\n"
              "clock,2,\"b\"\"q\",fault,,a,\"b\"\"q\"\n"
              "clock,3,a,hit,,a,\"b\"\"q\"\n"
              "clock,4,c,fault,a,c,\"b\"\"q\"\n");
    EXPECT_EQ(output({"--csv", "--totals", "-p", "fifo,opt", "1,2,1,3"}),
              "policy,frames,references,faults,hits\nfifo,3,4,3,1\nopt,3,4,3,1\n");
}

TEST(Pagesim, ComparisonShowsBeladysAnomaly) {
    EXPECT_EQ(onBelady({"--compare=3-4", "-p", "fifo,lru"}),
              "frames  FIFO faults  FIFO hits  LRU faults  LRU hits\n"
              "     3            9          3          10         2\n"
              "     4           10          2           8         4\n"
              "FIFO faults more with 4 frames (10) than with 3 (9): Belady's anomaly\n");
    EXPECT_EQ(onBelady({"--compare=3-4", "-p", "fifo,lru", "--csv"}),
              "policy,frames,references,faults,hits\n"
              "fifo,3,12,9,3\nfifo,4,12,10,2\nlru,3,12,10,2\nlru,4,12,8,4\n");
    // Without a range, 1 to 7 frames; a page argument after --compare is a page.
    EXPECT_EQ(linesOf(output({"--compare", "1", "2", "1"})).size(), 8U);
}

TEST(Pagesim, TotalsOfEachPolicy) {
    EXPECT_EQ(onBelady({"--totals", "-p", "all"}),
              "policy  frames  references  faults  hits  hit ratio\n"
              "FIFO         3          12       9     3     25.00%\n"
              "LRU          3          12      10     2     16.67%\n"
              "OPT          3          12       7     5     41.67%\n"
              "Clock        3          12       9     3     25.00%\n"
              "Random       3          12       9     3     25.00%\n");
}

TEST(Pagesim, SeededReferencesAreTheSameProblemEachTime) {
    const std::string drawn = output({"-r", "50", "-m", "4", "-s", "9", "--csv"});
    EXPECT_EQ(drawn, output({"--random=50", "--max-page=4", "--seed=9", "--csv"}));
    EXPECT_NE(drawn, output({"--random=50", "--max-page=4", "--seed=10", "--csv"}));
    const std::vector<std::string> rows = linesOf(drawn);
    ASSERT_EQ(rows.size(), 51U);
    for (std::size_t row = 1; row < rows.size(); ++row) {
        const std::string page = rows[row].substr(rows[row].find(',', 5) + 1, 1);
        EXPECT_TRUE(page >= "0" && page <= "3") << rows[row];
    }
}

TEST(Pagesim, CommandLineErrors) {
    struct Case {
        std::vector<std::string> arguments;
        std::string line;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        // A range apart from --compare would be a page: the option is refused, with or without a
        // trace.
        {{"--compare", "1-5", "1", "2"},
         "--compare takes its range joined to it: write --compare=1-5, not --compare 1-5"},
        {{"--input=lackey", "--compare", "2-3"},
         "--compare takes its range joined to it: write --compare=2-3, not --compare 2-3"},
        {{"-p", "best"},
         "unknown policy 'best' (fifo, lru, opt, clock, random, nru, eclock, nfu, aging, lfu, "
         "mfu, mru, ws, wsclock or all)"},
        {{"-p", "fifo,"},
         "unknown policy '' (fifo, lru, opt, clock, random, nru, eclock, nfu, aging, lfu, mfu, "
         "mru, ws, wsclock or all)"},
        {{"-f", "0"}, "frames must be a number from 1 to 65536, not '0'"},
        {{"-f", "65537"}, "frames must be a number from 1 to 65536, not '65537'"},
        {{"-f", "3x"}, "frames must be a number from 1 to 65536, not '3x'"},
        {{"-f", "-3"}, "frames must be a number from 1 to 65536, not '-3'"},
        {{"--frames"}, "option '--frames' needs a value"},
        {{"--compare=0-3"}, "--compare wants frames A-B with 1 <= A <= B <= 65536, not '0-3'"},
        {{"--compare=4-3"}, "--compare wants frames A-B with 1 <= A <= B <= 65536, not '4-3'"},
        {{"--compare=4"}, "--compare wants frames A-B with 1 <= A <= B <= 65536, not '4'"},
        {{"--random=x"}, "--random wants a number of references from 0 to 100000000, not 'x'"},
        {{"--random=3", "a"}, "give pages or --random, not both"},
        {{"-r1", "-m", "0"}, "--max-page wants a number from 1 to 1000000000, not '0'"},
        {{"-p", "random", "-s", "18446744073709551616"},
         "--seed wants a number from 0 to 18446744073709551615, not '18446744073709551616'"},
        {{"--quiz", "--totals"}, "--quiz cannot be combined with --compare or --totals"},
        // An option that cannot apply is refused, not ignored.
        {{"--totals", "--compare"}, "--totals cannot be combined with --compare"},
        {{"-f", "4", "--compare=1-3"},
         "--frames cannot be combined with --compare, which gives its range"},
        {{"-m", "4"}, "--max-page draws references: it goes with --random"},
        {{"-s", "4", "-p", "fifo,lru"},
         "--seed draws references or Random's victims: it goes with --random or the random "
         "policy"},
        {{"--quiz=1"}, "option '--quiz' takes no value"},
        {{"--input=xml"}, "unknown input format 'xml' (words or lackey)"},
        {{"--input=lackey", "1"},
         "--input=lackey reads a trace from standard input: it goes without PAGEs and --random"},
        {{"--input=lackey", "-r", "3"},
         "--input=lackey reads a trace from standard input: it goes without PAGEs and --random"},
        {{"--page-size=4096"}, "--page-size reads a trace: it goes with --input=lackey"},
        {{"--accesses=data", "--input=words"},
         "--accesses reads a trace: it goes with --input=lackey"},
        {{"--input=lackey", "--page-size=3000"},
         "--page-size wants a power of two from 1 to 1073741824, not '3000'"},
        {{"--input=lackey", "--accesses=stores"},
         "unknown access kind 'stores' (all, data or instructions)"},
    };
    for (const Case& c : cases) {
        const console::Transcript transcript = run(c.arguments, "1 2 3");
        EXPECT_EQ(transcript.status, 2) << c.line;
        EXPECT_EQ(transcript.output, "") << c.line;
        EXPECT_EQ(transcript.errors,
                  "pagesim: " + c.line + "\nTry 'pagesim --help' for more information.\n");
    }
}

// Each numeric option at both ends of its range, and one step beyond each: parsed, not run, so
// that the largest counts cost nothing.
TEST(Pagesim, NumericOptionsTakeTheirWholeRange) {
    struct Case {
        std::vector<std::string> arguments;
        bool accepted;
    };
    const Case cases[] = {
        {{"-f", "1"}, true},
        {{"-f", "65536"}, true},
        {{"-f", "0"}, false},
        {{"-f", "65537"}, false},
        {{"--random=0"}, true},
        {{"--random=100000000"}, true},
        {{"--random=100000001"}, false},
        {{"--random=1", "--max-page=1"}, true},
        {{"--random=1", "--max-page=1000000000"}, true},
        {{"--random=1", "--max-page=0"}, false},
        {{"--random=1", "--max-page=1000000001"}, false},
        {{"--random=1", "--seed=0"}, true},
        {{"--random=1", "--seed=18446744073709551615"}, true},
        {{"--random=1", "--seed=18446744073709551616"}, false},
        {{"--compare=1-1"}, true},
        {{"--compare=1-65536"}, true},
        {{"--compare=65536-65536"}, true},
        {{"--compare=0-1"}, false},
        {{"--compare=1-65537"}, false},
        {{"--input=lackey", "--page-size=1"}, true},
        {{"--input=lackey", "--page-size=1073741824"}, true},
        {{"--input=lackey", "--page-size=0"}, false},
        {{"--input=lackey", "--page-size=2147483648"}, false},
    };
    for (const Case& c : cases) {
        const CommandLine line = parseCommandLine(c.arguments);
        EXPECT_EQ(line.request, c.accepted ? Request::run : Request::usageError)
            << c.arguments[0] << " " << c.arguments.back() << ": " << line.error;
    }
    const Options largest =
        parseCommandLine({"-f65536", "--random=100000000", "--max-page=1000000000",
                          "--seed=18446744073709551615"})
            .options;
    EXPECT_EQ(largest.frames, 65536U);
    EXPECT_EQ(largest.randomCount, 100'000'000U);
    EXPECT_EQ(largest.maxPage, 1'000'000'000U);
    EXPECT_EQ(largest.seed, UINT64_MAX);
    const Options range = parseCommandLine({"--compare=1-65536"}).options;
    EXPECT_EQ(range.fewestFrames, 1U);
    EXPECT_EQ(range.mostFrames, 65536U);
}

// A trace of valgrind's lackey tool: its access lines as pages of the size asked for, named in
// hexadecimal, every other line skipped; and every frame count from one pass, LRU and OPT as a
// run a frame count gives them.
TEST(Pagesim, ReadsAValgrindTrace) {
    const std::string trace =
        "==41== Lackey, an example Valgrind tool\n"
        "I  04016c0,3\n"
        " S 1ffefffd48,8\n"
        " L 0403ffe,4\n"
        " M 0404010,2\n"
        "I  04016c3,5\n";
    // The store and the modify are writes: the page stored to is written back when it goes.
    EXPECT_EQ(output({"--input=lackey", "--csv", "-f", "2"}, trace),
              "policy,step,page,result,victim,frame1,frame2,m1,m2,write,writeback\n"
              "fifo,1,0x401,fault,,0x401,,0,,0,0\n"
              "fifo,2,0x1ffefff,fault,,0x401,0x1ffefff,0,1,1,0\n"
              "fifo,3,0x403,fault,0x401,0x403,0x1ffefff,0,1,0,0\n"
              "fifo,4,0x404,fault,0x1ffefff,0x403,0x404,0,0,0,1\n"
              "fifo,5,0x404,hit,,0x403,0x404,0,1,1,0\n"
              "fifo,6,0x401,fault,0x403,0x401,0x404,0,1,0,0\n");
    EXPECT_EQ(
        output({"--input=lackey", "--accesses=instructions", "--page-size=1", "--totals"}, trace),
        "policy  frames  references  faults  hits  hit ratio\n"
        "FIFO         3           8       8     0      0.00%\n");
    EXPECT_EQ(output({"--input=lackey", "--accesses=data", "--page-size=1073741824", "--csv"},
                     "I  0,1\n L 40000000,4\n"),
              "policy,step,page,result,victim,frame1,frame2,frame3\n"
              "fifo,1,0x1,fault,,0x1,,\n");
    // Every frame count at once equals a run a frame count.
    std::string many;
    for (unsigned i = 0; i < 3000; ++i)
        many += " L " + std::to_string((i * 7919U) % 50000U) + "0,4\n";
    const std::string compared = output(
        {"--input=lackey", "--page-size=16", "-p", "lru,opt", "--compare=1-600", "--csv"}, many);
    for (const char* policy : {"lru", "opt"}) {
        for (const unsigned frames : {1U, 17U, 250U, 600U}) {
            const std::vector<std::string> single =
                linesOf(output({"--input=lackey", "--page-size=16", "-p", policy, "-f",
                                std::to_string(frames), "--totals", "--csv"},
                               many));
            ASSERT_EQ(single.size(), 2U);
            EXPECT_NE(compared.find(single[1]), std::string::npos) << single[1];
        }
    }
}

// Input that is not what it was said to be, or looks like something else, is said so: a trace
// without an access is refused, skipped lines are counted by why, words that look binary or like
// a trace are read and said to look so.
TEST(Pagesim, SaysWhatItsInputIsNot) {
    const std::string withoutAccesses =
        "pagesim: standard input is a valgrind log without memory accesses: run lackey with "
        "--trace-mem=yes\nTry 'pagesim --help' for more information.\n";
    struct Case {
        std::vector<std::string> arguments;
        std::string input;
        int status;
        std::string errors;
    };
    const Case cases[] = {
        {{"--input=lackey"}, "==7== Lackey\n==7== Command: ls\n", 2, withoutAccesses},
        {{"--input=lackey", "--totals"}, "==7== Lackey\n==7== Command: ls\n", 2, withoutAccesses},
        {{"--input=lackey", "--compare"},
         "\x89PNG\r\n\x1a\n\0\0",
         2,
         "pagesim: standard input is not a lackey trace: no line is a memory access such as \" L "
         "1ffefff8,8\"\nTry 'pagesim --help' for more information.\n"},
        {{"--input=lackey", "--totals"},
         " L 0,8192\n L 10,4\nhello\n",
         0,
         "pagesim: 2 lines skipped: 1 access larger than 4096 bytes, 1 line of other text "
         "(neither accesses nor valgrind's)\n"},
        {{"--input=lackey", "--totals"}, "", 0, ""},
        {{"--totals"},
         "==7== Lackey\nI  0401000,3\n",
         0,
         "pagesim: standard input looks like a valgrind lackey trace: give --input=lackey to read "
         "its accesses\n"},
        {{"--totals"},
         " L 0401000,3\n",
         0,
         "pagesim: standard input looks like a valgrind lackey trace: give --input=lackey to read "
         "its accesses\n"},
        {{"--totals"}, "1 2 3\n==7==\n L 0401000,3\n", 0, ""},
        {{"--totals"},
         std::string("1 2\0 3", 6),
         0,
         "pagesim: standard input looks binary (a NUL byte at byte 3): its words are read as pages "
         "all the same\n"},
    };
    for (const Case& c : cases) {
        const console::Transcript transcript = run(c.arguments, c.input);
        EXPECT_EQ(transcript.status, c.status) << c.input;
        EXPECT_EQ(transcript.errors, c.errors) << c.input;
        if (c.status != 0) {
            EXPECT_EQ(transcript.output, "") << c.input;
        }
    }
}

// After "--" every argument is a page, even one that looks like an option.
TEST(Pagesim, DoubleDashEndsTheOptions) {
    EXPECT_EQ(output({"--csv", "--", "--compare=1-2", "-p", "x"}),
              "policy,step,page,result,victim,frame1,frame2,frame3\n"
              "fifo,1,--compare=1-2,fault,,--compare=1-2,,\n"
              "fifo,2,-p,fault,,--compare=1-2,-p,\n"
              "fifo,3,x,fault,,--compare=1-2,-p,x\n");
}

// Typed at a terminal, pages are read until the end of input, which a person must be told how to
// give; a pipe, a file or pages as arguments need no word.
TEST(Pagesim, SaysHowToEndTypedInput) {
    const std::string hint = "pagesim: reading pages until the end of input (Ctrl-D)\n";
    for (const bool typed : {true, false}) {
        for (const std::vector<std::string>& arguments :
             std::vector<std::vector<std::string>>{{"--totals"}, {"--totals", "1", "2"}}) {
            console::TextInput in("1 2");
            console::TextOutput out;
            console::TextOutput errors;
            console::Streams streams{in, out, errors, console::Destination::terminal,
                                     typed ? "Ctrl-D" : ""};
            EXPECT_EQ(runPagesim(arguments, streams), 0);
            EXPECT_EQ(errors.text, typed && arguments.size() == 1 ? hint : "");
            EXPECT_EQ(linesOf(out.text).size(), 2U);
        }
    }
    // A trace is said to be one.
    console::TextInput in(" L 0,4\n");
    console::TextOutput out;
    console::TextOutput errors;
    console::Streams streams{in, out, errors, console::Destination::terminal, "Ctrl-D"};
    EXPECT_EQ(runPagesim({"--input=lackey", "--totals"}, streams), 0);
    EXPECT_EQ(errors.text, "pagesim: reading a lackey trace until the end of input (Ctrl-D)\n");
}

// The whole help and version texts are held by transcripts; -h is --help.
TEST(Pagesim, ShortHelpAndVersion) {
    EXPECT_EQ(output({"-h"}), output({"--help"}));
    EXPECT_EQ(output({"-V"}), output({"--version"}));
}

// Standard error as the system gives it: writing to it asks for no memory.
class FixedOutput final : public console::ByteOutput {
public:
    console::Transfer write(const char* from, std::size_t size) override {
        const std::size_t count = std::min(size, sizeof bytes_ - size_);
        std::copy(from, from + count, bytes_ + size_);
        size_ += count;
        return {size, 0};
    }
    int waitUntilWritable() override { return 0; }
    [[nodiscard]] std::string text() const { return {bytes_, size_}; }

private:
    char bytes_[256] = {};
    std::size_t size_ = 0;
};

// Memory that runs out anywhere, at each allocation in turn, ends pagesim with status 1 and one
// line, whatever it was doing: never a crash, never a success with part of the answer. The sweep
// starts after the command line is parsed: args cannot fail there (its constructors that
// allocate are noexcept), and a program that cannot have those few hundred bytes at its start
// cannot run at all.
TEST(Pagesim, MemoryRunningOutAnywhereIsReported) {
    const std::vector<std::vector<std::string>> commands = {
        {"-p", "all", "-f", "2", "a", "bb", "a", "ccc", "bb", "dddd"},
        {"--compare=1-3", "-p", "fifo,opt", "--csv", "1,2,3,1,4"},
        {"--totals", "-p", "opt,lru", "--random=300", "--max-page=40"},
    };
    for (const std::vector<std::string>& arguments : commands) {
        const long long plenty = 1LL << 40;
        allocationsLeft = plenty;
        parseCommandLine(arguments);
        const long long parsing = plenty - allocationsLeft;
        allocationsLeft = -1;
        for (long long allocations = parsing;; ++allocations) {
            console::TextInput in("");
            console::DiscardingOutput out;
            FixedOutput errors;
            console::Streams streams{in, out, errors, console::Destination::pipe};
            allocationsLeft = allocations;
            failedOne = false;
            int status = -1;
            try {
                status = runPagesim(arguments, streams);
            } catch (...) {
                allocationsLeft = -1;
                FAIL() << "an exception left pagesim: " << arguments[0] << ", allocation "
                       << allocations;
            }
            const bool ranOut = failedOne;
            allocationsLeft = -1;
            if (!ranOut) {
                EXPECT_EQ(status, 0) << arguments[0];
                break;
            }
            ASSERT_EQ(status, 1) << arguments[0] << ", allocation " << allocations;
            ASSERT_EQ(errors.text().rfind("pagesim: not enough memory", 0), 0U)
                << arguments[0] << ", allocation " << allocations << ": " << errors.text();
        }
    }
}

TEST(Pagesim, ReadAndWriteFailuresEndWithStatusOne) {
    console::expectReadAndWriteFailuresReported(runPagesim, "pagesim", "1 2 3");
}

}  // namespace
}  // namespace pagesim
