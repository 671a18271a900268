/*
 * Runs the whole dialogue on typed text through console::runOnText and compares what it writes,
 * byte for byte or by its tail. The strings below and the helpers that build Display's block rows
 * and Remove's list spell out the expected output. The cases cover adds, refusals, removals of
 * split files, bad numbers at each prompt, end of input at each prompt, clearing a terminal, and a
 * map large enough to fill the console's buffer many times.
 */
#include "dialogue.hpp"

#include <gtest/gtest.h>

#include <string>

#include "blockmap.hpp"
#include "text_assertions.hpp"
#include "text_streams.hpp"

namespace blockalloc {
namespace {

// These must equal the dialogue's text exactly; wrongChoice and choose end with no line break, so
// the next output follows on the same line.
const std::string startPrompt = "Enter the number of blocks in the memory: ";
const std::string menu = "1.Add file\n2.Remove file\n3.Display blocks\n4.End\n";
const std::string askName = "please enter your file name with only one letter:\n";
const std::string askBlocks = "Enter the number of blocks in the file:\n";
const std::string header = "  \tfile\tstart\tlentgh\n";
const std::string tooLarge = "file size is too large or small\n";
const std::string noSpace = "there isn't enough space in memory\n";
const std::string tableFull = "there isn't enough space in the file table\n";
const std::string wrongChoice = "wrong choice";
const std::string choose = "please choose:";

std::string session(const std::string& input,
                    console::Destination destination = console::Destination::pipe) {
    // The named pointer picks the one-argument overload of runBlockalloc, which an overloaded name
    // alone could not give runOnText.
    void (*const blockalloc)(console::Console&) = runBlockalloc;
    return console::runOnText(input, blockalloc, destination).output;
}

// What an Add file writes before its outcome.
std::string add() { return menu + askName + askBlocks; }

// The block rows of Display for a map written as one character per block.
std::string blockRows(const std::string& map) {
    std::string rows;
    // Rows count from 0 with no padding, as writeBlockRows builds them from tens digits and a last
    // digit: "AB" gives "0.\tA\n1.\tB\n".
    for (std::size_t i = 0; i < map.size(); ++i) rows += std::to_string(i) + ".\t" + map[i] + "\n";
    return rows;
}

std::string removalList(const std::string& names) {
    // The dialogue's list counts from 1, unlike Display's table, and ends in the prompt itself.
    std::string list = "the memory\n";
    for (std::size_t i = 0; i < names.size(); ++i)
        list += std::to_string(i + 1) + ".   " + names[i] + "\n";
    return list + choose;
}

TEST(Blockalloc, AddsAndDisplaysFiles) {
    // A takes blocks 0 and 1, B the next three, and block 5 stays a hole.
    EXPECT_EQ(session("6\n1\nA\n2\n1\nB\n3\n3\n4\n"), startPrompt + add() + add() + menu +
                                                          blockRows("AABBBH") + header +
                                                          "0.\tA\t0\t2\n1.\tB\t2\t3\n" + menu);
}

// A map larger than the memory allowed is refused as one the memory cannot hold, and the count is
// asked for again.
TEST(Blockalloc, AMapBeyondTheLimitIsAskedForAgain) {
    // The limit of 3 makes the first count, 4, answered as too much memory; 3 is then accepted.
    const auto withThreeBlocks = [](console::Console& console) { runBlockalloc(console, 3); };
    EXPECT_EQ(console::runOnText("4 3 3 4", withThreeBlocks).output,
              startPrompt + "there isn't enough memory for that many blocks\n" + startPrompt +
                  menu + blockRows("HHH") + header + menu);
}

TEST(Blockalloc, DisplayOfAnEmptyMapHasNoTableRows) {
    EXPECT_EQ(session("3 3 4"), startPrompt + menu + blockRows("HHH") + header + menu);
}

TEST(Blockalloc, ASplitFileIsListedOncePerRun) {
    // A A H H C C H H, then D with 3 blocks
    const std::string output = session("8 1 A 2 1 X 2 1 C 2 2 2 1 D 3 3 4");
    EXPECT_TRUE(console::holds(output, blockRows("AADDCCDH") + header +
                                           "0.\tA\t0\t2\n1.\tD\t2\t3\n2.\tC\t4\t2\n3.\tD\t2\t3\n"));
}

TEST(Blockalloc, RemovingEitherEntryOfASplitFileFreesAllItsBlocks) {
    // Choices 2 and 4 are D's two rows; either frees blocks 2, 3 and 6 alike.
    for (const char* choice : {"2", "4"}) {
        const std::string output =
            session(std::string("8 1 A 2 1 X 2 1 C 2 2 2 1 D 3 2 ") + choice + " 3 4");
        EXPECT_TRUE(console::holds(output, removalList("ADCD") + menu + blockRows("AAHHCCHH")))
            << "choice " << choice;
    }
}

TEST(Blockalloc, RemovedFileLeavesTheTable) {
    // Choosing 1 frees A, so only B, at block 2, is left in the table.
    EXPECT_EQ(session("4 1 A 2 1 B 1 2 1 3 4"), startPrompt + add() + add() + menu +
                                                    removalList("AB") + menu + blockRows("HHBH") +
                                                    header + "0.\tB\t2\t1\n" + menu);
}

struct RefusalCase {
    const char* input;  // the session up to one Add file, whose outcome is checked
    std::string outcome;
};

class AddRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(AddRefusal, LeavesTheMapAsItWas) {
    const std::string output = session(GetParam().input);
    // Only the tail after the last block count is compared; an empty outcome means the add was
    // accepted and the menu follows at once.
    const std::string tail = askBlocks + GetParam().outcome + menu;
    // Guards the substr below, which would throw for a start past the output's end.
    ASSERT_GE(output.size(), tail.size()) << output;
    EXPECT_EQ(output.substr(output.size() - tail.size()), tail) << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(
    Checks, AddRefusal,
    testing::Values(RefusalCase{"5 1 A 5 4", ""},  // exactly N blocks fit
                    RefusalCase{"5 1 A 6 4", tooLarge}, RefusalCase{"5 1 A 0 4", tooLarge},
                    RefusalCase{"5 1 A -3 4", tooLarge},
                    RefusalCase{"5 1 A 99999999999 4", tooLarge},
                    RefusalCase{"5 1 A x 4", tooLarge}, RefusalCase{"0 1 A 1 4", tooLarge},
                    RefusalCase{"-7 1 A 1 4", tooLarge},
                    RefusalCase{"5 1 A 3 1 B 3 4", noSpace},  // 3 > 2 free, but not > N
                    RefusalCase{"5 1 A 3 1 B 2 4", ""}));

// B asks for 2 blocks with 1 free, so the map and table keep only A.
TEST(Blockalloc, RefusedAddChangesNothing) {
    EXPECT_EQ(session("3 1 A 2 1 B 2 3 4"), startPrompt + add() + add() + noSpace + menu +
                                                blockRows("AAH") + header + "0.\tA\t0\t2\n" + menu);
}

// Placing H writes the hole marker over holes, so the map looks untouched and no file row appears.
TEST(Blockalloc, TheHoleMarkerAsANameChangesNoBlock) {
    EXPECT_EQ(session("3 1 H 2 3 4"),
              startPrompt + add() + menu + blockRows("HHH") + header + menu);
}

// With 0 blocks Display writes only the header, and Remove's empty list makes any choice, here 1,
// wrong.
TEST(Blockalloc, WithNoBlocksEveryCommandStillAnswers) {
    EXPECT_EQ(session("0 1 A 1 3 2 1 4"), startPrompt + add() + tooLarge + menu + header + menu +
                                              removalList("") + wrongChoice + menu);
}

// 4294967297 is past int's range; cut to 32 bits it would be 1, yet it is still answered as wrong.
TEST(Blockalloc, WrongMenuNumbersAreAnsweredOnTheMenuLine) {
    EXPECT_EQ(session("2 9 0 -1 x 4294967297 4"), startPrompt + menu + wrongChoice + menu +
                                                      wrongChoice + menu + wrongChoice + menu +
                                                      wrongChoice + menu + wrongChoice + menu);
}

TEST(Blockalloc, ABlockCountThatIsNotANumberIsAskedForAgain) {
    // "many" and "-x" are not numbers, so the count is asked for twice more before 2 is taken.
    EXPECT_EQ(session("many -x 2 3 4"),
              startPrompt + startPrompt + startPrompt + menu + blockRows("HH") + header + menu);
}

TEST(Blockalloc, ARemovalChoiceOutsideTheListFreesNothing) {
    // A B C, then B is removed; the table is now A C but its third place still holds C.
    const std::string nothingFreed = removalList("AC") + wrongChoice + menu + blockRows("AHC");
    // 3 reaches the stale third place, 21 is past the table of 20 runs, and C is not a number;
    // none frees a block.
    for (const char* choice : {"3", "0", "-1", "21", "99999999999", "C"}) {
        const std::string output =
            session(std::string("3 1 A 1 1 B 1 1 C 1 2 2 2 ") + choice + " 3 4");
        EXPECT_TRUE(console::holds(output, nothingFreed)) << "choice " << choice;
    }
}

TEST(Blockalloc, AnAddThatWouldOverfillTheFileTableIsRefused) {
    // Thirty blocks and twenty one-block files a to t fill the file table while leaving ten blocks
    // free.
    std::string input = "30";
    std::string table;
    for (char name = 'a'; name < 'a' + fileTableSize; ++name) {
        input += std::string(" 1 ") + name + " 1";
        table +=
            std::to_string(name - 'a') + ".\t" + name + "\t" + std::to_string(name - 'a') + "\t1\n";
    }
    // u would be a 21st run; t joins the last run, H changes no block: both are accepted.
    const std::string output = session(input + " 1 u 1 1 t 1 1 H 1 3 4");
    std::string expectedTail = add() + tableFull + add() + add() + menu;
    expectedTail += blockRows("abcdefghijklmnopqrsttHHHHHHHHH") + header;
    // t's accepted add extends its run at block 19 to two blocks, so only its row's length
    // changes.
    table.replace(table.rfind("1\n"), 2, "2\n");
    expectedTail += table + menu;
    ASSERT_GE(output.size(), expectedTail.size());
    EXPECT_EQ(output.substr(output.size() - expectedTail.size()), expectedTail);
}

TEST(Blockalloc, EndOfInputEndsTheSessionAtEveryPrompt) {
    // Each input stops at a different prompt; the output must end at that prompt with nothing more
    // written.
    const struct {
        const char* input;
        std::string output;
    } cases[] = {
        {"", startPrompt},
        {"x ", startPrompt + startPrompt},
        {"4", startPrompt + menu},
        {"4 1", startPrompt + menu + askName},
        {"4 1 A", startPrompt + add()},
        {"4 1 A 1 2", startPrompt + add() + menu + removalList("A")},
        {"4 1 A 1 3",
         startPrompt + add() + menu + blockRows("AHHH") + header + "0.\tA\t0\t1\n" + menu},
    };
    for (const auto& c : cases) EXPECT_EQ(session(c.input), c.output) << c.input;
}

// On a terminal the screen is cleared just before the list, and the recorded position is the
// output's size then; a pipe gets the same text with no clear.
TEST(Blockalloc, RemoveClearsATerminalBeforeTheList) {
    const std::string before = startPrompt + add() + menu;
    const console::Transcript onTerminal =
        console::runOnText("4 1 A 1 2 1 4", runBlockalloc, console::Destination::terminal);
    EXPECT_EQ(onTerminal.output, before + removalList("A") + menu);
    EXPECT_EQ(onTerminal.clearedAt, std::vector<std::size_t>{before.size()});
    const console::Transcript onPipe = console::runOnText("4 1 A 1 2 1 4", runBlockalloc);
    EXPECT_EQ(onPipe.output, before + removalList("A") + menu);
    EXPECT_TRUE(onPipe.clearedAt.empty());
}

}  // namespace
}  // namespace blockalloc

namespace blockalloc {
namespace {

// Block rows are written in groups of ten into the console's buffer: a map whose rows cross
// every group size and the buffer many times over, on a pipe and on a terminal.
TEST(Blockalloc, DisplaysEveryRowOfALargeMap) {
    // 9999 A blocks end inside a group of ten, so one group mixes A and H, and row numbers run
    // from one to five digits.
    std::string map(23456, 'H');
    map.replace(0, 9999, 9999, 'A');
    for (const auto destination : {console::Destination::pipe, console::Destination::terminal}) {
        EXPECT_EQ(session("23456 1 A 9999 3 4", destination),
                  startPrompt + add() + menu + blockRows(map) + header + "0.\tA\t0\t9999\n" + menu);
    }
}

}  // namespace
}  // namespace blockalloc
