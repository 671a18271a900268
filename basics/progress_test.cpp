#include "progress.hpp"

#include <gtest/gtest.h>

#include "text_streams.hpp"

namespace basics {
namespace {

// A clock that the test moves.
Progress::Clock::time_point fakeNow;
Progress::Clock::time_point readFakeClock() { return fakeNow; }
void advance(int milliseconds) { fakeNow += std::chrono::milliseconds(milliseconds); }

struct Watched {
    console::TextInput in{""};
    console::TextOutput out;
    console::TextOutput errors;
    console::Streams streams{in, out, errors, console::Destination::terminal};
};

// Quiet for a second, then a line written over in place no more than four times a second,
// padded where it shrinks, and wiped once; never a word when nobody watches.
TEST(Progress, OneLineOverItselfOnlyWhereSomeoneWatchesAndOnlyForLongWork) {
    Watched shown;
    shown.streams.errorsWatched = true;
    Watched piped;
    for (Watched* watched : {&shown, &piped}) {
        fakeNow = {};
        Progress progress(watched->streams, "pagesim", readFakeClock);
        advance(900);
        progress.show("FIFO, frame counts:", 3, 10);
        advance(100);
        progress.show("FIFO, frame counts:", 4, 10);
        advance(200);
        progress.show("FIFO, frame counts:", 5, 10);
        advance(50);
        progress.show("references read:", 7);
        progress.clear();
        progress.clear();
    }
    EXPECT_EQ(shown.errors.text,
              "\rpagesim: FIFO, frame counts: 4 of 10"
              "\rpagesim: references read: 7         \rpagesim: references read: 7"
              "\r                           \r");
    EXPECT_EQ(piped.errors.text, "");
    EXPECT_EQ(shown.out.text + piped.out.text, "");
}

}  // namespace
}  // namespace basics
