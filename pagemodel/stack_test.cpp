#include "stack.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator.hpp"
#include "next_uses.hpp"
#include "replacement.hpp"

namespace pagemodel {
namespace {

// The faults of one run a frame count, 1 to `most`: what the one pass must give.
std::vector<std::size_t> runAFrameCount(Policy policy, std::size_t most, const References& refs) {
    std::vector<std::size_t> faults;
    for (std::size_t frames = 1; frames <= most; ++frames)
        faults.push_back(
            totalsOf(policy, frames, {refs.pages, refs.names.size(), Settings{}}).faults);
    return faults;
}

// Strings with few pages and many, with locality and without, some long enough that LRU's times
// are numbered anew several times, and ranges below the distinct pages, at them and beyond, so
// that OPT's stack is cut short.
TEST(Stack, OnePassGivesTheFaultsOfARunAFrameCount) {
    struct Case {
        std::size_t references;
        std::uint64_t pages;
        std::uint64_t stride;  // 0: any page; else mostly near the last one
        std::size_t most;
    };
    const Case cases[] = {
        {0, 1, 0, 4},        {1, 1, 0, 3},        {12, 5, 0, 7},     {200, 3, 0, 5},
        {3000, 8, 0, 10},    {3000, 40, 0, 12},   {3000, 40, 0, 60}, {5000, 300, 3, 40},
        {5000, 300, 3, 320}, {2500, 2000, 0, 30},
    };
    std::uint64_t seed = 1;
    for (const Case& c : cases) {
        basics::Generator generator(seed++);
        References refs;
        std::uint64_t last = 0;
        for (std::size_t i = 0; i < c.references; ++i) {
            last = c.stride == 0
                       ? generator.below(c.pages)
                       : (last + generator.below(2 * c.stride + 1) + c.pages - c.stride) % c.pages;
            refs.add(std::to_string(last));
        }
        const std::string where = std::to_string(c.references) + " references of " +
                                  std::to_string(c.pages) + " pages, up to " +
                                  std::to_string(c.most) + " frames";
        EXPECT_EQ(lruFaultsUpTo(c.most, refs.pages, refs.names.size()),
                  runAFrameCount(Policy::lru, c.most, refs))
            << where;
        EXPECT_EQ(optFaultsUpTo(c.most, nextUsesOf(refs.pages, refs.names.size())),
                  runAFrameCount(Policy::opt, c.most, refs))
            << where;
    }
}

}  // namespace
}  // namespace pagemodel
