#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cases.hpp"
#include "harness.hpp"
#include "memory_streams.hpp"
#include "messages.hpp"
#include "report.hpp"

namespace {

// Whether `text` is valid UTF-8: what a report may write, whatever a submission wrote.
bool isUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        std::size_t length = 1;
        if (lead >= 0x80) {
            if (lead >= 0xC2 && lead <= 0xDF)
                length = 2;
            else if (lead >= 0xE0 && lead <= 0xEF)
                length = 3;
            else if (lead >= 0xF0 && lead <= 0xF4)
                length = 4;
            else
                return false;
        }
        if (at + length > text.size()) return false;
        for (std::size_t i = 1; i < length; ++i)
            if ((static_cast<unsigned char>(text[at + i]) & 0xC0U) != 0x80U) return false;
        at += length;
    }
    return true;
}

template <typename Write>
std::string written(Write write) {
    console::StringInput none("");
    console::StringOutput out;
    {
        console::Console console(none, out, console::Destination::pipe);
        write(console);
    }
    return out.text();
}

}  // namespace

// Bytes read as a message between osgrade and its server are a whole one or refused, and one
// that is read says the same again when written.
void readAsMessages(std::string_view bytes) {
    using namespace osgrade;
    Run run;
    if (readAnswer(bytes, run)) {
        Run again;
        if (!readAnswer(answerBytes(run), again) || again.output != run.output ||
            again.errors != run.errors || again.why != run.why || again.code != run.code ||
            again.ending != run.ending)
            std::abort();
    }
    Request request;
    if (readRequest(bytes, request)) {
        Request again;
        if (!readRequest(requestBytes(request), again) || again.command != request.command ||
            again.input != request.input)
            std::abort();
    }
}

// Whatever bytes a submission writes, the grader judges them and every report tells them in valid
// UTF-8, the difference found where the bytes first differ. The first byte chooses the exercise
// and one of its named cases; the rest is the submission's output, each way a run can end. The
// same bytes are also read as the messages of osgrade and its server.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    readAsMessages(fuzzing::bytes(data, size));
    using namespace osgrade;
    const auto exercise = static_cast<Exercise>(data[0] % 3);
    const std::vector<Case> named = namedCases(exercise);
    const Case& theCase = named[(data[0] / 3U) % named.size()];
    const Expected expected = expectedOf(exercise, theCase.input);
    const std::string_view actual = fuzzing::bytes(data + 1, size - 1);
    Grading grading{exercise, 0, true, false, 3, 2, 16U << 20U, {theCase}, {expected}, {}};
    Graded graded{{"student's \"work\" <1>", {"/bin/true"}, {"./a b/true"}, ""}, {}};
    for (const Ending ending :
         {Ending::exited, Ending::signalled, Ending::timedOut, Ending::tooMuchOutput}) {
        Run run;
        run.ending = ending;
        run.code = ending == Ending::exited ? data[0] % 2 : 11;
        run.output = std::string(actual);
        Outcome outcome = judge(run, expected, theCase.input);
        if (outcome.difference) {
            const Difference& d = *outcome.difference;
            if (d.byte == 0 || d.byte > std::max(expected.output.size(), actual.size()) + 1 ||
                expected.output.compare(0, d.byte - 1, actual.substr(0, d.byte - 1)) != 0)
                std::abort();
        } else if (actual != expected.output &&
                   matchOf(expected.output, actual) == Match::different) {
            std::abort();
        }
        outcome.output = run.output;
        outcome.outputSize = run.output.size();
        graded.outcomes = {outcome};
        grading.graded = {graded};
        for (const std::string& report :
             {written([&](console::Console& c) { writeSummary(c, grading); }),
              written([&](console::Console& c) { writeCsv(c, grading); }),
              written([&](console::Console& c) { writeGradescope(c, grading); }),
              written([&](console::Console& c) { writeHtml(c, grading); })})
            if (!isUtf8(report)) std::abort();
    }
    return 0;
}
