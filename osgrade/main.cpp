#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "console.hpp"
#include "osgrade.hpp"
#include "run.hpp"
#include "runner.hpp"
#include "whole_number.hpp"

namespace {

// This program's own path: /proc/self/exe where there is one, else the name it was run by.
std::string ownPath(const char* name) {
    std::string path(PATH_MAX, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length > 0) return path.substr(0, static_cast<std::size_t>(length));
    char* resolved = ::realpath(name, nullptr);
    if (resolved == nullptr) return name;
    std::string full = resolved;
    std::free(resolved);
    return full;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    // Inside the sandbox, serving the runs of one job: osgrade --serve=REQUESTS,ANSWERS.
    if (arguments.size() == 1 && arguments[0].rfind(osgrade::serveOption, 0) == 0) {
        const std::string fds = arguments[0].substr(osgrade::serveOption.size());
        const auto requests = basics::wholeNumber(fds.substr(0, fds.find(',')), 3, 1024);
        const auto answers = basics::wholeNumber(fds.substr(fds.find(',') + 1), 3, 1024);
        if (!requests || !answers || fds.find(',') == std::string::npos) return 2;
        return osgrade::serve(static_cast<int>(*requests), static_cast<int>(*answers));
    }
    // A program that stops reading its input must not end the grader; the children get the
    // signal back.
    (void)std::signal(SIGPIPE, SIG_IGN);
    osgrade::adoptOrphans();
    const std::string self = ownPath(argc > 0 ? argv[0] : "osgrade");
    return console::runOnStandardStreams(
        [&](console::Streams& streams) { return osgrade::runOsgrade(arguments, self, streams); });
}
