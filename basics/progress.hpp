// Work that may take long says how far it has gone, so that a long wait does not look like a hang:
// on standard error, when that is a terminal a person watches, one line written over in place
// ("pagesim: FIFO, frame counts: 1200 of 65536"), from a second after the work began, at most
// four times a second, and wiped before the results are written. To a pipe, a file or a script's
// log it writes nothing. What the work has to say of its input (say()) is written wherever standard
// error goes.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "console.hpp"

namespace basics {

class Progress {
public:
    using Clock = std::chrono::steady_clock;
    using Now = Clock::time_point (*)();

    // `now` is the clock, Clock::now but in tests.
    Progress(console::Streams& streams, std::string_view program, Now now = Clock::now);
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    ~Progress() { clear(); }

    // `what` has reached `done` of `total` (0: a total not known), shown if it is time.
    void show(std::string_view what, std::size_t done, std::size_t total = 0);
    // Wipes the line, if one is shown: the results come next.
    void clear();
    // "PROGRAM: SENTENCE" on standard error, to a terminal or not: what a person should know of the
    // input, which is not its result (lines that were skipped).
    void say(std::string_view sentence);

private:
    void writeOver(const std::string& line);

    console::ByteOutput& said_;
    console::ByteOutput* errors_;  // null when nobody watches
    std::string program_;
    Now now_;
    Clock::time_point start_;
    Clock::time_point last_;
    std::size_t shownLength_ = 0;
};

}  // namespace basics
