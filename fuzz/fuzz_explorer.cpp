#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "allocation.hpp"
#include "blockalloc_session.hpp"
#include "explorer.hpp"
#include "harness.hpp"
#include "trace.hpp"

namespace {

// Whether `json` is one JSON value as far as the page's parser cares: brackets that pair up
// outside strings, strings that end, and no raw control byte in them.
bool wellFormed(std::string_view json) {
    std::string open;
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') inString = true;
        if (c == '{' || c == '[') open.push_back(c == '{' ? '}' : ']');
        if (c == '}' || c == ']') {
            if (open.empty() || open.back() != c) return false;
            open.pop_back();
            if (open.empty() && i + 1 != json.size()) return false;
        }
    }
    return !inString && open.empty() && !json.empty();
}

// The next line of `rest`, taken off it.
std::string_view line(std::string_view& rest) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    const std::string_view taken = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    return taken;
}

// A trace file as the page reads it: a line each for its format, page size and accesses, then
// the file in pieces of sizes its bytes choose, and the faults of each policy at a few frame counts
// (one beyond those charted, if they are few). Every answer, one after another in an array.
std::string traceAnswers(std::string_view rest) {
    const std::string_view format = line(rest);
    const std::string_view pageSize = line(rest);
    const std::string_view accesses = line(rest);
    if (std::optional<std::string> wrong =
            explorer::Trace::settingsError(format, pageSize, accesses))
        return std::move(*wrong);
    explorer::Trace trace(format, pageSize, accesses);
    std::size_t piece = 1;
    while (!rest.empty()) {
        piece = (piece * 7 + static_cast<unsigned char>(rest.front())) % 97 + 1;
        const std::size_t taken = std::min(piece, rest.size());
        trace.feed(rest.substr(0, taken));
        rest.remove_prefix(taken);
    }
    std::string answers = "[" + trace.finish("trace");
    for (const char* policy : {"fifo", "lru", "opt", "clock", "random", "nru", "wsclock"})
        for (const std::size_t index : {std::size_t{0}, std::size_t{3}, std::size_t{100}})
            answers += "," + trace.faults(policy, index, "seed=7&tick=2&tau=3");
    return answers + "]";
}

}  // namespace

// The first byte picks what the page asks: of page replacement, a replay, the words of a step or
// why a policy did it (then a line each for the settings and the policies, for the last two a
// line for the step, the rest being the references), references drawn from a seed, or pagefifo's
// references from a session's input; of block allocation, the steps of operations, the words of a
// step, the storage of some steps or why a step's add went where it did (a line each for the
// blocks and the policies, then a line for the step, or two for the first and the last step, the
// rest being the operations), operations drawn from a seed, or what a blockalloc session did; or a
// trace file (traceAnswers); or the limits. Whatever the bytes, the answer is well-formed JSON.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest = fuzzing::bytes(data, size);
    if (rest.empty()) return -1;
    const char what = rest.front();
    rest.remove_prefix(1);
    std::string answer;
    if (what == 'g') {
        const std::string_view count = line(rest);
        const std::string_view pages = line(rest);
        answer = explorer::generate(count, pages, rest);
    } else if (what == 'p') {
        answer = explorer::pagefifoReferences(rest);
    } else if (what == 'a' || what == 'm' || what == 'w' || what == 'A') {
        const std::string_view blocks = line(rest);
        const std::string_view policies = line(rest);
        if (what == 'a') {
            answer = explorer::allocate(blocks, rest, policies);
        } else if (what == 'w') {
            const std::string_view step = line(rest);
            answer = explorer::allocationWhy(blocks, rest, policies, step);
        } else if (what == 'A') {
            const std::string_view step = line(rest);
            answer = explorer::allocationStep(blocks, rest, policies, step);
        } else {
            const std::string_view first = line(rest);
            const std::string_view last = line(rest);
            answer = explorer::allocationMaps(blocks, rest, policies, first, last);
        }
    } else if (what == 'o') {
        const std::string_view count = line(rest);
        const std::string_view maxSize = line(rest);
        answer = explorer::generateOperations(count, maxSize, rest);
    } else if (what == 'b') {
        answer = explorer::blockallocOperations(rest);
    } else if (what == 't') {
        answer = traceAnswers(rest);
    } else if (what == 'l') {
        answer = explorer::limits();
    } else {
        const std::string_view settings = line(rest);
        const std::string_view policies = line(rest);
        if (what == 's') {
            const std::string_view step = line(rest);
            answer = explorer::explorerStep(rest, policies, settings, step);
        } else if (what == 'y') {
            const std::string_view step = line(rest);
            answer = explorer::explorerWhy(rest, policies, settings, step);
        } else {
            answer = explorer::explore(rest, policies, settings);
        }
    }
    if (!wellFormed(answer)) std::abort();
    return 0;
}
