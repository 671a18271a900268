// Memory that runs out: the one rule of every program, on every system and in the browser.
//
// - What a person asks for in one piece, and the dialogue can refuse (blockalloc's map,
//   pagefifo's pages), comes from allocateBytes() below: an empty pointer when it cannot be had,
//   never an exception or an abort, and the dialogue answers in its own words.
// - Everything else comes from the standard containers, which throw std::bad_alloc. A program
//   whose input fills them (pagesim's references and names) catches it once, at its top, and ends
//   with "PROGRAM: not enough memory ..." and status 1; its browser build is made to catch
//   exceptions (Emscripten leaves that off unless asked: pagesim/CMakeLists.txt asks). The
//   programs the page runs keep to the first way, and the explorer's inputs are bounded.
//
// (operator new(std::nothrow) aborts where the C++ runtime is built without exceptions, as it is
// for the browser, so the bytes of the first way come from malloc.)
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

namespace console {

struct FreeBytes {
    void operator()(char* bytes) const { std::free(bytes); }
};

using Bytes = std::unique_ptr<char[], FreeBytes>;

// `size` bytes, not initialised, or an empty pointer when the memory cannot be had.
inline Bytes allocateBytes(std::size_t size) {
    return Bytes(static_cast<char*>(std::malloc(size > 0 ? size : 1)));
}

}  // namespace console
