/*
 * The in-memory streams that tests run a console against. TextInput hands out its steps one read
 * at a time. TextOutput keeps every byte it takes and can fail writes or cut them short when
 * asked. runOnText joins both to a Console, runs a dialogue, and gathers the results into a
 * Transcript.
 */
#include "text_streams.hpp"

#include <algorithm>
#include <cerrno>
#include <sstream>

namespace console {

Transfer TextInput::read(char* into, std::size_t size) {
    ++reads;
    // Once every step has been used, each further read answers 0 bytes and no error, which is the
    // end of the input.
    if (step_ == steps_.size()) return {0, 0};
    InputStep& step = steps_[step_];
    if (step.error != 0) {
        ++step_;
        return {0, step.error};
    }
    // For example, a step "hello" read with size 2 gives "he" and keeps "llo" for the next read.
    // The step advances only once it is empty.
    const std::size_t count = std::min(size, step.bytes.size());
    std::copy_n(step.bytes.data(), count, into);
    step.bytes.erase(0, count);
    if (step.bytes.empty()) ++step_;
    return {count, 0};
}

Transfer TextOutput::write(const char* from, std::size_t size) {
    // Queued errors come first, one for each write, even when no room is left.
    if (!errors.empty()) {
        const int error = errors.front();
        errors.erase(errors.begin());
        return {0, error};
    }
    if (room == 0) return {0, ENOSPC};
    // The count is the least of the size asked, the per-write limit and the room left. For
    // example, with room 10 and a limit of 4, a write of 6 takes 4.
    const std::size_t count = std::min({size, maxPerWrite, room});
    room -= count;
    text.append(from, count);
    writes.emplace_back(from, count);
    return {count, 0};
}

Transcript runOnText(std::string_view input, void (*dialogue)(Console&), Destination destination) {
    TextInput in(input);
    TextOutput out;
    TextOutput errors;
    int status = 0;
    {
        Console console(in, out, destination);
        dialogue(console);
        status = finish(console, "session", errors);
    }
    return {out.text, errors.text, status, out.clearedAt};
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

}  // namespace console
