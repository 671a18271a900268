// What the page's explorers take, in one place: the page is told them (limits()) and writes none
// of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

namespace explorer {

// A grid has a column per reference and a row per frame, a strip a row per step and a cell per
// block: beyond these they could not be read.
inline constexpr std::size_t maxReferences = 2000;
inline constexpr std::size_t maxFrames = 32;
inline constexpr std::size_t maxBlocks = 1024;
inline constexpr std::size_t maxOperations = 2000;
// References drawn from a seed are pages 0 to this less one at most.
inline constexpr std::size_t maxGeneratedPages = 1000;
// A seed may be any 64-bit number.
inline constexpr auto anySeed = std::numeric_limits<std::uint64_t>::max();
// The chart of faults goes up to at least this many frames, and on to one more than the distinct
// pages (beyond that every policy faults only on first uses) up to chartFramesCap, or to the
// frames chosen if they are more.
inline constexpr std::size_t chartFramesAtLeast = 7;
inline constexpr std::size_t chartFramesCap = 20;
// The storage is given for at most this many steps at a time: the page draws a window of them.
inline constexpr std::size_t maxMapSteps = 100;

// The limits as the page reads them: {"frames":32,"references":2000,...}, with the ranges of the
// page replacement settings (tick, bits, tau) and their defaults ({"defaults":{"tick":4,...}}),
// and the largest access and longest access line of a lackey trace (accessBytes, accessLine).
std::string limits();

}  // namespace explorer
