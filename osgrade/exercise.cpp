/*
 * Runs this project's own program for an exercise in the process, from a string input into a
 * string output, and records where each read ended through a watcher attached to the console for
 * the run.
 */
#include "exercise.hpp"

#include "arraydel.hpp"
#include "dialogue.hpp"
#include "memory_streams.hpp"
#include "trace.hpp"

namespace osgrade {
namespace {

// Appends each read's position to a vector it refers to, so it must not outlive that vector.
class Reads final : public console::ReadWatcher {
public:
    explicit Reads(std::vector<console::Position>& positions) : positions_(positions) {}
    void read(console::Position after) override { positions_.push_back(after); }

private:
    std::vector<console::Position>& positions_;
};

}  // namespace

std::optional<Exercise> exerciseNamed(std::string_view name) {
    // The index becomes the Exercise, so exerciseNames must list names in the enum's order.
    for (std::size_t i = 0; i < exerciseNames.size(); ++i)
        if (exerciseNames[i] == name) return static_cast<Exercise>(i);
    return std::nullopt;
}

// As into a pipe, the way a grader runs a submission: no screen to clear.
Expected expectedOf(Exercise exercise, std::string_view input) {
    Expected expected;
    console::StringInput in(input);
    console::StringOutput out;
    {
        console::Console console(in, out, console::Destination::pipe);
        Reads reads(expected.reads);
        console.watchReads(&reads);
        switch (exercise) {
            case Exercise::blockalloc: blockalloc::runBlockalloc(console); break;
            case Exercise::pagefifo: pagefifo::runPagefifo(console); break;
            case Exercise::arraydel: arraydel::runArraydel(console); break;
        }
        // Detached while the watcher still exists; declared after the console, it is destroyed
        // first at the block's end.
        console.watchReads(nullptr);
    }
    expected.output = out.text();
    return expected;
}

}  // namespace osgrade
