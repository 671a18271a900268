#include "placement.hpp"

#include "fits.hpp"
#include "lowest_rule.hpp"

namespace blockmodel {

// Every policy has a case and none a default: a policy added to policy.hpp and not here is a
// warning, an error in CI.
std::unique_ptr<Placement> placementFor(Policy policy, Block blocks) {
    switch (policy) {
        case Policy::lowest: return std::make_unique<LowestRule>(blocks);
        case Policy::first: return std::make_unique<Fits<FirstFit>>(blocks);
        case Policy::next: return std::make_unique<Fits<NextFit>>(blocks);
        case Policy::best: return std::make_unique<Fits<BestFit>>(blocks);
        case Policy::worst: return std::make_unique<Fits<WorstFit>>(blocks);
    }
    return nullptr;  // not reached: every policy returns above
}

}  // namespace blockmodel
