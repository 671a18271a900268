/*
 * Replays the reference string through three first-in-first-out frames and writes one row for each
 * fault: the reference's position counted from 1, then each frame in use, in slot order.
 * runPagefifo reads the string and writes the header. It then passes each storage piece to
 * traceFaults with the same Frames, so replacement carries over from one piece to the next.
 */
#include "trace.hpp"

#include <algorithm>
#include <charconv>

namespace pagefifo {
namespace {

using console::Console;

constexpr std::string_view pageIndent = "        ";  // a page stands right-aligned in 9 columns

void writeFaultRow(Console& console, std::uint32_t position, const Frames& frames) {
    const console::Room room = console.reserve();
    char* row = std::to_chars(room.begin, room.end, position).ptr;
    const std::vector<char>& slots = frames.frames().slots();
    for (std::size_t f = 0; f < frames.frames().used(); ++f) {
        row = std::copy(pageIndent.begin(), pageIndent.end(), row);
        *row++ = slots[f];
    }
    *row++ = '\n';
    console.commit(row);
}

}  // namespace

void traceFaults(Console& console, std::string_view pages, std::uint32_t firstPosition,
                 Frames& frames) {
    for (std::size_t p = 0; p < pages.size() && !console.failed(); ++p) {
        // With Writes false no reference is a write, so M is neither set nor read.
        if (frames.reference<false>(pages[p]).hit) continue;
        // At most 2^31 - 1 references can be announced, so a position fits 32 bits.
        writeFaultRow(console, firstPosition + static_cast<std::uint32_t>(p), frames);
    }
}

void runPagefifo(Console& console) {
    RefString refString;
    if (!readReferenceString(console, refString)) return;
    console.write("     page1    page2    page3\n");
    Frames frames = emptyFrames();
    for (std::size_t index = 0; index * RefString::pieceSize < refString.size; ++index) {
        // A piece's first position is its offset plus one: with pieces of 2^20 pages, piece 1
        // starts at position 1048577.
        traceFaults(console, piece(refString, index),
                    static_cast<std::uint32_t>(index * RefString::pieceSize + 1), frames);
    }
}

}  // namespace pagefifo
