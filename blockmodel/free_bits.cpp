#include "free_bits.hpp"

#include <algorithm>
#include <new>

namespace blockmodel {
using namespace bitwords;

FreeBits::FreeBits(Block blocks) {
    std::size_t bits = blocks;
    do {
        const std::size_t words = wordsFor(bits);
        Bits level{std::unique_ptr<Word[], FreeWords>(
                       static_cast<Word*>(std::calloc(words + 1, sizeof(Word)))),
                   bits};
        if (!level.words) throw std::bad_alloc();
        if (bits % wordBits != 0) level.words[words - 1] = bitsFrom(bits);
        level.words[words] = allSet;
        full_.push_back(std::move(level));
        bits = words;
    } while (bits > 1 || full_.size() < 3);
    levels_ = full_.size();
    for (std::size_t level = 0; level < levels_; ++level)
        levelWords_.at(level) = full_[level].words.get();
    blockWordCount_ = wordsFor(blocks);
    // Every piece is free but the last, which may end in blocks past the storage's end.
    std::size_t pieces = wordsFor(wordsFor(blocks));
    const Block pieceBlocks = wordBits * wordBits;
    spans_.emplace_back(pieces, Span{pieceBlocks, pieceBlocks, pieceBlocks, 1, true});
    stalePieces_.assign(pieces, 0);
    spans_[0].back() = spanOfWords(pieces - 1);
    do {
        pieces = wordsFor(pieces);
        spans_.emplace_back(pieces);
        staleAbove_.emplace_back(wordsFor(pieces), allSet);
    } while (pieces > 1);
    refresh(spans_.size() - 1, 0);
}

// Up the levels until a word has a clear bit at or after the place, then down its lowest ones to
// full_[0]'s word.
std::size_t FreeBits::nextFreeWordAbove(std::size_t level, std::size_t bit) const {
    for (; level < levels_; ++level) {
        const std::size_t word = bit / wordBits;
        if (word >= wordsFor(full_[level].count)) return blockWordCount_;
        const Word clear = ~levelWords_[level][word] & bitsFrom(bit);
        if (clear == 0) {
            bit = word + 1;
            continue;
        }
        bit = word * wordBits + lowestSet(clear);
        while (--level > 0) bit = bit * wordBits + lowestSet(~levelWords_[level][bit]);
        return bit;
    }
    return blockWordCount_;
}

// A stale piece's pieces above are stale already.
void FreeBits::changedAbove(std::size_t piece) {
    for (std::vector<Word>& stale : staleAbove_) {
        Word& word = stale[piece / wordBits];
        if ((word & bitOf(piece)) != 0) return;
        word |= bitOf(piece);
        piece /= wordBits;
    }
}

namespace {

// The span of two pieces side by side: a hole across the border is one.
template <typename Span>
Span join(const Span& low, const Span& high) {
    const Block across = low.last > 0 && high.first > 0 ? 1 : 0;
    return {low.whole ? low.first + high.first : low.first,
            high.whole ? low.last + high.last : high.last,
            std::max({low.longest, high.longest, low.last + high.first}),
            low.holes + high.holes - across, low.whole && high.whole};
}

}  // namespace

FreeBits::Span FreeBits::spanOfWords(std::size_t piece) const {
    Span span;
    const std::size_t end = std::min(wordsFor(full_[0].count), (piece + 1) * wordBits);
    for (std::size_t word = piece * wordBits; word < end; ++word) {
        const Word inUse = full_[0].words[word];
        Span ofWord{0, 0, 0, 0, false};
        if (inUse == 0) {
            ofWord = {wordBits, wordBits, wordBits, 1, true};
        } else if (inUse != allSet) {
            ofWord.first = lowestSet(inUse);
            ofWord.last = leadingClear(inUse);
            for (Word run = ~inUse; run != 0; run &= run << 1U) ++ofWord.longest;
            // A hole starts at each free block whose block below is in use.
            for (Word starts = ~inUse & (inUse << 1U | 1U); starts != 0; starts &= starts - 1)
                ++ofWord.holes;
        }
        span = join(span, ofWord);
    }
    return span;
}

// `level` is 1 or above: the spans of spans_[0] are made from the words, each when its byte says.
void FreeBits::refresh(std::size_t level, std::size_t piece) const {  // NOLINT(misc-no-recursion)
    Word& stale = staleAbove_[level - 1][piece / wordBits];
    if ((stale & bitOf(piece)) == 0) return;
    stale &= ~bitOf(piece);
    if (piece >= spans_[level].size()) return;  // a bit past the last piece
    const std::vector<Span>& below = spans_[level - 1];
    const std::size_t end = std::min(below.size(), (piece + 1) * wordBits);
    if (level == 1) {
        for (std::size_t at = piece * wordBits; at < end; ++at) {
            if (stalePieces_[at] == 0) continue;
            stalePieces_[at] = 0;
            spans_[0][at] = spanOfWords(at);
        }
    } else {
        for (Word staleBelow = staleAbove_[level - 2][piece]; staleBelow != 0;
             staleBelow &= staleBelow - 1)
            refresh(level - 1, piece * wordBits + lowestSet(staleBelow));
    }
    Span span;
    for (std::size_t at = piece * wordBits; at < end; ++at) span = join(span, below[at]);
    spans_[level][piece] = span;
}

const FreeBits::Span& FreeBits::whole() const {
    static const Span none{0, 0, 0, 0, false};
    if (spans_.empty()) return none;
    refresh(spans_.size() - 1, 0);
    return spans_.back()[0];
}

}  // namespace blockmodel
