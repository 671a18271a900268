/*
 * Reads a trace that arrives in pieces into page references, then charts page faults against frame
 * counts from them. While the format is unknown, the first bytes wait in head_. When
 * traceHeadBytes have come, or the file ends, looksLikeLackey decides the format, and decideFormat
 * replays the head to a LackeyReader or to the word cutter; later pieces go straight through take.
 * Every byte also goes to watch_, which finish consults to refuse binary files. The calls run feed
 * any number of times, then finish once, then faults, which reads the frames_ that finish set.
 */
#include "trace.hpp"

#include <algorithm>
#include <cmath>

#include "input_watch.hpp"
#include "json.hpp"
#include "limits.hpp"
#include "next_uses.hpp"
#include "policy.hpp"
#include "replacement.hpp"
#include "replacement_problem.hpp"
#include "stack.hpp"
#include "whole_number.hpp"
#include "wording.hpp"

namespace explorer {
namespace {

// An empty or unknown format gives nothing, which the constructor keeps as "not yet known";
// settingsError refuses a non-empty unknown one beforehand.
std::optional<bool> formatIsLackey(std::string_view format) {
    if (format == "lackey") return true;
    if (format == "words") return false;
    return std::nullopt;
}

// Whether `head` begins with valgrind's own line or any whole line of it is one of lackey's access
// lines.
bool looksLikeLackey(std::string_view head, bool ended) {
    if (pagemodel::isValgrindLine(head.substr(0, head.find('\n')))) return true;
    std::size_t at = 0;
    while (at < head.size()) {
        const std::size_t end = head.find('\n', at);
        // With ended false, a last line without its newline may have been cut where the head
        // stops, so it is not judged and the head counts as words. With ended true, that line is
        // judged whole.
        if (end == std::string_view::npos && !ended) return false;  // cut where the head ends
        const std::string_view line = head.substr(at, end - at);
        if (pagemodel::accessOf(line)) return true;
        if (end == std::string_view::npos) return false;
        at = end + 1;
    }
    return false;
}

}  // namespace

std::vector<std::size_t> traceFrames(std::size_t distinctPages) {
    const std::size_t last = std::min(distinctPages, mostTraceFrames);
    std::vector<std::size_t> frames;
    // For 1000 pages, k runs 1 to 32 one by one, then ceil(32 × 1.15) = 37, ceil(37 × 1.15) = 43,
    // and so on. Each step is capped at last so the list ends exactly on it, and the k == last
    // branch steps past it to end the loop. Zero pages give an empty list.
    for (std::size_t k = 1; k <= last;) {
        frames.push_back(k);
        const auto further =
            static_cast<std::size_t>(std::ceil(static_cast<double>(k) * frameStep));
        k = k < everyFrameUpTo || k == last ? k + 1 : std::min(last, further);
    }
    return frames;
}

std::optional<std::string> Trace::settingsError(std::string_view format, std::string_view pageSize,
                                                std::string_view accesses) {
    if (!format.empty() && !formatIsLackey(format)) return errorJson("Format: words or lackey.");
    if (!pagemodel::pageSizeOf(pageSize))
        return errorJson("Page size: a power of two from 1 to " +
                         std::to_string(pagemodel::largestPage) + ".");
    if (!pagemodel::accessesNamed(accesses))
        return errorJson("Accesses: all, data or instructions.");
    return std::nullopt;
}

Trace::Trace(std::string_view format, std::string_view pageSize, std::string_view accesses)
    : lackey_(formatIsLackey(format)),
      pageSize_(pagemodel::pageSizeOf(pageSize).value_or(pagemodel::defaultPageSize)),
      accesses_(pagemodel::accessesNamed(accesses).value_or(pagemodel::Accesses::all)) {
    // A format given as "lackey" gets its reader now. "words" needs none, and "" waits for
    // decideFormat.
    if (lackey_ && *lackey_) lackeyReader_.emplace(pageSize_, accesses_);
}

void Trace::feed(std::string_view piece) {
    // The watch sees the head's bytes too, so a NUL's position counts from the start of the file.
    watch_.feed(piece);
    if (lackey_) {
        take(piece);
        return;
    }
    head_.append(piece);
    if (head_.size() < traceHeadBytes) return;
    lackey_ = looksLikeLackey(head_, false);
    decideFormat();
}

// The format is known: the head read so far goes to its reader.
void Trace::decideFormat() {
    // The reader must exist before take so that the head goes to it. The swap leaves head_ empty.
    if (*lackey_) lackeyReader_.emplace(pageSize_, accesses_);
    std::string head;
    head.swap(head_);
    take(head);
}

void Trace::take(std::string_view piece) {
    if (lackeyReader_) {
        lackeyReader_->feed(piece, [&](std::uint64_t page, bool write) {
            references_.add(numbers_.idOf(page, references_.names), write);
        });
        return;
    }
    words_.feed(piece, [&](std::string_view word) { references_.add(word); });
}

std::string Trace::finish(std::string_view name) {
    if (!lackey_) {
        // A file shorter than the head ends with its format still unknown. The head is then judged
        // with ended true, so its last line counts even without a newline.
        lackey_ = looksLikeLackey(head_, true);
        decideFormat();
    }
    if (lackeyReader_) {
        lackeyReader_->finish([&](std::uint64_t page, bool write) {
            references_.add(numbers_.idOf(page, references_.names), write);
        });
    } else {
        words_.finish([&](std::string_view word) { references_.add(word); });
    }
    const pagemodel::PageIds& pages = references_.pages;
    // Checked only after the readers are flushed, since the counts and the emptiness need the
    // whole file. On refusal frames_ stays empty, so faults then answers an empty list.
    if (std::optional<std::string> wrong = whatItIsNot(name)) return errorJson(*wrong);
    frames_ = traceFrames(references_.names.size());
    std::string first;
    // At most maxReferences names, each write marked with '*': the words "1 2* 3" give "1,2*,3".
    for (std::size_t i = 0; i < std::min(maxReferences, pages.size()); ++i) {
        if (i > 0) first.push_back(',');
        first.append(references_.names.name(pages[i]));
        if (references_.writes[i]) first.push_back('*');
    }
    const std::string format =
        *lackey_ ? "a valgrind lackey trace, pages of " + std::to_string(pageSize_) + " bytes"
                 : "words";
    std::string said = std::string(name) + ": " +
                       basics::countedGrouped(pages.size(), "reference") + " (" + format + "), " +
                       basics::countedGrouped(references_.names.size(), "distinct page") + ".";
    if (lackeyReader_) {
        const std::string skipped = pagemodel::skippedLinesSentence(lackeyReader_->counts());
        if (!skipped.empty()) said += " " + skipped + ".";
    }
    Json json;
    json.raw("{").field("format").string(*lackey_ ? "lackey" : "words");
    json.field("references").number(pages.size());
    json.field("distinct").number(references_.names.size());
    json.field("said").string(said);
    json.field("first").string(first);
    json.field("frames").array(frames_, [](Json& out, std::size_t k) { out.number(k); });
    json.raw("}");
    return json.take();
}

std::optional<std::string> Trace::whatItIsNot(std::string_view name) const {
    const std::string file = std::string(name) + ": ";
    // A NUL outranks the other reasons: a binary file is refused as binary even if references were
    // read from it.
    if (const std::optional<std::uint64_t> nul = watch_.nulAt())
        return file + pagemodel::binarySentence(*nul) + ", not a trace.";
    if (lackeyReader_) {
        if (std::optional<std::string> what = pagemodel::noAccessSentence(lackeyReader_->counts()))
            return file + *what + ".";
    }
    if (references_.pages.empty())
        return file + (lackeyReader_ ? "no access of the kind asked for." : "no page reference.");
    return std::nullopt;
}

std::string Trace::faults(std::string_view policyName, std::size_t index,
                          std::string_view settingsText) {
    const pagemodel::PolicyList read = pagemodel::policyList(policyName);
    if (read.unknown || read.chosen.size() != 1)
        return errorJson("Policies: " + pagemodel::policyNamesJoined(" or ") + ".");
    std::size_t frames = 0;
    pagemodel::Settings settings;
    if (std::optional<std::string> wrong = readSettings(settingsText, frames, settings))
        return std::move(*wrong);
    const pagemodel::Policy policy = read.chosen.front();
    const pagemodel::PageIds& pages = references_.pages;
    const std::size_t distinct = references_.names.size();
    Json json;
    json.raw("{").field("faults");
    // Before a successful finish, frames_ is empty and the answer is {"faults":[]}.
    if (frames_.empty()) return json.raw("[]}").take();
    const std::size_t most = frames_.back();
    // A stack policy is charted in one pass up to the largest count: lru from the references, and
    // any other stack policy from their next uses as opt. The result is read at each count k as
    // all[k - 1], and index is not looked at.
    if (pagemodel::namesOf(policy).stack) {
        const std::vector<std::size_t> all =
            policy == pagemodel::Policy::lru
                ? pagemodel::lruFaultsUpTo(most, pages, distinct)
                : pagemodel::optFaultsUpTo(most, pagemodel::nextUsesOf(pages, distinct));
        json.array(frames_, [&](Json& out, std::size_t k) { out.number(all[k - 1]); });
        return json.raw("}").take();
    }
    // Other policies need a full run for each frame count, so each call answers for one index
    // alone.
    if (index >= frames_.size()) return errorJson("Frame count: none of that number.");
    const pagemodel::Problem problem{pages, distinct, settings, &references_.writes};
    json.raw("[").number(pagemodel::totalsOf(policy, frames_[index], problem).faults).raw("]}");
    return json.take();
}

}  // namespace explorer
