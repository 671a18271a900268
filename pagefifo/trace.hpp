// pagefifo: the reference string read (reference_string.hpp), then a row for every fault of
// first-in-first-out replacement over three frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console.hpp"
#include "frames.hpp"
#include "reference_string.hpp"
#include "rules/fifo.hpp"

namespace pagefifo {

constexpr int frameCount = 3;

// The three frames, replaced first in, first out. They fill in order 0, 1, 2 and never empty
// again, so only the frames in use are searched: no page can match an empty frame, whatever byte
// it holds.
using Frames = pagemodel::Replacement<char, pagemodel::SlotSearch<char>, pagemodel::FifoRule>;

inline Frames emptyFrames() {
    return {frameCount, pagemodel::SlotSearch<char>(),
            pagemodel::FifoRule(pagemodel::RuleSettings{frameCount, 0, 8, 8, nullptr, 0})};
}

// Replays `pages`, the references from number `firstPosition` on, against the frames and writes a
// row for every fault; hits write nothing.
void traceFaults(console::Console& console, std::string_view pages, std::uint32_t firstPosition,
                 Frames& frames);

// The whole pagefifo session: the count, the pages, the header and the fault rows.
void runPagefifo(console::Console& console);

}  // namespace pagefifo
