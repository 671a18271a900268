// Blocks of a storage area, runs of them, and the files that hold them.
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

// A file's number, each name's in the order first seen (names.hpp).
using FileId = std::uint32_t;

// A run of a file: a maximal run of blocks holding its name.
struct FileRun {
    FileId file;
    Range blocks;
};

}  // namespace blockmodel
