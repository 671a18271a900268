#pragma once

#include <cstddef>

#include "console.hpp"

namespace blockalloc {

// The whole blockalloc session: asks for the number of blocks, then runs the menu until End or
// the end of the input.
void runBlockalloc(console::Console& console);
// The same with at most `mostBlocks` blocks to the map: a larger count is answered as one the
// memory cannot hold. (A fuzzer keeps its runs small this way, and still reaches that answer.)
void runBlockalloc(console::Console& console, std::size_t mostBlocks);

// Told what a session does to its storage, as it does it: the page replays a session's storage in
// its allocation explorer from this.
class StorageWatcher {
public:
    StorageWatcher() = default;
    StorageWatcher(const StorageWatcher&) = delete;
    StorageWatcher& operator=(const StorageWatcher&) = delete;
    // The storage is to have `blocks` blocks, as typed; false ends the session there.
    virtual bool created(int blocks) = 0;
    // `blocks` blocks were placed under `name` (the lowest free ones).
    virtual void placed(char name, int blocks) = 0;
    // Every block of `name` was freed.
    virtual void freed(char name) = 0;

protected:
    ~StorageWatcher() = default;
};

// The session of runBlockalloc(console, mostBlocks), `watcher` told what it does to the storage.
void runBlockalloc(console::Console& console, std::size_t mostBlocks, StorageWatcher& watcher);

}  // namespace blockalloc
