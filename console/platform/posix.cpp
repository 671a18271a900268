// The standard streams of a POSIX system: read(2) and write(2) on descriptors 0, 1 and 2, and
// poll(2) to wait on a descriptor that is in non-blocking mode.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform.hpp"

namespace platform {
namespace {

// Waits with no timeout until the descriptor is ready for `event`. A poll interrupted by a signal
// is simply made again. Any other failure returns its errno, and 0 means ready. The request's
// revents are not read, so a hang-up or an error on the descriptor also ends the wait, and the
// next read or write is left to report it.
int waitFor(int descriptor, short event) {
    pollfd request{descriptor, event, 0};
    while (poll(&request, 1, -1) < 0) {
        if (errno != EINTR) return errno;
    }
    return 0;
}

// read(2) and write(2) answer -1 and set errno when they fail, so errno has to be taken here
// before any other call can change it. A count of 0 from a read is the end of the input.
console::Transfer transferred(ssize_t result) {
    if (result < 0) return {0, errno};
    return {static_cast<std::size_t>(result), 0};
}

class DescriptorInput final : public console::ByteInput {
public:
    // A read may take fewer bytes than `size`, and it takes 0 at the end of the input.
    console::Transfer read(char* into, std::size_t size) override {
        return transferred(::read(STDIN_FILENO, into, size));
    }
    // This matters only when descriptor 0 is in non-blocking mode and a read answered EAGAIN. On a
    // descriptor that is already readable, poll returns at once.
    int waitUntilReadable() override { return waitFor(STDIN_FILENO, POLLIN); }
};

class DescriptorOutput final : public console::ByteOutput {
public:
    explicit DescriptorOutput(int descriptor) : descriptor_(descriptor) {}
    console::Transfer write(const char* from, std::size_t size) override {
        return transferred(::write(descriptor_, from, size));
    }
    int waitUntilWritable() override { return waitFor(descriptor_, POLLOUT); }
    // The ANSI sequence that clears a terminal.
    int clearScreen() override {
        return console::writeAll(*this, ansiClearScreen.data(), ansiClearScreen.size());
    }

private:
    int descriptor_;
};

}  // namespace

// Each stream is a function-local static: it is built on the first call, and every later call
// returns that same object.
console::ByteInput& standardInput() {
    static DescriptorInput input;
    return input;
}

console::ByteOutput& standardOutput() {
    static DescriptorOutput output(STDOUT_FILENO);
    return output;
}

console::ByteOutput& standardError() {
    static DescriptorOutput errors(STDERR_FILENO);
    return errors;
}

// isatty answers 1 only for a terminal, and 0 for a pipe or a file.
bool outputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

bool errorsAreTerminal() { return isatty(STDERR_FILENO) == 1; }

// Only input typed at a terminal has a key that ends it. Piped or redirected input ends with its
// stream.
std::string_view typedInputEnds() { return isatty(STDIN_FILENO) == 1 ? "Ctrl-D" : ""; }

// Here main's return value reaches the system by itself, so nothing needs to be handed over.
void reportExit(int /*status*/) {}

}  // namespace platform
