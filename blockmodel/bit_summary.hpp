// The holes of a map of bits and the largest of them, counted per piece of 4,096 blocks (64
// words), per 64 pieces and so on up to the whole storage. A piece is counted again only once its
// blocks have changed and the figures are asked for, and a level above only where a piece below
// it changed: a take or a release need not look at the blocks around its run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bit_words.hpp"
#include "blocks.hpp"

namespace blockmodel {

class BitSummary {
public:
    using Word = basics::bitwords::Word;

    BitSummary() = default;
    // The summary of the map of `blocks` blocks whose words are at `words`, a bit a block set
    // when the block is in use, the bits past the end set. The words stay where they are for the
    // summary's life; every block is free now.
    BitSummary(const Word* words, Block blocks);

    // The blocks of piece `piece` (its 64 words) changed.
    void changed(std::size_t piece) {
        if (stalePieces_[piece] != 0) return;
        stalePieces_[piece] = 1;
        changedAbove(piece / basics::bitwords::wordBits);
    }

    [[nodiscard]] std::size_t holes() const { return whole().holes; }
    [[nodiscard]] Block largest() const { return whole().longest; }

private:
    // The free blocks of a piece of the storage: the counts of free blocks at its start and at
    // its end, the longest run of them, the holes in it (one that goes on past its ends counted
    // too), and whether every block is free.
    struct Span {
        Block freeAtStart = 0;
        Block freeAtEnd = 0;
        Block longest = 0;
        Block holes = 0;
        bool whole = true;
    };

    void changedAbove(std::size_t piece);
    // Makes the span of piece `piece` of spans_[level] anew if it changed, and those below it.
    void refresh(std::size_t level, std::size_t piece) const;
    [[nodiscard]] Span spanOfWords(std::size_t piece) const;
    // The whole storage's span, made anew where it changed.
    [[nodiscard]] const Span& whole() const;

    const Word* words_ = nullptr;
    std::size_t wordCount_ = 0;
    // spans_[0] has a span for each 64 words, each level above one for each 64 of the one below;
    // the top level has one, the whole storage's.
    mutable std::vector<std::vector<Span>> spans_;
    // Set for each span of spans_[0] that must be made anew: a byte, tested in one instruction.
    // There are always spans above it.
    mutable std::vector<std::uint8_t> stalePieces_;
    // staleAbove_[level - 1] has a bit for each span of spans_[level], set the same way.
    mutable std::vector<std::vector<Word>> staleAbove_;
};

}  // namespace blockmodel
