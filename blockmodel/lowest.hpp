// The rule of blockalloc, and of blocksim's `lowest` policy: a file takes the lowest-numbered free
// blocks, contiguous or not, hole after hole from the lowest, the last one only as far as needed.
// Written once for any storage: blockalloc runs it on its map of bytes, the model on its map of
// bits.
#pragma once

#include <algorithm>
#include <cstddef>

namespace blockmodel {

// Storage gives firstHole() and holeAfter(hole), each a hole or an empty one (size 0) when there
// is none, and take(hole, count), which gives the file the lowest `count` blocks of the hole. A
// hole is a run of free blocks above those of the hole before; a map of bits gives its runs cut at
// the borders of its words.
// Takes `blocks` blocks, or every free block if there are fewer.
template <typename Storage>
void placeInLowestHoles(Storage& storage, std::size_t blocks) {
    if (blocks == 0) return;
    for (auto hole = storage.firstHole(); hole.size > 0; hole = storage.holeAfter(hole)) {
        const std::size_t count = std::min<std::size_t>(blocks, hole.size);
        storage.take(hole, count);
        blocks -= count;
        if (blocks == 0) return;
    }
}

}  // namespace blockmodel
