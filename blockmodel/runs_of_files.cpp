/*
 * Keeps each file's runs sorted and maximal: addRun joins a run to its neighbours, takeAll hands a
 * file's list over, and fileRuns merges all the lists into block order; runCount_ follows every
 * change.
 */
#include "runs_of_files.hpp"

#include <algorithm>
#include <iterator>

namespace blockmodel {

// The runs of a file come mostly in increasing order: a new run mostly goes at the end of its
// list.
void RunsOfFiles::addRun(std::vector<Range>& mine, Range run) {
    // The run starts past the last run's end and leaves a gap, so it goes at the back as a run of
    // its own.
    if (mine.empty() || mine.back().first + mine.back().count < run.first) {
        mine.push_back(run);
        ++runCount_;
        return;
    }
    auto at = mine.end();
    if (mine.back().first > run.first)
        at = std::lower_bound(mine.begin(), mine.end(), run.first,
                              [](const Range& held, Block block) { return held.first < block; });
    // Example: with runs 0+2 and 5+2, adding 2+3 makes lower_bound find 5+2; the previous run ends
    // at 2 and grows to 0+5, which then touches 5 and absorbs it into 0+7.
    if (at != mine.begin() && std::prev(at)->first + std::prev(at)->count == run.first) {
        at = std::prev(at);
        at->count += run.count;
    } else {
        at = mine.insert(at, run);
        ++runCount_;
    }
    const auto after = std::next(at);
    if (after != mine.end() && at->first + at->count == after->first) {
        at->count += after->count;
        mine.erase(after);
        --runCount_;
    }
}

void RunsOfFiles::takeAll(FileId file, std::vector<Range>& runs) {
    runs.clear();
    if (file >= runsOf_.size()) return;
    // The swap leaves the file the caller's cleared buffer, so its room is kept.
    runs.swap(runsOf_[file]);
    runCount_ -= runs.size();
}

std::vector<FileRun> RunsOfFiles::fileRuns() const {
    std::vector<FileRun> runs;
    runs.reserve(runCount_);
    for (FileId file = 0; file < runsOf_.size(); ++file)
        for (const Range& blocks : runsOf_[file]) runs.push_back({file, blocks});
    std::sort(runs.begin(), runs.end(),
              [](const FileRun& a, const FileRun& b) { return a.blocks.first < b.blocks.first; });
    return runs;
}

}  // namespace blockmodel
