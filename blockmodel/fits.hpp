// First, next, best and worst fit: an add takes the first blocks of one hole with room for it,
// chosen from the holes kept in order (holes.hpp), or is refused when no hole has room, however
// many blocks are free in all. The four rules differ only in the hole they choose.
#pragma once

#include <optional>

#include "holes.hpp"
#include "placement.hpp"
#include "runs_of_files.hpp"

namespace blockmodel {

// The hole a rule chose for an add, and the first block the add takes in it.
struct Fit {
    Hole hole;
    Block first;
};

// The lowest-numbered hole with room.
struct FirstFit {
    static std::optional<Fit> choose(Holes& holes, Block size);
};

// The smallest hole with room, the lowest-numbered among equals.
struct BestFit {
    static std::optional<Fit> choose(Holes& holes, Block size);
};

// The largest hole if it has room, the lowest-numbered among equals.
struct WorstFit {
    static std::optional<Fit> choose(Holes& holes, Block size);
};

// From a position p, 0 at the start: the first q, trying p, p+1, ..., and then 0, 1, ..., whose
// blocks are all free. After an add p is where it ended (0 at the storage's end); a free or a
// refusal leaves it.
class NextFit {
public:
    std::optional<Fit> choose(Holes& holes, Block size) const;
    void placed(const Fit& fit, Block size, Block blocks) {
        from_ = fit.first + size == blocks ? 0 : fit.first + size;
    }
    [[nodiscard]] Block from() const { return from_; }

private:
    Block from_ = 0;
};

template <typename Rule>
class Fits final : public Placement {
public:
    explicit Fits(Block blocks);

    bool place(FileId file, Block size) override;
    bool release(FileId file) override;
    void changedRuns(std::vector<Range>& runs) const override;

    [[nodiscard]] std::vector<FileRun> fileRuns() const override { return files_.fileRuns(); }
    [[nodiscard]] std::size_t runs() const override { return files_.runs(); }
    [[nodiscard]] Block free() const override { return free_; }
    [[nodiscard]] std::size_t holes() const override { return holes_.count(); }
    [[nodiscard]] Block largest() const override { return holes_.largest(); }
    [[nodiscard]] Block searchStart() const override;

private:
    void take(const Fit& fit, Block size);
    void freeRun(Block first, Block count);

    Holes holes_;
    Block blocks_;
    Block free_;
    Rule rule_;
    RunsOfFiles files_;
    // The runs the last release() freed, which changedRuns() gives when it came last.
    std::vector<Range> freed_;
    bool freedLast_ = false;
};

extern template class Fits<FirstFit>;
extern template class Fits<NextFit>;
extern template class Fits<BestFit>;
extern template class Fits<WorstFit>;

}  // namespace blockmodel
