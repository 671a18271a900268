// Each file's blocks as runs, for the fits, which place an add in one run: a run given to a file
// joins the file's run that ends where it starts or starts where it ends, so that runs stay
// maximal, and a free hands the file's runs over at once.
#pragma once

#include <cstddef>
#include <vector>

#include "blocks.hpp"

namespace blockmodel {

class RunsOfFiles {
public:
    // Gives `file` the runs that fill(runs) appends to a list, free blocks until now, in
    // increasing order and apart: straight into the file's own list when it holds none (an add
    // of the lowest rule is many runs), else each joined to the file's.
    template <typename Fill>
    void add(FileId file, Fill fill);
    // The runs the last add() gave.
    [[nodiscard]] const std::vector<Range>& added() const {
        return addedToNone_ ? runsOf_[lastFile_] : scratch_;
    }
    // Every run of `file`, in increasing order, into `runs` (what it held is dropped, its room
    // kept for the file): the file then holds none.
    void takeAll(FileId file, std::vector<Range>& runs);

    // The runs of every file.
    [[nodiscard]] std::size_t runs() const { return runCount_; }
    // Every run of every file, in block order.
    [[nodiscard]] std::vector<FileRun> fileRuns() const;

private:
    // `run` joined to `mine`, a file's runs.
    void addRun(std::vector<Range>& mine, Range run);

    // Each file's runs in increasing order.
    std::vector<std::vector<Range>> runsOf_;
    std::size_t runCount_ = 0;
    std::vector<Range> scratch_;  // the last add's runs, when the file held some
    FileId lastFile_ = 0;
    bool addedToNone_ = false;
};

template <typename Fill>
void RunsOfFiles::add(FileId file, Fill fill) {
    if (file >= runsOf_.size()) runsOf_.resize(std::size_t{file} + 1);
    std::vector<Range>& mine = runsOf_[file];
    lastFile_ = file;
    addedToNone_ = mine.empty();
    if (addedToNone_) {
        fill(mine);
        runCount_ += mine.size();
        return;
    }
    scratch_.clear();
    fill(scratch_);
    for (const Range& run : scratch_) addRun(mine, run);
}

}  // namespace blockmodel
