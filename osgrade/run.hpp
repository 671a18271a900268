// Running an untrusted program once: in a fresh empty folder of its own, removed afterwards; with
// a minimal environment (PATH, LANG=C, HOME the folder); in a process group of its own, all of it
// killed at the limit and at the end, so that no child outlives the run; with limits on CPU time,
// address space, file size and core files. Its standard output is read as it comes and never
// more than the limit kept; its standard error is kept only in its first bytes. POSIX only. (The
// sandbox around the runs is runner.hpp's.)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace osgrade {

struct Limits {
    double seconds = 2;             // of wall time, and of CPU time
    std::uint64_t memoryMiB = 512;  // of address space
    std::uint64_t outputBytes = 16U << 20U;
    std::uint64_t fileBytes = 16U << 20U;  // the largest file it may write
};

enum class Ending { exited, signalled, timedOut, tooMuchOutput, notStarted };

struct Run {
    Ending ending = Ending::notStarted;
    int code = 0;        // the exit status, or the signal
    std::string output;  // standard output, at most the limit
    std::string errors;  // the first bytes of standard error
    double seconds = 0;  // of wall time
    std::string why;     // for notStarted: what went wrong, in words
};

// Runs `command` (a program's path and its arguments) once, `input` on its standard input and
// then the end of it, in a fresh folder made in `root` and removed afterwards.
Run runOnce(const std::vector<std::string>& command, std::string_view input, const Limits& limits,
            const std::string& root);

// $TMPDIR when it is an absolute path, else /tmp.
std::string temporaryRoot();

// A fresh folder for a job's runs in $TMPDIR (or /tmp), or "" and `why` says why not.
std::string makeJobFolder(std::string& why);

// Whether `path` is a folder makeJobFolder() made: only such a folder is ever emptied.
bool isJobFolder(const std::string& path);

// Removes everything in the job folder `path` but the folder itself: what a run left beside its
// own folder is not there for the next run.
void emptyJobFolder(const std::string& path);

// The environment a program gets in `folder`: PATH, LANG=C and HOME the folder.
std::vector<std::string> environmentFor(const std::string& folder);

// Removes `path` and all below it, following no link, making each folder writable first (a
// program may have taken that away).
void removeFolder(const std::string& path);

// The name of signal `signal`: "SIGSEGV", or "signal 40".
std::string signalName(int signal);

// Makes this process the one that adopts the orphans of the programs it runs (on Linux), so that
// a child a program left behind that leaves its process group can still be ended. Call once,
// before any run.
void adoptOrphans();

}  // namespace osgrade
