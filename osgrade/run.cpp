#include "run.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <utility>

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace osgrade {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t errorsKept = 4096;
constexpr std::size_t chunk = 65536;
// How often a run whose pipes are quiet is looked at, to see whether its program has ended while
// a child holds its output open.
constexpr int lookEveryMs = 10;
// How long the output of a run whose program has ended is read on, once its group is killed.
constexpr auto drainFor = std::chrono::milliseconds(200);

// Pipes are made and children forked one at a time: a pipe made while another thread forks would
// leak into that child. The programs running are known here too, so that an orphan is told apart
// from them.
std::mutex forking;
std::set<pid_t> running;

struct Descriptor {
    int fd = -1;
    Descriptor() = default;
    explicit Descriptor(int value) : fd(value) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { close(); }
    void close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

bool makePipe(Descriptor& readEnd, Descriptor& writeEnd) {
    std::array<int, 2> fds{};
    if (::pipe(fds.data()) != 0) return false;
    readEnd.fd = fds[0];
    writeEnd.fd = fds[1];
    for (const int fd : fds) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    return true;
}

void setNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// How deep clearFolder() goes before it moves a folder up instead: one open folder a level.
constexpr int levelsAtOnce = 16;

// Moves the folder `name` in `folder` into `top`, under a name no program could have foreseen
// (and so taken first to keep it there), and counts it in `moved`.
void moveUp(int folder, const char* name, int top, std::size_t& moved) {
    static const std::uint64_t unforeseen =
        std::random_device{}() * 0x100000001B3ULL ^ static_cast<std::uint64_t>(::getpid());
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::string away = "osgrade-moved-" + std::to_string(unforeseen) + "-" +
                                 std::to_string(moved + static_cast<std::size_t>(attempt));
        struct stat there {};
        if (::fstatat(top, away.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0) continue;
        if (::renameat(folder, name, top, away.c_str()) == 0) {
            moved += static_cast<std::size_t>(attempt) + 1;
            return;
        }
    }
}

// Removes all it can in the open folder `folder`, following no link and making each folder
// writable first (a program may have taken that away). `levels` below it, a folder that is not
// empty is moved into `top` under a new name instead (`moved` counts them), for the next pass:
// folders nested deeper than any stack go too, and each folder's entries are read once a pass.
void clearFolder(int folder, int top, int levels,  // NOLINT(misc-no-recursion): levels bound it
                 std::size_t& moved) {
    const int copy = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    DIR* dir = copy >= 0 ? ::fdopendir(copy) : nullptr;
    if (dir == nullptr) {
        if (copy >= 0) ::close(copy);
        return;
    }
    ::rewinddir(dir);  // the copy shares its offset with `folder`, which an earlier pass read
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        struct stat info {};
        if (name == "." || name == ".." ||
            ::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (!S_ISDIR(info.st_mode)) {
            ::unlinkat(folder, entry->d_name, 0);
            continue;
        }
        ::fchmodat(folder, entry->d_name, S_IRWXU, 0);
        if (::unlinkat(folder, entry->d_name, AT_REMOVEDIR) == 0) continue;
        if (levels == 0) {
            moveUp(folder, entry->d_name, top, moved);
            continue;
        }
        const int inner = ::openat(folder, entry->d_name, folderFlags);
        if (inner < 0) continue;
        clearFolder(inner, top, levels - 1, moved);
        ::close(inner);
        ::unlinkat(folder, entry->d_name, AT_REMOVEDIR);
    }
    ::closedir(dir);
}

// Removes all in the folder `name` in the folder `parent` as clearFolder() does, in passes until
// a pass moves nothing up.
void clearInPasses(int parent, const char* name) {
    const int top = ::openat(parent, name, folderFlags);
    if (top < 0) return;
    for (std::size_t moved = 0, before = 1; moved != before;) {
        before = moved;
        clearFolder(top, top, levelsAtOnce, moved);
    }
    ::close(top);
}

// Removes `name` in the folder `parent` and all below it.
void removeTree(int parent, const char* name) {
    struct stat info {};
    if (::fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (!S_ISDIR(info.st_mode)) {
        ::unlinkat(parent, name, 0);
        return;
    }
    ::fchmodat(parent, name, S_IRWXU, 0);
    if (::unlinkat(parent, name, AT_REMOVEDIR) == 0) return;
    clearInPasses(parent, name);
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

// Ends every process this one adopted that is none of the programs running: what a program left
// behind outside its process group. Ended ones may leave orphans of their own: a few rounds.
void endOrphans() {
#ifdef __linux__
    for (int round = 0; round < 4; ++round) {
        std::vector<pid_t> orphans;
        {
            const std::lock_guard<std::mutex> lock(forking);
            DIR* tasks = ::opendir("/proc/self/task");
            if (tasks == nullptr) return;
            while (const dirent* task = ::readdir(tasks)) {
                if (task->d_name[0] == '.') continue;
                std::ifstream children(std::string("/proc/self/task/") + task->d_name +
                                       "/children");
                for (pid_t child = 0; children >> child;)
                    if (running.count(child) == 0) orphans.push_back(child);
            }
            ::closedir(tasks);
        }
        if (orphans.empty()) return;
        for (const pid_t orphan : orphans) {
            ::kill(orphan, SIGKILL);
            ::waitpid(orphan, nullptr, 0);
        }
    }
#endif
}

struct Pointers {
    std::vector<char*> list;
    explicit Pointers(std::vector<std::string>& strings) {
        for (std::string& text : strings) list.push_back(text.data());
        list.push_back(nullptr);
    }
};

// In the child, between fork and exec: only calls that are safe there.
[[noreturn]] void becomeProgram(int in, int out, int errors, int status, const char* folder,
                                char* const* argv, char* const* envp, const Limits& limits) {
    ::setpgid(0, 0);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(errors, 2);
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    for (int signal = 1; signal < 32; ++signal) ::sigaction(signal, &plain, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    const auto cpu = static_cast<rlim_t>(std::ceil(limits.seconds));
    const rlimit cpuLimit{cpu, cpu + 1};
    const rlim_t memory =
        limits.memoryMiB == 0 ? RLIM_INFINITY : static_cast<rlim_t>(limits.memoryMiB) << 20U;
    const rlimit memoryLimit{memory, memory};
    const rlimit fileLimit{static_cast<rlim_t>(limits.fileBytes),
                           static_cast<rlim_t>(limits.fileBytes)};
    const rlimit noCore{0, 0};
    int error = 0;
    if (::chdir(folder) != 0 || ::setrlimit(RLIMIT_CPU, &cpuLimit) != 0 ||
        ::setrlimit(RLIMIT_AS, &memoryLimit) != 0 || ::setrlimit(RLIMIT_FSIZE, &fileLimit) != 0 ||
        ::setrlimit(RLIMIT_CORE, &noCore) != 0) {
        error = errno;
    } else {
        ::execve(argv[0], argv, envp);
        error = errno;
    }
    [[maybe_unused]] const ssize_t told = ::write(status, &error, sizeof error);
    ::_exit(127);
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

std::string signalName(int signal) {
    static const std::array<std::pair<int, const char*>, 20> names = {{
        {SIGSEGV, "SIGSEGV"}, {SIGABRT, "SIGABRT"}, {SIGFPE, "SIGFPE"},   {SIGILL, "SIGILL"},
        {SIGBUS, "SIGBUS"},   {SIGKILL, "SIGKILL"}, {SIGTERM, "SIGTERM"}, {SIGPIPE, "SIGPIPE"},
        {SIGXFSZ, "SIGXFSZ"}, {SIGXCPU, "SIGXCPU"}, {SIGTRAP, "SIGTRAP"}, {SIGSYS, "SIGSYS"},
        {SIGINT, "SIGINT"},   {SIGHUP, "SIGHUP"},   {SIGQUIT, "SIGQUIT"}, {SIGALRM, "SIGALRM"},
        {SIGUSR1, "SIGUSR1"}, {SIGUSR2, "SIGUSR2"}, {SIGSTOP, "SIGSTOP"}, {SIGCHLD, "SIGCHLD"},
    }};
    for (const auto& [number, name] : names)
        if (number == signal) return name;
    return "signal " + std::to_string(signal);
}

void adoptOrphans() {
#ifdef __linux__
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
#endif
}

std::vector<std::string> environmentFor(const std::string& folder) {
    return {"PATH=/usr/local/bin:/usr/bin:/bin", "LANG=C", "HOME=" + folder};
}

void removeFolder(const std::string& path) { removeTree(AT_FDCWD, path.c_str()); }

std::string temporaryRoot() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp != nullptr && *tmp == '/' ? tmp : "/tmp";
}

namespace {
constexpr std::string_view jobFolderPrefix = "osgrade-jobs-";
}

std::string makeJobFolder(std::string& why) {
    std::string folder = temporaryRoot() + "/" + std::string(jobFolderPrefix) + "XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr) {
        why = std::string("cannot make a folder for the runs: ") + std::strerror(errno);
        return "";
    }
    return folder;
}

bool isJobFolder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return !path.empty() && path.front() == '/' && slash != std::string::npos &&
           path.compare(slash + 1, jobFolderPrefix.size(), jobFolderPrefix) == 0;
}

void emptyJobFolder(const std::string& path) {
    if (isJobFolder(path)) clearInPasses(AT_FDCWD, path.c_str());
}

Run runOnce(const std::vector<std::string>& command, std::string_view input, const Limits& limits,
            const std::string& root) {
    Run run;
    std::string folder = root + "/osgrade-XXXXXX";
    if (::mkdtemp(folder.data()) == nullptr) {
        run.why = std::string("cannot make a folder to run in: ") + std::strerror(errno);
        return run;
    }
    std::vector<std::string> arguments = command;
    std::vector<std::string> environment = environmentFor(folder);
    Pointers argv(arguments);
    Pointers envp(environment);

    Descriptor inRead;
    Descriptor inWrite;
    Descriptor outRead;
    Descriptor outWrite;
    Descriptor errRead;
    Descriptor errWrite;
    Descriptor statusRead;
    Descriptor statusWrite;
    pid_t pid = -1;
    const Clock::time_point start = Clock::now();
    {
        const std::lock_guard<std::mutex> lock(forking);
        if (makePipe(inRead, inWrite) && makePipe(outRead, outWrite) &&
            makePipe(errRead, errWrite) && makePipe(statusRead, statusWrite))
            pid = ::fork();
        if (pid == 0)
            becomeProgram(inRead.fd, outWrite.fd, errWrite.fd, statusWrite.fd, folder.c_str(),
                          argv.list.data(), envp.list.data(), limits);
        if (pid > 0) running.insert(pid);
    }
    if (pid < 0) {
        run.why = std::string("cannot start a program: ") + std::strerror(errno);
        removeTree(AT_FDCWD, folder.c_str());
        return run;
    }
    ::setpgid(pid, pid);
    inRead.close();
    outWrite.close();
    errWrite.close();
    statusWrite.close();
    int execError = 0;
    if (::read(statusRead.fd, &execError, sizeof execError) == sizeof execError) {
        ::waitpid(pid, nullptr, 0);
        {
            const std::lock_guard<std::mutex> lock(forking);
            running.erase(pid);
        }
        run.why = std::strerror(execError);
        removeTree(AT_FDCWD, folder.c_str());
        return run;
    }
    setNonBlocking(inWrite.fd);
    setNonBlocking(outRead.fd);
    setNonBlocking(errRead.fd);

    std::size_t written = 0;
    if (input.empty()) inWrite.close();
    bool ended = false;  // the program has ended (not yet reaped)
    bool killed = false;
    Clock::time_point endedAt{};
    const auto deadline = start + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(limits.seconds));
    std::array<char, chunk> buffer{};
    const auto endGroup = [&] {
        if (!killed) ::kill(-pid, SIGKILL);
        killed = true;
    };
    while (outRead.fd >= 0 || errRead.fd >= 0) {
        std::array<pollfd, 3> polled{};
        std::size_t count = 0;
        if (inWrite.fd >= 0) polled[count++] = {inWrite.fd, POLLOUT, 0};
        if (outRead.fd >= 0) polled[count++] = {outRead.fd, POLLIN, 0};
        if (errRead.fd >= 0) polled[count++] = {errRead.fd, POLLIN, 0};
        const auto now = Clock::now();
        if (!ended && now >= deadline) {
            run.ending = Ending::timedOut;
            endGroup();
            break;
        }
        if (ended && now - endedAt >= drainFor) break;
        int waitMs = lookEveryMs;
        if (!ended)
            waitMs = static_cast<int>(std::min<long long>(
                lookEveryMs,
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1));
        ::poll(polled.data(), count, waitMs);
        for (std::size_t i = 0; i < count; ++i) {
            const pollfd& p = polled[i];
            if (p.revents == 0) continue;
            if (p.fd == inWrite.fd) {
                const ssize_t put = ::write(inWrite.fd, input.data() + written,
                                            std::min(input.size() - written, chunk));
                if (put > 0) written += static_cast<std::size_t>(put);
                if ((put < 0 && errno != EAGAIN && errno != EINTR) || written == input.size())
                    inWrite.close();
                continue;
            }
            const bool isOutput = p.fd == outRead.fd;
            const ssize_t got = ::read(p.fd, buffer.data(), buffer.size());
            if (got < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (got <= 0) {
                (isOutput ? outRead : errRead).close();
                continue;
            }
            const std::string_view piece(buffer.data(), static_cast<std::size_t>(got));
            if (!isOutput) {
                run.errors.append(
                    piece.substr(0, errorsKept - std::min(errorsKept, run.errors.size())));
                continue;
            }
            const std::uint64_t room = limits.outputBytes - run.output.size();
            run.output.append(piece.substr(
                0, static_cast<std::size_t>(std::min<std::uint64_t>(room, piece.size()))));
            if (piece.size() > room && run.ending != Ending::timedOut) {
                run.ending = Ending::tooMuchOutput;
                endGroup();
                outRead.close();
            }
        }
        if (run.ending == Ending::tooMuchOutput) break;
        if (!ended) {
            // Ended but not reaped, so that its process group cannot be another's yet.
            siginfo_t info{};
            if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                info.si_pid == pid) {
                ended = true;
                endedAt = Clock::now();
                endGroup();
            }
        }
    }
    endGroup();
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    run.seconds = secondsSince(start);
    {
        const std::lock_guard<std::mutex> lock(forking);
        running.erase(pid);
    }
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    if (run.ending != Ending::timedOut && run.ending != Ending::tooMuchOutput) {
        if (WIFSIGNALED(status)) {
            const int signal = WTERMSIG(status);
            const bool overCpu =
                signal == SIGXCPU || (signal == SIGKILL && cpu >= std::ceil(limits.seconds));
            run.ending = overCpu ? Ending::timedOut : Ending::signalled;
            run.code = signal;
        } else {
            run.ending = Ending::exited;
            run.code = WEXITSTATUS(status);
        }
    }
    endOrphans();
    removeTree(AT_FDCWD, folder.c_str());
    return run;
}

}  // namespace osgrade
