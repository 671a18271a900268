/*
 * Tests the whole program by running runBlocksim on argument lists and standard-input text, then
 * checking what it writes to output and errors and the status it returns. They cover CSV traces
 * and totals, and check that each total matches the last row of its trace. They check that a quiz
 * hides every answer, that drawn operations follow the seed, that the column widths match what a
 * terminal draws, and that usage errors give exit status 2. Option ranges are checked through
 * parseCommandLine directly. The cases where reading or writing fails come from a shared console
 * helper.
 */
#include "blocksim.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "options.hpp"
#include "text_assertions.hpp"
#include "text_streams.hpp"
#include "wording.hpp"

namespace blocksim {
namespace {

// Gives the status, output and errors of one run; `output` below keeps only what went to standard
// output.
console::Transcript run(const std::vector<std::string>& arguments, const std::string& input = "") {
    return console::runProgram(runBlocksim, arguments, input);
}

std::string output(const std::vector<std::string>& arguments, const std::string& input = "") {
    return console::outputOf(runBlocksim, arguments, input);
}

using console::linesOf;

// Six blocks: once A is freed, blocks 0-1 and 5 are free, so free 3, holes 2, largest 2 and
// fragmentation (3-2)/3 = 33.33%. D+3 then finds no hole of 3: best refuses it, while lowest
// splits D over 0-1 and 5. Its map DDBCCD then holds 4 runs (D, B, CC, D), and its fragmentation
// is "-" because nothing is free.
TEST(Blocksim, ARefusalAndItsReasonInCsv) {
    EXPECT_EQ(output({"--csv", "-n", "6", "-p", "best,lowest", "A+2,B+1,C+2", "A-,D+3"}),
              "policy,step,operation,result,blocks,free,holes,largest,fragmentation,runs,map\n"
              "best,1,A+2,placed,0-1,4,1,4,0.00%,1,AA....\n"
              "best,2,B+1,placed,2,3,1,3,0.00%,2,AAB...\n"
              "best,3,C+2,placed,3-4,1,1,1,0.00%,3,AABCC.\n"
              "best,4,A-,freed,0-1,3,2,2,33.33%,2,..BCC.\n"
              "best,5,D+3,refused,,3,2,2,33.33%,2,..BCC.\n"
              "lowest,1,A+2,placed,0-1,4,1,4,0.00%,1,AA....\n"
              "lowest,2,B+1,placed,2,3,1,3,0.00%,2,AAB...\n"
              "lowest,3,C+2,placed,3-4,1,1,1,0.00%,3,AABCC.\n"
              "lowest,4,A-,freed,0-1,3,2,2,33.33%,2,..BCC.\n"
              "lowest,5,D+3,placed,0-1 5,0,0,0,-,4,DDBCCD\n");
    // The free of A counts as an operation but as neither placed nor refused, so best has 5
    // operations, 3 placed and 1 refused.
    EXPECT_EQ(
        output({"--csv", "--totals", "-n", "6", "-p", "best,lowest", "A+2,B+1,C+2", "A-,D+3"}),
        "policy,blocks,operations,placed,refused,free,holes,largest,fragmentation,runs\n"
        "best,6,5,3,1,3,2,2,33.33%,2\n"
        "lowest,6,5,4,0,0,0,0,-,4\n");
}

// The totals, counted as the operations are read, are what the end of each trace says.
TEST(Blocksim, TotalsAreTheTracesLastFigures) {
    // With "all" there are five policies, and the CSV trace has a header and then 80 rows per
    // policy, so row 80*(p+1) is the last row of policy p.
    for (const char* seed : {"1", "2", "3"}) {
        const std::vector<std::string> problem{
            "-n", "30", "-p", "all", "--random=80", std::string("--seed=") + seed, "--csv"};
        std::vector<std::string> totals = problem;
        totals.emplace_back("--totals");
        const std::vector<std::string> rows = linesOf(output(totals));
        const std::vector<std::string> trace = linesOf(output(problem));
        // One header row and one row per policy.
        ASSERT_EQ(rows.size(), 6U);
        for (std::size_t p = 0; p < 5; ++p) {
            // The trace's last row of the policy: its figures and map after the 80th step.
            const std::string& last = trace[80 * (p + 1)];
            std::vector<std::string> fields;
            std::istringstream cells(last);
            for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
            // Fields 5 to 9 of a trace row are free, holes, largest, fragmentation and runs, which
            // are also the last five columns of a totals row.
            const std::string figures =
                fields[5] + "," + fields[6] + "," + fields[7] + "," + fields[8] + "," + fields[9];
            EXPECT_EQ(rows[p + 1].substr(rows[p + 1].size() - figures.size()), figures) << seed;
        }
    }
}

// The quiz is the answer's table with only the steps and operations in it: nothing of a result,
// a block, a figure or a map, and no width that depends on them.
TEST(Blocksim, AQuizGivesTheProblemAndNoAnswer) {
    for (const char* policy : {"lowest", "first", "next", "best", "worst"}) {
        std::vector<std::string> arguments{"--random=25", "--seed=4", "-n", "20", "-p", policy};
        const std::vector<std::string> answer = linesOf(output(arguments));
        arguments.emplace_back("--quiz");
        const std::vector<std::string> quiz = linesOf(output(arguments));
        // The quiz leaves out only the totals sentence that follows the answer's table.
        ASSERT_EQ(quiz.size() + 1, answer.size()) << policy;
        EXPECT_EQ(quiz[0], answer[0]);
        // No answer widths are worked out, so each column is as wide as its title, two spaces
        // apart.
        EXPECT_EQ(quiz[1],
                  "step  operation  result  blocks  free  holes  largest  "
                  "fragmentation  runs  map");
        for (std::size_t row = 2; row < quiz.size(); ++row) {
            // The step and operation columns have the same widths in both, so each quiz row is the
            // start of its answer row.
            EXPECT_EQ(quiz[row], answer[row].substr(0, quiz[row].size())) << policy;
            // 15 is "step" (4) plus two spaces plus "operation" (9): nothing after the operation
            // column is written.
            EXPECT_LE(quiz[row].size(), 15U) << policy << ": " << quiz[row];
        }
    }
    // In CSV a quiz keeps all eleven fields, with the eight answer fields left empty.
    EXPECT_EQ(output({"--quiz", "--csv", "A+1", "A-"}),
              "policy,step,operation,result,blocks,free,holes,largest,fragmentation,runs,map\n"
              "lowest,1,A+1,,,,,,,,\nlowest,2,A-,,,,,,,,\n");
}

// Short and long spellings of the same options draw the same operations, while a different seed
// draws different ones.
TEST(Blocksim, DrawnOperationsFollowTheSeed) {
    const std::string drawn = output({"-r", "50", "-m", "4", "-s", "9", "--csv", "--quiz"});
    EXPECT_EQ(drawn, output({"--random=50", "--max-size=4", "--seed=9", "--csv", "--quiz"}));
    EXPECT_NE(drawn, output({"--random=50", "--max-size=4", "--seed=10", "--csv", "--quiz"}));
    for (const std::string& row : linesOf(drawn)) {
        const std::size_t plus = row.find('+');
        // Checks only sizes of one digit, those with a comma two places after the '+'; each must
        // lie within --max-size 4.
        if (plus == std::string::npos || row.find(',', plus) != plus + 2) continue;
        EXPECT_TRUE(row[plus + 1] >= '1' && row[plus + 1] <= '4') << row;
    }
    // Zero drawn operations still give the title line, the header and the totals sentence.
    EXPECT_EQ(linesOf(output({"--random=0"})).size(), 3U);
}

// Every usage error gives status 2, writes nothing to output, and writes its line after the
// program's name, followed by the help hint.
TEST(Blocksim, CommandLineAndOperationErrors) {
    struct Case {
        std::vector<std::string> arguments;
        std::string input;
        std::string line;
    };
    // The description of the operation form that each malformed operation's message ends with.
    const std::string form = ": NAME+SIZE, SIZE from 1 to 2147483647, or NAME-";
    // "first," holds an empty policy name, which is unknown. "AB+1" has a name longer than one
    // character, and '.' is the map's mark for a free block. Operations from standard input are
    // counted across spaces, newlines and commas, so C-1 is operation 3.
    const Case cases[] = {
        {{"--bogus"}, "", "unknown option '--bogus'"},
        {{"-p", "lfu"}, "", "unknown policy 'lfu' (lowest, first, next, best, worst or all)"},
        {{"-p", "first,"}, "", "unknown policy '' (lowest, first, next, best, worst or all)"},
        {{"-n", "0"}, "", "--blocks wants a number from 1 to 2147483647, not '0'"},
        {{"-n", "2147483648"},
         "",
         "--blocks wants a number from 1 to 2147483647, not '2147483648'"},
        {{"--blocks"}, "", "option '--blocks' needs a value"},
        {{"--random=100000001"},
         "",
         "--random wants a number from 0 to 100000000, not '100000001'"},
        {{"--random=3", "-m", "0"}, "", "--max-size wants a number from 1 to 2147483647, not '0'"},
        {{"--random=3", "-s", "18446744073709551616"},
         "",
         "--seed wants a number from 0 to 18446744073709551615, not '18446744073709551616'"},
        {{"-m", "3"}, "", "--max-size and --seed draw operations: they go with --random"},
        {{"--seed=1"}, "", "--max-size and --seed draw operations: they go with --random"},
        {{"--random=3", "A+1"}, "", "give operations or --random, not both"},
        {{"--quiz", "--totals"}, "", "--quiz cannot be combined with --totals"},
        {{"A+0"}, "", "malformed operation 'A+0'" + form},
        {{"A+1", "AB+1"}, "", "malformed operation 'AB+1'" + form},
        {{".+2"}, "", "malformed operation '.+2'" + form},
        {{"A"}, "", "malformed operation 'A'" + form},
        {{},
         "A+1 B+2\nC-1 D+1",
         "malformed operation 'C-1' (operation 3 of standard input)" + form},
        {{"--totals"},
         "A+1,B+2147483648",
         "malformed operation 'B+2147483648' (operation 2 of standard input)" + form},
    };
    for (const Case& c : cases) {
        const console::Transcript transcript = run(c.arguments, c.input);
        EXPECT_EQ(transcript.status, 2) << c.line;
        EXPECT_EQ(transcript.output, "") << c.line;
        EXPECT_EQ(transcript.errors,
                  "blocksim: " + c.line + "\nTry 'blocksim --help' for more information.\n");
    }
}

// Each numeric option at both ends of its range: parsed, not run.
// After "--" every argument is an operation: a file named "-" is added and freed there, "--"
// among them frees it. The policies come in the order given, "all" where it stands.
TEST(Blocksim, OperationsAfterTheOptionsAndPoliciesInTheOrderGiven) {
    // After "--", "-+2" adds a file named "-" and a lone "--" frees it; the map draws that file's
    // blocks with its name "-".
    EXPECT_EQ(output({"--csv", "-n", "4", "--", "-+2", "A+1", "--"}),
              "policy,step,operation,result,blocks,free,holes,largest,fragmentation,runs,map\n"
              "lowest,1,-+2,placed,0-1,2,1,2,0.00%,1,--..\n"
              "lowest,2,A+1,placed,2,1,1,1,0.00%,2,--A.\n"
              "lowest,3,--,freed,0-1,3,2,2,33.33%,1,..A.\n");
    // Without "--", "-+2" is read as an option and refused.
    EXPECT_EQ(run({"A+1", "-+2"}).status, 2);
    // Collects the first CSV field of each line after the header, which is the policy name.
    const auto policiesOf = [](const std::string& csv) {
        std::vector<std::string> names;
        for (const std::string& line : linesOf(csv))
            names.push_back(line.substr(0, line.find(',')));
        return std::vector<std::string>(names.begin() + 1, names.end());
    };
    // "all" stands for the policies not yet named, in their usual order, so worst is not listed
    // twice.
    EXPECT_EQ(policiesOf(output({"--totals", "--csv", "-p", "worst,all", "A+1"})),
              (std::vector<std::string>{"worst", "lowest", "first", "next", "best"}));
}

// Names two columns wide (中, an emoji) take two columns in the operation column, as a terminal
// draws them; the figures' columns are as wide as their widest entry, not the digits of the
// storage's size.
TEST(Blocksim, ColumnsAreAsWideAsWhatATerminalDraws) {
    const std::string wide = "\xe4\xb8\xad";
    const std::string emoji = "\xf0\x9f\x98\x80";
    // With 100000 blocks the free and largest figures have five digits. The blocks column is as
    // wide as its title, and the free column is as wide as "99999", which gives "blocks   free".
    const std::vector<std::string> lines =
        linesOf(output({"-n", "100000", wide + "+1,A+2", emoji + "+1"}));
    // A title line, the header, three rows and the totals sentence.
    ASSERT_EQ(lines.size(), 6U);
    // Drops the map, which is the last cell and follows the last two-space gap.
    const auto cut = [](const std::string& line) { return line.substr(0, line.rfind("  ")); };
    EXPECT_EQ(lines[1],
              "step  operation  result  blocks   free  holes  largest  fragmentation  runs  map");
    // The first name takes two columns, so its operation takes 4 columns and is padded with 5
    // spaces to the width 9 of "operation", even though it holds more bytes than that.
    EXPECT_EQ(
        cut(lines[2]),
        "   1  " + wide + "+1       placed  0       99999      1    99999          0.00%     1");
    EXPECT_EQ(cut(lines[3]),
              "   2  A+2        placed  1-2     99997      1    99997          0.00%     2");
    EXPECT_EQ(
        cut(lines[4]),
        "   3  " + emoji + "+1       placed  3       99996      1    99996          0.00%     3");
    // The three strings together take five terminal columns.
    EXPECT_EQ(basics::columnsOf(wide + emoji + "e\xcc\x81"), 5U);
}

TEST(Blocksim, NumericOptionsTakeTheirWholeRange) {
    // Each numeric option at the top of its range is accepted and stored whole.
    const Options largest =
        parseCommandLine({"-n2147483647", "--random=100000000", "--max-size=2147483647",
                          "--seed=18446744073709551615"})
            .options;
    EXPECT_EQ(largest.blocks, 2147483647U);
    EXPECT_EQ(largest.randomCount, 100'000'000U);
    EXPECT_EQ(largest.maxSize, 2147483647U);
    EXPECT_EQ(largest.seed, UINT64_MAX);
    const Options least = parseCommandLine({"-n1", "--random=0", "-m1", "-s0"}).options;
    EXPECT_EQ(
        std::vector<std::uint64_t>({least.blocks, least.randomCount, least.maxSize, least.seed}),
        std::vector<std::uint64_t>({1, 0, 1, 0}));
    // A size is accepted up to 2147483647 even on a single block; the run refuses it and names
    // what it needs against what is free.
    EXPECT_NE(output({"-n", "1", "A+1", "B+2147483647"}).find("needs 2147483647 blocks, 0 free"),
              std::string::npos);
}

TEST(Blocksim, ReadAndWriteFailuresEndWithStatusOne) {
    // The shared helper runs the program with input "A+1" and makes its reads and writes fail,
    // then checks the messages under the name "blocksim" and the status 1.
    console::expectReadAndWriteFailuresReported(runBlocksim, "blocksim", "A+1");
}

}  // namespace
}  // namespace blocksim
