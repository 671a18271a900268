// Blocks of a storage area, and runs of them.
#pragma once

#include <cstdint>

namespace blockmodel {

// A block's number, from 0; a count of blocks.
using Block = std::uint32_t;

// The largest storage: its blocks are numbered in 31 bits.
inline constexpr Block mostBlocks = 2147483647;

// Blocks first to first + count - 1.
struct Range {
    Block first;
    Block count;
};

}  // namespace blockmodel
