#include "runner.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

#ifdef __linux__
#include <sys/prctl.h>
#endif

#include "messages.hpp"

namespace osgrade {
namespace {

using Clock = std::chrono::steady_clock;

// The descriptors the server reads its requests on and writes its answers on.
constexpr int requestsFd = 3;
constexpr int answersFd = 4;
// How long past a run's own limit its answer is waited for before the server is given up.
constexpr double answerGrace = 5;

bool writeWhole(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

// A whole message (its length first, 8 bytes, least significant first) from `fd`, waiting at
// most until `deadline` (none: for ever); false at its end, on an error, past the deadline, or
// when it would be longer than `most` bytes.
bool readMessage(int fd, std::string& message, std::optional<Clock::time_point> deadline,
                 std::uint64_t most) {
    const auto readSome = [&](char* into, std::size_t size) {
        while (size > 0) {
            if (deadline) {
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now())
                        .count();
                if (left <= 0) return false;
                pollfd polled{fd, POLLIN, 0};
                if (::poll(&polled, 1, static_cast<int>(left)) <= 0) continue;
            }
            const ssize_t got = ::read(fd, into, size);
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (got <= 0) return false;
            into += got;
            size -= static_cast<std::size_t>(got);
        }
        return true;
    };
    std::array<char, 8> length{};
    if (!readSome(length.data(), length.size())) return false;
    std::uint64_t size = 0;
    for (std::size_t i = length.size(); i-- > 0;)
        size = size << 8U | static_cast<unsigned char>(length[i]);
    if (size > most) return false;
    message.resize(static_cast<std::size_t>(size));
    return readSome(message.data(), message.size());
}

bool writeMessage(int fd, std::string_view message) {
    std::string framed(8, '\0');
    for (std::size_t i = 0; i < 8; ++i)
        framed[i] = static_cast<char>(static_cast<std::uint64_t>(message.size()) >> (8U * i));
    framed.append(message);
    return writeWhole(fd, framed);
}

std::string bwrapPath() {
    for (const char* dir : {"/usr/bin/", "/bin/", "/usr/local/bin/"}) {
        std::string path = std::string(dir) + "bwrap";
        if (::access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
}

std::mutex starting;  // a server's pipes made and its process forked one at a time

}  // namespace

std::optional<Sandbox> sandboxFor(std::string_view wanted, const std::string& self,
                                  std::string& note) {
    if (wanted == "none") return Sandbox{};
    const auto without = [&](const std::string& why) -> std::optional<Sandbox> {
        note = why;
        if (wanted == "bwrap") return std::nullopt;
        return Sandbox{};
    };
    const std::string bwrap = bwrapPath();
    if (bwrap.empty()) return without("bubblewrap (bwrap) is not installed");
    // It must work here: user namespaces may be off, or this may be a container.
    const Sandbox sandbox{bwrap, self};
    Runner trial(sandbox);
    Limits limits;
    limits.seconds = 10;
    const Run tried = trial.run({"/bin/true"}, "", limits);
    if (tried.ending == Ending::exited && tried.code == 0) return sandbox;
    return without("bwrap does not work here" + (tried.why.empty() ? "" : ": " + tried.why));
}

// bwrap with every namespace of its own, the file system read-only but the folder where the runs
// make theirs, a /dev and /proc of its own, ended with the job that made it; inside, this program
// serving.
bool Runner::start(std::string& why) {
    if (folder_.empty()) folder_ = makeJobFolder(why);
    if (folder_.empty()) return false;
    std::vector<std::string> command = {sandbox_.bwrap,
                                        "--unshare-all",
                                        "--die-with-parent",
                                        "--new-session",
                                        "--ro-bind",
                                        "/",
                                        "/",
                                        "--dev",
                                        "/dev",
                                        "--remount-ro",  // no /dev/shm to fill memory with
                                        "/dev",
                                        "--proc",
                                        "/proc",
                                        "--bind",
                                        folder_,
                                        folder_,
                                        "--chdir",
                                        folder_,
                                        "--clearenv"};
    for (const std::string& variable : environmentFor(folder_)) {
        const std::size_t equals = variable.find('=');
        command.insert(command.end(),
                       {"--setenv", variable.substr(0, equals), variable.substr(equals + 1)});
    }
    command.insert(command.end(), {"--setenv", "TMPDIR", folder_, "--", sandbox_.self,
                                   std::string(serveOption) + std::to_string(requestsFd) + "," +
                                       std::to_string(answersFd)});
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (std::string& word : command) argv.push_back(word.data());
    argv.push_back(nullptr);

    std::array<int, 2> requests{-1, -1};
    std::array<int, 2> answers{-1, -1};
    pid_t pid = -1;
    {
        const std::lock_guard<std::mutex> lock(starting);
        if (::pipe(requests.data()) == 0 && ::pipe(answers.data()) == 0) {
            for (const int fd : {requests[0], requests[1], answers[0], answers[1]})
                ::fcntl(fd, F_SETFD, FD_CLOEXEC);
            pid = ::fork();
        }
        if (pid == 0) {
            ::setpgid(0, 0);
            // Out of the way first: either end may already be 3 or 4.
            const int requestsEnd = ::fcntl(requests[0], F_DUPFD, 10);
            const int answersEnd = ::fcntl(answers[1], F_DUPFD, 10);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::dup2(requestsEnd, requestsFd);
            ::dup2(answersEnd, answersFd);
            struct sigaction plain {};
            plain.sa_handler = SIG_DFL;
            ::sigaction(SIGPIPE, &plain, nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    const int error = errno;
    ::close(requests[0]);
    ::close(answers[1]);
    if (pid < 0) {
        ::close(requests[1]);
        ::close(answers[0]);
        why = std::string("cannot start bwrap: ") + std::strerror(error);
        return false;
    }
    ::setpgid(pid, pid);
    server_ = pid;
    requests_ = requests[1];
    answers_ = answers[0];
    return true;
}

void Runner::stop() {
    if (requests_ >= 0) ::close(requests_);
    if (answers_ >= 0) ::close(answers_);
    requests_ = answers_ = -1;
    if (server_ > 0) {
        ::kill(-server_, SIGKILL);
        ::waitpid(server_, nullptr, 0);
    }
    server_ = -1;
    if (!folder_.empty()) removeFolder(folder_);
    folder_.clear();
}

Run Runner::run(const std::vector<std::string>& command, std::string_view input,
                const Limits& limits) {
    Run run;
    if (sandbox_.bwrap.empty()) {
        if (folder_.empty()) folder_ = makeJobFolder(run.why);
        if (folder_.empty()) return run;
        run = runOnce(command, input, limits, folder_);
        emptyJobFolder(folder_);
        return run;
    }
    if (server_ < 0 && !start(run.why)) return run;
    const Clock::time_point sent = Clock::now();
    const auto deadline = sent + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(limits.seconds + answerGrace));
    std::string answer;
    // An answer holds the output, at most its limit, and a little more.
    const std::uint64_t most = limits.outputBytes + (std::uint64_t{1} << 20U);
    if (writeMessage(requests_, requestBytes({command, std::string(input), limits})) &&
        readMessage(answers_, answer, deadline, most) && readAnswer(answer, run))
        return run;
    // The server is gone: ended by what it ran, or out of time. The run is what ended it.
    const bool late = Clock::now() >= deadline;
    stop();
    run = Run{};
    run.seconds = std::chrono::duration<double>(Clock::now() - sent).count();
    run.ending = late ? Ending::timedOut : Ending::signalled;
    run.code = SIGKILL;
    return run;
}

int serve(int requests, int answers) {
#ifdef __linux__
    // What runs here may not look into the server nor trace it.
    ::prctl(PR_SET_DUMPABLE, 0);
#endif
    adoptOrphans();
    ::fcntl(requests, F_SETFD, FD_CLOEXEC);
    ::fcntl(answers, F_SETFD, FD_CLOEXEC);
    for (std::string message; readMessage(requests, message, std::nullopt, mostMessageBytes);) {
        Request request;
        if (!readRequest(message, request)) return 1;
        // The sandbox's only writable folder is the job's, given as TMPDIR.
        const std::string folder = temporaryRoot();
        const Run run = runOnce(request.command, request.input, request.limits, folder);
        emptyJobFolder(folder);
        if (!writeMessage(answers, answerBytes(run))) return 1;
    }
    return 0;
}

}  // namespace osgrade
