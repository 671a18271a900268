#include "bit_summary.hpp"

#include <algorithm>

namespace blockmodel {
using namespace basics::bitwords;

namespace {

// The span of two pieces side by side: a hole across the border is one.
template <typename Span>
Span join(const Span& low, const Span& high) {
    const Block across = low.freeAtEnd > 0 && high.freeAtStart > 0 ? 1 : 0;
    return {low.whole ? low.freeAtStart + high.freeAtStart : low.freeAtStart,
            high.whole ? low.freeAtEnd + high.freeAtEnd : high.freeAtEnd,
            std::max({low.longest, high.longest, low.freeAtEnd + high.freeAtStart}),
            low.holes + high.holes - across, low.whole && high.whole};
}

}  // namespace

BitSummary::BitSummary(const Word* words, Block blocks)
    : words_(words), wordCount_(wordsFor(blocks)) {
    // Every piece is free but the last, which may end in blocks past the storage's end.
    std::size_t pieces = wordsFor(wordCount_);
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

// A stale piece's pieces above are stale already.
void BitSummary::changedAbove(std::size_t piece) {
    for (std::vector<Word>& stale : staleAbove_) {
        Word& word = stale[piece / wordBits];
        if ((word & bitOf(piece)) != 0) return;
        word |= bitOf(piece);
        piece /= wordBits;
    }
}

BitSummary::Span BitSummary::spanOfWords(std::size_t piece) const {
    Span span;
    const std::size_t end = std::min(wordCount_, (piece + 1) * wordBits);
    for (std::size_t word = piece * wordBits; word < end; ++word) {
        const Word inUse = words_[word];
        Span ofWord{0, 0, 0, 0, false};
        if (inUse == 0) {
            ofWord = {wordBits, wordBits, wordBits, 1, true};
        } else if (inUse != allSet) {
            ofWord.freeAtStart = lowestSet(inUse);
            ofWord.freeAtEnd = leadingClear(inUse);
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
void BitSummary::refresh(std::size_t level, std::size_t piece) const {  // NOLINT(misc-no-recursion)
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

const BitSummary::Span& BitSummary::whole() const {
    static const Span none{0, 0, 0, 0, false};
    if (spans_.empty()) return none;
    refresh(spans_.size() - 1, 0);
    return spans_.back()[0];
}

}  // namespace blockmodel
