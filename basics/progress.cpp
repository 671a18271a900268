#include "progress.hpp"

namespace basics {

namespace {

constexpr std::chrono::milliseconds quiet{1000};   // before the first line
constexpr std::chrono::milliseconds between{250};  // between lines

}  // namespace

Progress::Progress(console::Streams& streams, std::string_view program, Now now)
    : said_(streams.errors),
      errors_(streams.errorsWatched ? &streams.errors : nullptr),
      program_(program),
      now_(now),
      start_(now()),
      last_(start_) {}

void Progress::show(std::string_view what, std::size_t done, std::size_t total) {
    if (errors_ == nullptr) return;
    const Clock::time_point at = now_();
    if (at - start_ < quiet || (shownLength_ > 0 && at - last_ < between)) return;
    last_ = at;
    std::string line = program_ + ": " + std::string(what) + " " + std::to_string(done);
    if (total > 0) line += " of " + std::to_string(total);
    writeOver(line);
}

void Progress::clear() {
    if (errors_ == nullptr || shownLength_ == 0) return;
    writeOver("");
    shownLength_ = 0;
}

// A sentence that cannot be written is left unsaid, as a progress line is.
void Progress::say(std::string_view sentence) {
    clear();
    const std::string line = program_ + ": " + std::string(sentence) + "\n";
    (void)console::writeAll(said_, line.data(), line.size());
}

// Back to the line's start and the new text; blanks over what is left of an older, longer one, and
// back again to leave the cursor after the text. A progress line that cannot be written is left
// unsaid: standard error is where it would be reported.
void Progress::writeOver(const std::string& line) {
    std::string text = "\r" + line;
    if (line.size() < shownLength_) {
        text.append(shownLength_ - line.size(), ' ');
        text += "\r" + line;
    }
    (void)console::writeAll(*errors_, text.data(), text.size());
    shownLength_ = line.size();
}

}  // namespace basics
