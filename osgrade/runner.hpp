// Where runs happen: straight from the grader, or inside bubblewrap, where they have no network,
// see no other process and see the file system read-only but for their folder. A sandbox costs
// more to make than a run of a small program takes, so that each job of the grader makes one and
// runs its cases there, through a server (the grader itself, started inside) that runs each as
// run.hpp says and answers what came of it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run.hpp"

namespace osgrade {

struct Sandbox {
    std::string bwrap;  // the bubblewrap program's path, or empty: none
    std::string self;   // with bwrap: this program's own path, the server
};

// The sandbox `wanted` ("auto", "bwrap" or "none") gives here: for auto, bwrap if it works, else
// none, and `note` says why; for bwrap, nothing when it does not work (`note` says why).
std::optional<Sandbox> sandboxFor(std::string_view wanted, const std::string& self,
                                  std::string& note);

// One job's runs, one at a time.
class Runner {
public:
    explicit Runner(Sandbox sandbox) : sandbox_(std::move(sandbox)) {}
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;
    ~Runner() { stop(); }

    // As runOnce(), in the sandbox if there is one. A server that a program ends, or that does not
    // answer in time, is made anew for the next run.
    Run run(const std::vector<std::string>& command, std::string_view input, const Limits& limits);

private:
    bool start(std::string& why);
    void stop();

    Sandbox sandbox_;
    int server_ = -1;  // its process (and group)
    int requests_ = -1;
    int answers_ = -1;
    std::string folder_;  // the folder its runs' folders are made in
};

// The server inside the sandbox: reads requests on `requests` and writes the answers on `answers`
// until its requests end; its own exit status.
int serve(int requests, int answers);

// The option that makes osgrade a server: "--serve=3,4".
inline constexpr std::string_view serveOption = "--serve=";

}  // namespace osgrade
