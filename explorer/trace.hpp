// A trace file opened in the page's explorer: its references read as the file arrives in pieces,
// words or valgrind lackey lines (told apart by its first lines), and the faults against frames
// charted from them a policy, or a frame count, at a time, so that the page can show how far the
// work has gone and stop it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input_watch.hpp"
#include "lackey.hpp"
#include "pages.hpp"
#include "word_cutter.hpp"

namespace explorer {

// A trace's format is told from its first lines, this many bytes of them at most.
inline constexpr std::size_t traceHeadBytes = 65536;
// Every frame count is charted up to this many, and beyond, counts about this much apart.
inline constexpr std::size_t everyFrameUpTo = 32;
inline constexpr double frameStep = 1.15;
// The most frame counts charted: a trace's distinct pages are many more (pagesim's --compare
// goes as far).
inline constexpr std::size_t mostTraceFrames = 65536;

// The frame counts charted for `distinctPages` pages: every one up to everyFrameUpTo, then each
// about frameStep times the one before, ending at the distinct pages (at most mostTraceFrames).
std::vector<std::size_t> traceFrames(std::size_t distinctPages);

class Trace {
public:
    // `format` "words", "lackey" or "" (told from the trace's lines); `pageSize` and `accesses` as
    // pagesim takes them. Whether they can be read: else the error to show.
    static std::optional<std::string> settingsError(std::string_view format,
                                                    std::string_view pageSize,
                                                    std::string_view accesses);
    // Settings that settingsError() took.
    Trace(std::string_view format, std::string_view pageSize, std::string_view accesses);

    // The next piece of the file.
    void feed(std::string_view piece);
    // The file, named `name`, has ended: {"format":"lackey","references":N,"distinct":D,
    // "said":"ls.trace: 505,888 references (a valgrind lackey trace, pages of 4096 bytes),
    // 1,234 distinct pages.","first":"0x4016c,0x4016d,..." (as many as the explorer draws,
    // separated by commas), "frames":[the frame counts charted]}; lines of a lackey trace that
    // were skipped are said after the pages ("3 lines skipped: ..."). A file that is binary or
    // holds no page reference is refused: {"error":"NAME: binary (a NUL byte at byte 0), not a
    // trace."}, "NAME: a valgrind log without memory accesses: run lackey with --trace-mem=yes.".
    std::string finish(std::string_view name);

    // The faults of `policy` ("fifo", "lru", ...) at the frame counts charted: a stack algorithm's
    // from one pass over the references ({"faults":[...]}), the others' at the `index`-th frame
    // count alone ({"faults":[f]}), with `settings` in the fragment's words (seed, tick, bits,
    // tau); or {"error":...}.
    std::string faults(std::string_view policy, std::size_t index, std::string_view settings);

private:
    void take(std::string_view piece);
    void decideFormat();
    // Why the file read is not a trace, in a sentence, or nothing.
    [[nodiscard]] std::optional<std::string> whatItIsNot(std::string_view name) const;

    pagemodel::InputWatch watch_;
    std::optional<bool> lackey_;  // the format, once known
    std::string head_;            // the first bytes, kept until the format is known
    std::uint64_t pageSize_;
    pagemodel::Accesses accesses_;
    pagemodel::References references_;
    pagemodel::PageNumbers numbers_;
    basics::WordCutter words_;
    std::optional<pagemodel::LackeyReader> lackeyReader_;
    std::vector<std::size_t> frames_;
};

}  // namespace explorer
