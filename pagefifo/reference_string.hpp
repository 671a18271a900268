// pagefifo's reading of a reference string: its two prompts, the count, then that many pages, kept
// as read. The page's explorer reads a pagefifo session's input with it too.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console.hpp"
#include "memory.hpp"

namespace pagefifo {

// The reference string as read: pieces filled one after another, so that storage grows with the
// pages actually read, by at most one piece beyond them, and pages are never copied. Enough
// pieces for the largest count that can be announced.
struct RefString {
    static constexpr std::size_t pieceSize = std::size_t{1} << 20;
    static constexpr std::size_t maxPieces = (std::size_t{1} << 31) / pieceSize;
    std::array<console::Bytes, maxPieces> pieces;
    std::size_t size = 0;
};

enum class Stored { all, tooMany };

// Reads up to `count` pages into `refString`; fewer if the input ends first. tooMany when the
// memory for them runs out.
Stored readPages(console::Console& console, std::int32_t count, RefString& refString);

// The prompts and what they read: the count, then that many pages. False when nothing is to be
// traced: the input ended before a count, or a read, a write or the memory failed.
bool readReferenceString(console::Console& console, RefString& refString);

// Piece `index` of the reference string, as many pages of it as were read.
std::string_view piece(const RefString& refString, std::size_t index);

}  // namespace pagefifo
