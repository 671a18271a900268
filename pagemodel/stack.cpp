#include "stack.hpp"

#include <algorithm>
#include <cstdint>

namespace pagemodel {
namespace {

// The faults for 1 to `most` frames from the hits at each depth (hitsAt[d] for depth d, 1 to
// most) and the number of references.
std::vector<std::size_t> faultsFromDepths(const std::vector<std::size_t>& hitsAt,
                                          std::size_t references) {
    std::vector<std::size_t> faults(hitsAt.size() - 1);
    std::size_t hits = 0;
    for (std::size_t frames = 1; frames < hitsAt.size(); ++frames) {
        hits += hitsAt[frames];
        faults[frames - 1] = references - hits;
    }
    return faults;
}

// Counts over positions 1 to size: add one at a position, take one away, and count those after one.
class Fenwick {
public:
    explicit Fenwick(std::size_t size) : counts_(size + 1) {}
    [[nodiscard]] std::size_t size() const { return counts_.size() - 1; }
    void add(std::size_t at, std::int32_t change) {
        for (; at < counts_.size(); at += at & (~at + 1)) counts_[at] += change;
    }
    // The count at positions 1 to `at`.
    [[nodiscard]] std::int64_t upTo(std::size_t at) const {
        std::int64_t sum = 0;
        for (; at > 0; at -= at & (~at + 1)) sum += counts_[at];
        return sum;
    }

private:
    std::vector<std::int32_t> counts_;
};

constexpr std::uint32_t unseen = 0;
// How often a pass tells its progress, in references: often enough for a person, seldom enough to
// cost nothing.
constexpr std::size_t progressEvery = 4096;

// The times of last use numbered anew from 1, in the same order, and the tree's marks put at
// them; the last time given.
std::size_t renumber(std::vector<std::uint32_t>& lastUse, Fenwick& marks) {
    std::vector<PageId> byLastUse;
    for (PageId page = 0; page < lastUse.size(); ++page)
        if (lastUse[page] != unseen) byLastUse.push_back(page);
    std::sort(byLastUse.begin(), byLastUse.end(),
              [&](PageId a, PageId b) { return lastUse[a] < lastUse[b]; });
    marks = Fenwick(marks.size());
    std::size_t now = 0;
    for (const PageId page : byLastUse) {
        lastUse[page] = static_cast<std::uint32_t>(++now);
        marks.add(now, 1);
    }
    return now;
}

}  // namespace

std::vector<std::size_t> lruFaultsUpTo(std::size_t most, const PageIds& pages,
                                       std::size_t distinctPages, basics::Progress* progress) {
    std::vector<std::size_t> hitsAt(most + 1);
    // Each page's last use as a time from 1, with a mark at that time in the tree; the times
    // are numbered anew, in the same order, whenever they run out.
    std::vector<std::uint32_t> lastUse(distinctPages, unseen);
    Fenwick marks(std::max<std::size_t>(2 * distinctPages, 1024));
    std::size_t now = 0;
    std::size_t marked = 0;
    std::size_t replayed = 0;
    // The pages used last and before it: most references of a real program are to one of them
    // (an instruction's page and its data's take turns), and those need no walk in the tree.
    // The two swap their times: the set of times marked stays as it is.
    constexpr PageId none = UINT32_MAX;
    PageId last = none;
    PageId before = none;
    for (const PageId page : pages) {
        if (progress != nullptr && ++replayed % progressEvery == 0)
            progress->show("LRU, references replayed:", replayed, pages.size());
        if (page == last) {
            if (most >= 1) ++hitsAt[1];
            continue;
        }
        if (page == before) {
            if (most >= 2) ++hitsAt[2];
            std::swap(lastUse[last], lastUse[before]);
            std::swap(last, before);
            continue;
        }
        if (now == marks.size()) now = renumber(lastUse, marks);
        if (lastUse[page] != unseen) {
            const auto since = static_cast<std::size_t>(static_cast<std::int64_t>(marked) -
                                                        marks.upTo(lastUse[page]));
            const std::size_t depth = since + 1;
            if (depth <= most) ++hitsAt[depth];
            marks.add(lastUse[page], -1);
        } else {
            ++marked;
        }
        lastUse[page] = static_cast<std::uint32_t>(++now);
        marks.add(now, 1);
        before = last;
        last = page;
    }
    return faultsFromDepths(hitsAt, pages.size());
}

std::vector<std::size_t> optFaultsUpTo(std::size_t most, const PageIds& nextUses,
                                       basics::Progress* progress) {
    std::vector<std::size_t> hitsAt(most + 1);
    // Each page in the stack by its next use: the page referenced at time t is the one whose
    // next use is t, and the sooner a page's next use, the higher it stays.
    std::vector<std::uint32_t> stack;
    stack.reserve(std::min<std::size_t>(most, 1U << 20U));
    for (std::size_t t = 0; t < nextUses.size(); ++t) {
        if (progress != nullptr && t % progressEvery == 0 && t > 0)
            progress->show("OPT, references replayed:", t, nextUses.size());
        const auto now = static_cast<std::uint32_t>(t);
        // The referenced page goes on top, and what the first frame gives up moves down: at each
        // depth the one used later goes on, until the referenced page's place takes it.
        std::uint32_t going = nextUses[t];
        std::size_t depth = 0;
        for (; depth < stack.size(); ++depth) {
            if (stack[depth] == now) {
                stack[depth] = going;
                break;
            }
            if (depth == 0 || stack[depth] > going) std::swap(stack[depth], going);
        }
        if (depth < stack.size())
            ++hitsAt[depth + 1];
        else if (stack.size() < most)
            stack.push_back(going);
    }
    return faultsFromDepths(hitsAt, nextUses.size());
}

}  // namespace pagemodel
