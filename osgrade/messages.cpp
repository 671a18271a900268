/*
 * Turns a run request and a run's result into flat bytes and back. Numbers take eight bytes, least
 * significant first, and texts take their length then their bytes, in a fixed order the readers
 * follow. A reader refuses a message that ends early, claims more bytes than it holds, or has
 * bytes left over. Durations travel as whole microseconds.
 */
#include "messages.hpp"

namespace osgrade {
namespace {

// A message: numbers of 8 bytes, least significant first, and texts, each its length first.
class Writing {
public:
    void number(std::uint64_t value) {
        // 258 is written as 02 01 then six zero bytes, whatever the host's byte order.
        for (unsigned i = 0; i < 8; ++i) bytes_.push_back(static_cast<char>(value >> (8U * i)));
    }
    void text(std::string_view value) {
        number(value.size());
        bytes_.append(value);
    }
    std::string take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

// Reads the parts of a message in turn; each read fails, and changes nothing, past its end.
class Reading {
public:
    explicit Reading(std::string_view bytes) : bytes_(bytes) {}
    bool number(std::uint64_t& value) {
        if (bytes_.size() < 8) return false;
        value = 0;
        // Built from the last byte down, the reverse of Writing::number.
        for (std::size_t i = 8; i-- > 0;)
            value = value << 8U | static_cast<unsigned char>(bytes_[i]);
        bytes_.remove_prefix(8);
        return true;
    }
    bool text(std::string& value) {
        std::uint64_t size = 0;
        if (bytes_.size() < 8) return false;
        // The length is read from a copy, so bytes_ changes only once the whole text is known to
        // be there.
        Reading(bytes_.substr(0, 8)).number(size);
        // bytes_ holds at least 8 here, so the subtraction cannot wrap.
        if (size > bytes_.size() - 8) return false;
        bytes_.remove_prefix(8);
        const auto length = static_cast<std::size_t>(size);  // within bytes_, checked above
        value.assign(bytes_.substr(0, length));
        bytes_.remove_prefix(length);
        return true;
    }
    [[nodiscard]] bool done() const { return bytes_.empty(); }

private:
    std::string_view bytes_;
};

std::uint64_t microseconds(double seconds) {
    // Negative, zero, NaN and 1e12 seconds or more become 0; 0.5 gives 500000.
    return seconds > 0 && seconds < 1e12 ? static_cast<std::uint64_t>(seconds * 1e6) : 0;
}

}  // namespace

std::string requestBytes(const Request& request) {
    Writing writing;
    // The word count goes first so the reader knows how many texts follow.
    writing.number(request.command.size());
    for (const std::string& word : request.command) writing.text(word);
    writing.text(request.input);
    writing.number(microseconds(request.limits.seconds));
    writing.number(request.limits.memoryMiB);
    writing.number(request.limits.outputBytes);
    writing.number(request.limits.fileBytes);
    return writing.take();
}

bool readRequest(std::string_view bytes, Request& request) {
    Reading reading(bytes);
    std::uint64_t count = 0;
    // A command of no words, or of more than mostWords, is refused before any room is made for it.
    if (!reading.number(count) || count == 0 || count > mostWords) return false;
    request.command.assign(static_cast<std::size_t>(count), std::string());
    for (std::string& word : request.command)
        if (!reading.text(word)) return false;
    std::uint64_t micros = 0;
    if (!reading.text(request.input) || !reading.number(micros) ||
        !reading.number(request.limits.memoryMiB) || !reading.number(request.limits.outputBytes) ||
        !reading.number(request.limits.fileBytes))
        return false;
    request.limits.seconds = static_cast<double>(micros) / 1e6;
    // Bytes left over make the request invalid.
    return reading.done();
}

std::string answerBytes(const Run& run) {
    Writing writing;
    writing.number(static_cast<std::uint64_t>(run.ending));
    // Sign-extended so a negative code survives: -1 is written as eight 0xFF bytes and read back
    // as -1.
    writing.number(static_cast<std::uint64_t>(static_cast<std::int64_t>(run.code)));
    writing.text(run.output);
    writing.text(run.errors);
    writing.number(microseconds(run.seconds));
    writing.text(run.why);
    return writing.take();
}

bool readAnswer(std::string_view bytes, Run& run) {
    Reading reading(bytes);
    std::uint64_t ending = 0;
    std::uint64_t code = 0;
    std::uint64_t micros = 0;
    // An ending above notStarted's value is refused before the cast below.
    if (!reading.number(ending) || ending > static_cast<std::uint64_t>(Ending::notStarted) ||
        !reading.number(code) || !reading.text(run.output) || !reading.text(run.errors) ||
        !reading.number(micros) || !reading.text(run.why) || !reading.done())
        return false;
    run.ending = static_cast<Ending>(ending);
    run.code = static_cast<int>(static_cast<std::int64_t>(code));
    run.seconds = static_cast<double>(micros) / 1e6;
    return true;
}

}  // namespace osgrade
