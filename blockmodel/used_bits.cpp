/*
 * Builds the levels of used bits for a storage and climbs them to find the next block word that
 * still has a free block.
 */
#include "used_bits.hpp"

#include <new>

namespace blockmodel {
using namespace basics::bitwords;

UsedBits::UsedBits(Block blocks) {
    std::size_t bits = blocks;
    do {
        const std::size_t words = wordsFor(bits);
        Bits level{std::unique_ptr<Word[], FreeWords>(
                       static_cast<Word*>(std::calloc(words + 1, sizeof(Word)))),
                   bits};
        if (!level.words) throw std::bad_alloc();
        // The last word's bits past the storage's end are set as if in use. With 65 blocks, word 1
        // keeps bit 0 clear and has bits 1 to 63 set.
        if (bits % wordBits != 0) level.words[words - 1] = bitsFrom(bits);
        level.words[words] = allSet;
        full_.push_back(std::move(level));
        bits = words;
    } while (bits > 1 || full_.size() < 3);
    levels_ = full_.size();
    for (std::size_t level = 0; level < levels_; ++level)
        levelWords_.at(level) = full_[level].words.get();
    blockWordCount_ = wordsFor(blocks);
    summary_ = BitSummary(blockWords(), blocks);
}

// Up the levels until a word has a clear bit at or after the place, then down its lowest ones to
// full_[0]'s word.
std::size_t UsedBits::nextFreeWordAbove(std::size_t level, std::size_t bit) const {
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

}  // namespace blockmodel
