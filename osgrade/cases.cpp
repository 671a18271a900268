/*
 * Builds the inputs the grader types into a submission for each of three exercises: a fixed list
 * of named cases, each a name, what it checks, the standard input and whether it is mended, and
 * sessions drawn from a seeded generator. casesToGrade lists the named cases, keeping mended ones
 * only when asked, then appends the drawn ones numbered from 1; caseNamed finds one case by its
 * name, redrawing a drawn one from the number in its name. The blockalloc session keeps its own
 * copy of the storage through blockalloc's functions, so that sizes and removal choices follow
 * what the storage holds at each step. A drawn case depends only on the seed, its number and
 * whether it is mended.
 */
#include "cases.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "blockmap.hpp"
#include "generator.hpp"
#include "whole_number.hpp"

namespace osgrade {
namespace {

// Every drawn case is named this followed by its number; caseNamed tells drawn names from named
// ones by it.
constexpr std::string_view randomPrefix = "random-";

// Each input starts with the count of blocks, then menu numbers: 1 followed by a name and a size,
// 2 followed by a removal choice, 3 to display, 4 to end. A trailing true marks a mended case.
std::vector<Case> blockallocCases() {
    return {
        {"display-empty", "Display before any add: every block free, the header, no table row",
         "4\n3\n4\n"},
        {"example", "the exercise's worked example: A of 2 blocks and B of 3, displayed",
         "6\n1\nA\n2\n1\nB\n3\n3\n4\n"},
        {"fill-exactly", "an add of exactly every block succeeds", "5\n1\nA\n5\n3\n4\n"},
        {"size-too-large", "an add of N+1 blocks is too large", "5\n1\nA\n6\n3\n4\n"},
        {"size-zero", "an add of 0 blocks is too small", "5\n1\nA\n0\n3\n4\n"},
        {"size-negative", "an add of -3 blocks is too small", "5\n1\nA\n-3\n4\n"},
        {"no-space", "an add of more blocks than are free, but not more than N",
         "5\n1\nA\n3\n1\nB\n3\n3\n4\n"},
        {"no-blocks", "with N = 0 every add is too large or small; Display writes the header only",
         "0\n1\nA\n1\n3\n4\n"},
        {"wrong-menu", "menu numbers 9, 0 and -1: wrong choice, straight before the menu",
         "3\n9\n0\n-1\n4\n"},
        {"remove-then-display", "Remove file lists the files from 1 and frees the one chosen",
         "4\n1\nA\n2\n1\nB\n1\n2\n1\n3\n4\n"},
        {"split-file", "a file placed in the lowest free blocks across a hole: two runs",
         "8\n1\nA\n2\n1\nB\n2\n1\nC\n2\n2\n2\n1\nD\n3\n3\n4\n"},
        {"split-listed-twice", "a split file is listed once a run; either entry frees all of it",
         "8\n1\nA\n2\n1\nB\n2\n1\nC\n2\n2\n2\n1\nD\n3\n2\n4\n3\n4\n"},
        {"same-name-touching", "two adds under one name that touch: one run, one entry",
         "5\n1\nA\n2\n1\nA\n1\n3\n4\n"},
        {"same-name-apart", "two adds under one name apart: two entries; a free frees both",
         "5\n1\nA\n1\n1\nB\n1\n1\nA\n1\n3\n2\n1\n3\n4\n"},
        {"hole-marker-name", "a file named H changes no block and is no error",
         "4\n1\nH\n2\n3\n4\n"},
        {"lower-case-h", "a file named h is a file like any other", "4\n1\nh\n2\n3\n4\n"},
        {"one-line", "every value typed on one line", "6 1 A 2 1 B 3 3 4\n"},
        {"digits-and-signs-as-names", "names are any character: 7, + and # are files",
         "6\n1\n7\n1\n1\n+\n2\n1\n#\n1\n3\n2\n2\n3\n4\n"},
        {"twenty-runs", "20 files of one block each: the file table's 20 entries, all shown",
         "20\n1\na\n1\n1\nb\n1\n1\nc\n1\n1\nd\n1\n1\ne\n1\n1\nf\n1\n1\ng\n1\n1\nh\n1\n"
         "1\ni\n1\n1\nj\n1\n1\nk\n1\n1\nl\n1\n1\nm\n1\n1\nn\n1\n1\no\n1\n1\np\n1\n1\nq\n1\n"
         "1\nr\n1\n1\ns\n1\n1\nt\n1\n3\n2\n20\n3\n4\n"},
        // Mended: where the exercise leaves the answer to whoever writes the program.
        {"remove-choice-zero", "removal choice 0: wrong choice, nothing freed",
         "4\n1\nA\n1\n2\n0\n3\n4\n", true},
        {"remove-choice-past-list", "removal choice past the list: wrong choice, nothing freed",
         "4\n1\nA\n1\n2\n5\n3\n4\n", true},
        {"remove-with-no-file", "Remove file with no file: wrong choice for any choice",
         "0\n2\n1\n4\n", true},
        {"table-full", "an add that would make 21 runs: not enough space in the file table",
         "21\n1\na\n1\n1\nb\n1\n1\nc\n1\n1\nd\n1\n1\ne\n1\n1\nf\n1\n1\ng\n1\n1\nh\n1\n"
         "1\ni\n1\n1\nj\n1\n1\nk\n1\n1\nl\n1\n1\nm\n1\n1\nn\n1\n1\no\n1\n1\np\n1\n1\nq\n1\n"
         "1\nr\n1\n1\ns\n1\n1\nt\n1\n1\nu\n1\n3\n4\n",
         true},
        {"not-a-number-blocks", "a count of blocks that is not a number: asked again",
         "x\n4\n3\n4\n", true},
        {"not-a-number-menu", "a menu entry that is not a number: wrong choice", "4\nx\n-\n4\n",
         true},
        {"not-a-number-size", "a file size that is not a number: too large or small",
         "4\n1\nA\nx\n3\n4\n", true},
        {"not-a-number-choice", "a removal choice that is not a number: wrong choice",
         "4\n1\nA\n1\n2\nx\n3\n4\n", true},
        {"number-beyond-range", "a menu number past 32 bits: the nearest limit, wrong choice",
         "4\n99999999999\n4\n", true},
        {"end-at-blocks", "the input ends before the count of blocks: the program ends", "", true},
        {"end-at-menu", "the input ends at the menu: the program ends", "4\n1\nA\n2\n", true},
        {"end-at-name", "the input ends before the file's name", "4\n1\n", true},
        {"end-at-size", "the input ends before the file's size", "4\n1\nA\n", true},
        {"end-at-choice", "the input ends before the removal choice", "4\n1\nA\n1\n2\n", true},
    };
}

// Each input is a count of references and then the pages, one character each, however they are
// spaced.
std::vector<Case> pagefifoCases() {
    return {
        {"example", "the exercise's worked example: hits write no row", "7\na b c a d b e\n"},
        {"first-fault", "one reference: one row with frame 0 only", "1\nz\n"},
        {"two-pages", "rows before frame 2 is filled end at their last page", "2\na b\n"},
        {"textbook", "7 0 1 2 0 3 0 4 2 3 0 3: ten rows, frame 0 replaced again",
         "12\n7 0 1 2 0 3 0 4 2 3 0 3\n"},
        {"rows-past-nine", "row numbers of 10 and more, not padded",
         "15\na b c d e f g h i j k l m n o\n"},
        {"same-page", "three references to one page: one row", "3\na a a\n"},
        {"thirty", "exactly 30 references, all traced",
         "30\na b c d a b e a b c d e a b c d a b e a b c d e f g f g h a\n"},
        {"run-together", "pages typed together: abcd is four pages", "4\nabcd\n"},
        {"one-a-line", "pages typed one a line", "5\n1\n2\n3\n4\n1\n"},
        {"case-and-digits", "upper and lower case differ; digits are pages", "6\na A 1 a A 1\n"},
        {"count-zero", "a count of 0: the prompts and the header", "0\n"},
        {"count-negative", "a count below 0: the prompts and the header", "-4\n"},
        {"count-not-a-number", "a count that is not a number counts as 0", "x\n"},
        {"count-sign-only", "a sign with no digit counts as 0", "-\n"},
        {"count-below-range", "a count below 32 bits takes the lower limit: as 0",
         "-99999999999\n"},
        // Mended.
        {"count-above-thirty", "35 references: every one traced the same way",
         "35\na b c d e a b c d e f a b c d e f g a b c d e f g h a b c d e f g h i\n", true},
        {"end-before-count", "the input ends before the count: the program ends", "", true},
        {"end-before-pages", "the input ends after 2 of 5 pages: the rows for those read",
         "5\na b\n", true},
        {"count-huge", "a count past 32 bits, then two pages: the rows for those read",
         "99999999999\na b\n", true},
    };
}

// Positions 0 to 4 are built in a loop, one case each; the other cases follow them.
std::vector<Case> arraydelCases() {
    std::vector<Case> cases;
    for (const char* position : {"0", "1", "2", "3", "4"})
        cases.push_back({std::string("position-") + position,
                         std::string("position ") + position + " is deleted by shifting",
                         std::string(position) + "\n"});
    std::vector<Case> more = {
        {"position-9", "a position past the end: only the last slot becomes -1", "9\n"},
        {"position-largest", "the largest 32-bit position: past the end", "2147483647\n"},
        {"beyond-range", "a position past 32 bits takes the nearest limit: past the end",
         "99999999999\n"},
        {"not-a-number", "a position that is not a number reads as 0", "x\n"},
        {"sign-only", "a sign with no digit reads as 0", "+\n"},
        {"plus-sign", "+1 is position 1", "+1\n"},
        {"trailing-text", "what follows the number is left unread", "3abc\n"},
        {"leading-blanks", "blanks, tabs and line ends before the number", "  \n\t 2\n"},
        // Mended.
        {"negative", "a negative position: as position 0", "-1\n", true},
        {"below-range", "a position below 32 bits: as position 0", "-99999999999\n", true},
        {"end-of-input", "the input ends before a number: the program ends", "", true},
    };
    cases.insert(cases.end(), more.begin(), more.end());
    return cases;
}

// One of `count` choices, each as likely.
std::size_t pick(basics::Generator& draw, std::size_t count) {
    // Every call here passes a count of at least 1, so a result lies in 0 to count-1.
    return static_cast<std::size_t>(draw.below(count));
}

// A blockalloc session: a storage of 1 to 24 blocks, adds (some too large, too small or too many
// for the free blocks), displays, removals of a listed file, a wrong menu number now and then,
// and End. Unless mended, an add that would make more than 20 runs is left out, and removal
// choices stay in the list; mended sessions also choose past it, overflow the table and type
// what is not a number.
std::string blockallocSession(basics::Generator& draw, bool mended) {
    // pick(draw, 24) gives 0 to 23, so 1 to 24 blocks.
    const int blocks = 1 + static_cast<int>(pick(draw, 24));
    // The session's own picture of the storage, all holes to start, updated as the program would
    // be.
    std::string map(static_cast<std::size_t>(blocks), blockalloc::holeMarker);
    std::string input = std::to_string(blocks) + "\n";
    const std::string names = "ABCDEFabh7";
    // 5 to 40 operations before End.
    const std::size_t operations = 5 + pick(draw, 36);
    for (std::size_t step = 0; step < operations; ++step) {
        // kind 0 to 19: 0 to 9 adds (half), 10 to 14 removals, 15 to 18 displays, 19 a wrong menu
        // number.
        const std::size_t kind = pick(draw, 20);
        if (kind < 10) {
            const char name = names[pick(draw, names.size())];
            // Usually 1 to blocks/2+1: with 7 blocks pick(draw, 4) gives 0 to 3, so 1 to 4.
            int size = 1 + static_cast<int>(pick(draw, static_cast<std::size_t>(blocks) / 2 + 1));
            // blocks+1 to blocks+3: too large.
            if (kind == 0) size = blocks + 1 + static_cast<int>(pick(draw, 3));
            // 0, -1 or -2: too small.
            if (kind == 1) size = -static_cast<int>(pick(draw, 3));
            // Any size up to every block, so that the storage fills.
            if (kind == 2)
                size = 1 + static_cast<int>(pick(draw, static_cast<std::size_t>(blocks)));
            // Within range and no more than the free blocks; a size that fails this is still
            // typed, as a refusal to test.
            const bool fits =
                size >= 1 && size <= blocks && size <= blockalloc::countFree(map.data(), blocks);
            // An unmended session stays within the 20 entries of the file table; a display takes
            // that add's place.
            if (fits && !mended &&
                blockalloc::runsAfterPlacing(map.data(), blocks, name, size) >
                    blockalloc::fileTableSize) {
                input += "3\n";
                continue;
            }
            // The map changes only when the add fits and leaves the table within its size, so
            // later steps see the storage as it then is.
            if (fits && blockalloc::runsAfterPlacing(map.data(), blocks, name, size) <=
                            blockalloc::fileTableSize)
                blockalloc::placeFile(map.data(), blocks, name, size);
            input += "1\n" + std::string(1, name) + "\n";
            input += mended && kind == 3 ? "x\n" : std::to_string(size) + "\n";
        } else if (kind < 15) {
            // The number of files the removal menu lists; choice k frees chamber entry k-1.
            const int files = blockalloc::removeDuplicates(map.data(), blocks);
            // With nothing to remove, an unmended session displays instead.
            if (files == 0 && !mended) {
                input += "3\n";
                continue;
            }
            // 1 to files, or 1 when the list is empty (only mended sessions get here with no
            // file).
            int choice =
                files > 0 ? 1 + static_cast<int>(pick(draw, static_cast<std::size_t>(files))) : 1;
            // files+1 to files+3: past the list.
            if (mended && kind == 14) choice = files + 1 + static_cast<int>(pick(draw, 3));
            // Only a choice within the list frees anything.
            if (choice >= 1 && choice <= files)
                blockalloc::freeFile(map.data(), blocks,
                                     blockalloc::chamber[static_cast<std::size_t>(choice - 1)]);
            input += "2\n" + std::to_string(choice) + "\n";
        } else if (kind < 19) {
            input += "3\n";
        } else {
            // A menu number from 5 to 9, none of them on the menu.
            input += std::to_string(5 + pick(draw, 5)) + "\n";
        }
    }
    // Every session ends with End.
    return input + "4\n";
}

// A pagefifo session: a count of 1 to 30 (to 45 mended) and as many pages from a few names, so
// that hits and faults mix, typed with spaces, on lines of their own, or run together.
std::string pagefifoSession(basics::Generator& draw, bool mended) {
    // 1 to 30, or 1 to 45 mended.
    const std::size_t count = 1 + pick(draw, mended ? 45 : 30);
    const std::string pool = "abcdefgh0123ABxyz#";
    // One draw a statement: the order of a call's arguments is the compiler's, and a seed gives
    // the same session on every machine.
    const std::size_t first = pick(draw, pool.size() - 8);
    // first is 0 to 9 and length 1 to 8, so the pages are a substring of at most 8 names inside
    // the pool: first 9, length 8 reaches its 17th character.
    const std::size_t length = 1 + pick(draw, 8);
    std::string pages = pool.substr(first, length);
    // 0: separated by spaces on one line; 1: one a line; 2: all run together on one line.
    const std::size_t style = pick(draw, 3);
    std::string input = std::to_string(count) + "\n";
    for (std::size_t i = 0; i < count; ++i) {
        input += pages[pick(draw, pages.size())];
        // A space between pages and a line end after the last.
        if (style == 0) input += i + 1 < count ? " " : "\n";
        if (style == 1) input += "\n";
    }
    // Run-together pages still end their line.
    if (style == 2) input += "\n";
    return input;
}

// An arraydel session: mostly a position within the array or just past it, now and then a large
// one, one past 32 bits or one that is not a number; mended sessions also give negative ones.
std::string arraydelSession(basics::Generator& draw, bool mended) {
    // Unmended sessions draw 0 to 9, so cases 10 and 11 come only when mended; 4 to 9 fall to the
    // ordinary position below.
    switch (pick(draw, mended ? 12 : 10)) {
        // 7 to 1006: past the array.
        case 0: return std::to_string(7 + pick(draw, 1000)) + "\n";
        // 2147483000 to 2147483647: the top of the 32-bit numbers.
        case 1: return std::to_string(2147483000 + pick(draw, 648)) + "\n";
        // 3000000000 and more: past 32 bits.
        case 2: return std::to_string(3000000000ULL + draw.below(1000000000)) + "\n";
        // One character that is not a number, a lone sign among them.
        case 3: return std::string(1, "xZ+-."[pick(draw, 5)]) + "\n";
        // -1 to -10.
        case 10: return "-" + std::to_string(1 + pick(draw, 10)) + "\n";
        // Below the 32-bit numbers.
        case 11: return "-" + std::to_string(3000000000ULL + draw.below(1000000000)) + "\n";
        default: break;
    }
    const std::size_t blanks = pick(draw, 3);
    // 0 to 2 blanks, then a position from 0 to 6: within the array or just past it.
    return std::string(blanks, ' ') + std::to_string(pick(draw, 7)) + "\n";
}

}  // namespace

std::vector<Case> namedCases(Exercise exercise) {
    switch (exercise) {
        case Exercise::blockalloc: return blockallocCases();
        case Exercise::pagefifo: return pagefifoCases();
        case Exercise::arraydel: return arraydelCases();
    }
    // Reached only for a value outside the three exercises: no case.
    return {};
}

// Each session draws from its own generator, so that session 17 is the same however many are
// drawn: the seed and the number mixed.
Case randomCase(Exercise exercise, std::uint64_t seed, std::size_t number, bool mended) {
    // Unsigned arithmetic wraps, so any seed gives a start; the added offset makes mended session
    // n start elsewhere than unmended session n.
    basics::Generator draw(seed * 0x9E3779B97F4A7C15ULL + number + (mended ? 0x5bd1e995U : 0U));
    // What it checks and its input are filled in by the exercise below.
    Case drawn{std::string(randomPrefix) + std::to_string(number), "", "", mended};
    switch (exercise) {
        case Exercise::blockalloc:
            drawn.checks = "a session of adds, refusals, removals and displays";
            drawn.input = blockallocSession(draw, mended);
            break;
        case Exercise::pagefifo:
            drawn.checks = "a reference string of hits and faults";
            drawn.input = pagefifoSession(draw, mended);
            break;
        case Exercise::arraydel:
            drawn.checks = "a position, in the array, past it or at the edges of the numbers";
            drawn.input = arraydelSession(draw, mended);
            break;
    }
    return drawn;
}

std::vector<Case> casesToGrade(Exercise exercise, std::uint64_t seed, std::size_t randomCount,
                               bool mended) {
    std::vector<Case> cases;
    // Named cases come first, in their listed order; mended ones are skipped unless mended.
    for (Case& named : namedCases(exercise))
        if (mended || !named.mended) cases.push_back(std::move(named));
    // Drawn cases are numbered from 1, as caseNamed reads them back.
    for (std::size_t number = 1; number <= randomCount; ++number)
        cases.push_back(randomCase(exercise, seed, number, mended));
    return cases;
}

std::optional<Case> caseNamed(Exercise exercise, std::string_view name, std::uint64_t seed,
                              bool mended) {
    // Named cases are looked up first; none of their names starts with the random prefix.
    for (Case& named : namedCases(exercise))
        if (named.name == name) return std::move(named);
    if (name.substr(0, randomPrefix.size()) != randomPrefix) return std::nullopt;
    // Only numbers from 1 to mostRandom are accepted, so random-0 or a number past that gives no
    // case.
    const std::optional<std::uint64_t> number =
        basics::wholeNumber(name.substr(randomPrefix.size()), 1, mostRandom);
    if (!number) return std::nullopt;
    // Drawn afresh from the seed and number: the same case casesToGrade lists under this name.
    return randomCase(exercise, seed, static_cast<std::size_t>(*number), mended);
}

}  // namespace osgrade
