// The blocks of a storage area as bits, for the lowest rule. Its adds take the lowest free blocks
// hole after hole, and its frees give back files scattered in many small runs, so that a step
// touches tens of holes: a bit a block, with a bit above for each word that has no free block
// left (and so on up to one word), finds each next hole in a few word operations and frees a run
// in the words it spans, where a tree of holes walks down and back up for each (ten times as long
// on blocksim's benchmark). The holes and the largest are counted per 4,096 blocks, and per 64 of
// those and so on, made anew only where blocks changed since they were last asked for.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bit_words.hpp"
#include "holes.hpp"

namespace blockmodel {

// Each step of the lowest rule goes through a few of these for every hole it takes or frees:
// they are written here, where the compiler can fit them into the rule's loop.
class FreeBits {
public:
    FreeBits() = default;
    // `blocks` free blocks, at least 1. The bits are memory the system gives zeroed and untouched,
    // so that a large storage costs memory only where files have been.
    explicit FreeBits(Block blocks);

    using Word = bitwords::Word;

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
    // The blocks of `taken`, free blocks of word `word`, are in use.
    void takeInWord(std::size_t word, Word taken) { markWord(word, taken, true); }
    // Blocks first to first + count - 1, all free, are in use.
    void take(Block first, Block count);
    // Blocks first to first + count - 1, all in use, are free.
    void release(Block first, Block count);

    // The holes and the largest hole: made anew from the 4,096-block pieces whose blocks changed
    // since they were last asked for, and up from them. A take or a release then need not look at
    // the blocks around its run.
    [[nodiscard]] std::size_t holes() const { return whole().holes; }
    [[nodiscard]] Block largest() const { return whole().longest; }

private:
    struct FreeWords {
        void operator()(Word* words) const { std::free(words); }
    };
    // A level's words, all 0 when made.
    struct Bits {
        std::unique_ptr<Word[], FreeWords> words;
        std::size_t count = 0;  // of bits
    };
    // The free blocks of a piece of the storage: the run at its start, the run at its end and
    // the longest, the holes in it (one that goes on past its ends counted too), and whether every
    // block is free.
    struct Span {
        Block first = 0;
        Block last = 0;
        Block longest = 0;
        Block holes = 0;
        bool whole = true;
    };

    // full_[0]'s words, a bit a block, and full_[1]'s, a bit a word of those.
    [[nodiscard]] Word* blockWords() const { return levelWords_[0]; }
    [[nodiscard]] Word* fullWords() const { return levelWords_[1]; }
    // The first of full_[0]'s words from `word` on that has a free block, or their count when
    // there is none.
    [[nodiscard]] std::size_t nextFreeWord(std::size_t word) const;
    // The same under a clear bit of full_[level] from bit `bit` on.
    [[nodiscard]] std::size_t nextFreeWordAbove(std::size_t level, std::size_t bit) const;
    // Blocks first to end - 1 are set in use or free.
    void mark(Block first, Block end, bool inUse);
    // The bits of `mask` in full_[0]'s word `word` are set in use or free.
    void markWord(std::size_t word, Word mask, bool inUse);
    // Bit `bit` of full_[level] is set or cleared, and the levels above follow (none when `level`
    // is past the top).
    void setFull(std::size_t level, std::size_t bit);
    void clearFull(std::size_t level, std::size_t bit);
    // The span of piece `piece` of spans_[level] must be made anew, and those above it.
    void changed(std::size_t piece);
    void changedAbove(std::size_t piece);
    // Makes the span of piece `piece` of spans_[level] anew if it changed, and those below it.
    void refresh(std::size_t level, std::size_t piece) const;
    [[nodiscard]] Span spanOfWords(std::size_t piece) const;
    // The whole storage's span, made anew where it changed.
    [[nodiscard]] const Span& whole() const;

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
    // spans_[0] has a span for each 64 words of full_[0], each level above one for each 64 of
    // the one below; the top level has one, the whole storage's.
    mutable std::vector<std::vector<Span>> spans_;
    // Set for each span of spans_[0] that must be made anew: a byte, tested in one instruction,
    // for nearly every run taken or freed changes a piece. There are always spans above it.
    mutable std::vector<std::uint8_t> stalePieces_;
    // staleAbove_[level - 1] has a bit for each span of spans_[level], set the same way.
    mutable std::vector<std::vector<Word>> staleAbove_;
};

// The next free word is mostly near: in a word that full_[1]'s same word or the one after it
// shows (which of the two is chosen without a branch: it is as good as random), or found further
// up.
inline std::size_t FreeBits::nextFreeWord(std::size_t word) const {
    using namespace bitwords;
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

namespace freebits {

// The lowest run of `free`, a word's free blocks, which has one.
inline FreeBits::RunInWord lowestRun(std::size_t word, FreeBits::Word free) {
    using namespace bitwords;
    const std::uint32_t start = lowestSet(free);
    // Adding the run's lowest bit clears the run and sets the bit above it.
    const Word rest = free + (Word{1} << start);
    const std::uint32_t end = rest == 0 ? std::uint32_t{wordBits} : lowestSet(rest);
    return {word, free & ~rest, free & rest, start, end - start};
}

}  // namespace freebits

inline FreeBits::RunInWord FreeBits::runFrom(std::size_t word) const {
    word = nextFreeWord(word);
    if (word == blockWordCount_) return {};
    // The bits past the storage's end are set: a clear bit is a free block.
    return freebits::lowestRun(word, ~blockWords()[word]);
}

inline FreeBits::RunInWord FreeBits::runAfter(const RunInWord& run) const {
    if (run.above != 0) return freebits::lowestRun(run.word, run.above);
    return runFrom(run.word + 1);
}

// Each level above is looked at only when the word below fills up or stops being full.
inline void FreeBits::setFull(std::size_t level, std::size_t bit) {
    using namespace bitwords;
    for (; level < levels_; ++level, bit /= wordBits) {
        Word& word = levelWords_[level][bit / wordBits];
        word |= bitOf(bit);
        if (word != allSet) return;
    }
}

inline void FreeBits::clearFull(std::size_t level, std::size_t bit) {
    using namespace bitwords;
    for (; level < levels_; ++level, bit /= wordBits) {
        Word& word = levelWords_[level][bit / wordBits];
        const bool wasFull = word == allSet;
        word &= ~bitOf(bit);
        if (!wasFull) return;
    }
}

inline void FreeBits::changed(std::size_t piece) {
    if (stalePieces_[piece] != 0) return;
    stalePieces_[piece] = 1;
    changedAbove(piece / bitwords::wordBits);
}

// Word by word; most runs lie in one. full_[3] and up are told only when full_[2]'s word fills up
// or stops being full, a few times in a hundred.
inline void FreeBits::markWord(std::size_t word, Word mask, bool inUse) {
    using namespace bitwords;
    Word& bits = blockWords()[word];
    // The word's bits in full_[1] and full_[2] are written whether they change or not: whether a
    // word fills up or stops being full, and its word above, is as good as random, a branch the
    // processor would guess wrong a quarter of the time. The blocks taken were free, so that the
    // word was not full before (nor its words above); those released were in use, so that it is
    // not full after.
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
    changed(piece);
}

inline void FreeBits::mark(Block first, Block end, bool inUse) {
    using namespace bitwords;
    const std::size_t lastWord = (end - 1) / wordBits;
    // The bits below `end` in its word: all of them when it ends the word.
    const Word lastMask = allSet >> ((wordBits - end % wordBits) % wordBits);
    Word mask = bitsFrom(first);
    for (std::size_t word = first / wordBits; word < lastWord; ++word, mask = allSet)
        markWord(word, mask, inUse);
    markWord(lastWord, mask & lastMask, inUse);
}

inline void FreeBits::take(Block first, Block count) { mark(first, first + count, true); }

inline void FreeBits::release(Block first, Block count) { mark(first, first + count, false); }

}  // namespace blockmodel
