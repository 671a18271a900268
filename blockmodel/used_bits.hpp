// The blocks of a storage area as bits, for the lowest rule: a bit a block, set when it is in use,
// with a bit above for each word that has no free block left, and so on up to one word. The rule
// takes the lowest free blocks hole after hole and a free gives back a file scattered in many
// small runs: each next hole is found in a few word operations, and a run is marked in the words
// it spans. Its holes and largest hole are counted by a BitSummary (bit_summary.hpp).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bit_summary.hpp"
#include "bit_words.hpp"
#include "blocks.hpp"

namespace blockmodel {

// Each step of the lowest rule goes through a few of these for every hole it takes or frees:
// they are written here, where the compiler can fit them into the rule's loop.
class UsedBits {
public:
    UsedBits() = default;
    // `blocks` free blocks, at least 1. The bits are memory the system gives zeroed and untouched,
    // so that a large storage costs memory only where files have been.
    explicit UsedBits(Block blocks);

    using Word = basics::bitwords::Word;

    // A run of free blocks cut at its word's borders: the lowest rule takes them one by one,
    // lowest first. The word's free blocks above it come with it, so that the next run in the
    // word is found without loading the word again.
    struct RunInWord {
        std::size_t word = 0;
        Word blocks = 0;          // a bit a block of the word
        Word above = 0;           // the word's free blocks above the run
        std::uint32_t start = 0;  // its first block's bit
        std::size_t size = 0;     // its count of blocks
    };
    // The lowest run from word `word` on; none (size 0) when there is none.
    [[nodiscard]] RunInWord runFrom(std::size_t word) const;
    // The lowest run above `run`: the next in its word, or the lowest from the next word on.
    [[nodiscard]] RunInWord runAfter(const RunInWord& run) const;
    // The next run in `run`'s word, which has one (run.above is not 0).
    [[nodiscard]] static RunInWord runAbove(const RunInWord& run);
    // The blocks of `taken`, free blocks of word `word`, are in use.
    void takeInWord(std::size_t word, Word taken) { markWord(word, taken, true); }
    // Blocks first to first + count - 1, all free, are in use.
    void take(Block first, Block count);
    // Blocks first to first + count - 1, all in use, are free.
    void release(Block first, Block count);

    // The holes and the largest hole.
    [[nodiscard]] std::size_t holes() const { return summary_.holes(); }
    [[nodiscard]] Block largest() const { return summary_.largest(); }

private:
    struct FreeWords {
        void operator()(Word* words) const { std::free(words); }
    };
    // A level's words, all 0 when made.
    struct Bits {
        std::unique_ptr<Word[], FreeWords> words;
        std::size_t count = 0;  // of bits
    };
    // full_[0]'s words, a bit a block, and full_[1]'s, a bit a word of those.
    [[nodiscard]] Word* blockWords() const { return levelWords_[0]; }
    [[nodiscard]] Word* fullWords() const { return levelWords_[1]; }
    // The first of full_[0]'s words from `word` on that has a free block, or their count when
    // there is none.
    [[nodiscard]] std::size_t nextFreeWord(std::size_t word) const;
    // The first of full_[0]'s words that has a free block and lies under a clear bit of
    // full_[level] from bit `bit` on, or full_[0]'s count of words when there is none.
    [[nodiscard]] std::size_t nextFreeWordAbove(std::size_t level, std::size_t bit) const;
    // Blocks first to end - 1 are set in use or free.
    void mark(Block first, Block end, bool inUse);
    // The bits of `mask` in full_[0]'s word `word` are set in use or free.
    void markWord(std::size_t word, Word mask, bool inUse);
    // Bit `bit` of full_[level] is set or cleared, and the levels above follow (none when `level`
    // is past the top).
    void setFull(std::size_t level, std::size_t bit);
    void clearFull(std::size_t level, std::size_t bit);
    // full_[0] has a bit a block, set when it is in use; each level above a bit for each word of
    // the one below, set when all that word's bits are; the bits past the end are set, and each
    // level has one more word, full; the top level is one word, and there are at least three
    // levels (the second and third of one word for a storage of one word), so that a word's bits
    // in the two levels above are always there.
    std::vector<Bits> full_;
    // full_'s words by level, one load nearer: the block of every hole and run is looked up
    // there (2^31 blocks take six levels).
    static constexpr std::size_t mostLevels = 6;
    std::array<Word*, mostLevels> levelWords_{};
    std::size_t levels_ = 0;
    std::size_t blockWordCount_ = 0;
    BitSummary summary_;
};

// The next free word is mostly near: in a word that full_[1]'s same word or the one after it
// shows (the two chosen between in arithmetic, not by a branch: RESULTS.md), or found further
// up.
inline std::size_t UsedBits::nextFreeWord(std::size_t word) const {
    using namespace basics::bitwords;
    if (word >= blockWordCount_) return blockWordCount_;
    const std::size_t above = word / wordBits;
    const Word here = ~fullWords()[above] & bitsFrom(word);
    const Word next = ~fullWords()[above + 1];  // past the level's end, a full word
    const bool inNext = here == 0;
    const std::size_t at = above + static_cast<std::size_t>(inNext);
    const Word notFull = here | (next & allIf(inNext));
    if (notFull == 0) return nextFreeWordAbove(2, above + 2);
    return at * wordBits + lowestSet(notFull);
}

namespace usedbits {

// The lowest run of `free`, a word's free blocks, which has one.
inline UsedBits::RunInWord lowestRun(std::size_t word, UsedBits::Word free) {
    using namespace basics::bitwords;
    const std::uint32_t start = lowestSet(free);
    // Adding the run's lowest bit clears the run and sets the bit above it.
    const Word rest = free + (Word{1} << start);
    const std::uint32_t end = rest == 0 ? std::uint32_t{wordBits} : lowestSet(rest);
    return {word, free & ~rest, free & rest, start, end - start};
}

}  // namespace usedbits

inline UsedBits::RunInWord UsedBits::runFrom(std::size_t word) const {
    word = nextFreeWord(word);
    if (word == blockWordCount_) return {};
    // The bits past the storage's end are set: a clear bit is a free block.
    return usedbits::lowestRun(word, ~blockWords()[word]);
}

inline UsedBits::RunInWord UsedBits::runAbove(const RunInWord& run) {
    return usedbits::lowestRun(run.word, run.above);
}

inline UsedBits::RunInWord UsedBits::runAfter(const RunInWord& run) const {
    if (run.above != 0) return runAbove(run);
    return runFrom(run.word + 1);
}

// Each level above is looked at only when the word below fills up or stops being full.
inline void UsedBits::setFull(std::size_t level, std::size_t bit) {
    using namespace basics::bitwords;
    for (; level < levels_; ++level, bit /= wordBits) {
        Word& word = levelWords_[level][bit / wordBits];
        word |= bitOf(bit);
        if (word != allSet) return;
    }
}

inline void UsedBits::clearFull(std::size_t level, std::size_t bit) {
    using namespace basics::bitwords;
    for (; level < levels_; ++level, bit /= wordBits) {
        Word& word = levelWords_[level][bit / wordBits];
        const bool wasFull = word == allSet;
        word &= ~bitOf(bit);
        if (!wasFull) return;
    }
}

// Word by word; most runs lie in one. full_[3] and up are told only when full_[2]'s word fills up
// or stops being full, a few times in a hundred.
inline void UsedBits::markWord(std::size_t word, Word mask, bool inUse) {
    using namespace basics::bitwords;
    Word& bits = blockWords()[word];
    // The word's bits in full_[1] and full_[2] are written whether they change or not (RESULTS.md
    // says why). The blocks taken were free, so that the word was not full before (nor its words
    // above); those released were in use, so that it is not full after.
    const std::size_t piece = word / wordBits;
    Word& above = fullWords()[piece];
    Word& twoAbove = levelWords_[2][piece / wordBits];
    if (inUse) {
        bits |= mask;
        above |= bitIf(bits == allSet, word);
        twoAbove |= bitIf(above == allSet, piece);
        if (twoAbove == allSet) setFull(3, piece / wordBits);
    } else {
        const bool twoAboveWasFull = twoAbove == allSet;
        twoAbove &= ~bitIf(above == allSet, piece);
        above &= ~bitIf(bits == allSet, word);
        bits &= ~mask;
        if (twoAboveWasFull) clearFull(3, piece / wordBits);
    }
    summary_.changed(piece);
}

inline void UsedBits::mark(Block first, Block end, bool inUse) {
    using namespace basics::bitwords;
    const std::size_t lastWord = (end - 1) / wordBits;
    // The bits below `end` in its word: all of them when it ends the word.
    const Word lastMask = allSet >> ((wordBits - end % wordBits) % wordBits);
    Word mask = bitsFrom(first);
    for (std::size_t word = first / wordBits; word < lastWord; ++word, mask = allSet)
        markWord(word, mask, inUse);
    markWord(lastWord, mask & lastMask, inUse);
}

inline void UsedBits::take(Block first, Block count) { mark(first, first + count, true); }

inline void UsedBits::release(Block first, Block count) { mark(first, first + count, false); }

}  // namespace blockmodel
