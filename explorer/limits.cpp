#include "limits.hpp"

#include "json.hpp"
#include "replacement.hpp"

namespace explorer {

std::string limits() {
    Json json;
    json.raw("{").field("references").number(maxReferences);
    json.field("frames").number(maxFrames);
    json.field("blocks").number(maxBlocks);
    json.field("operations").number(maxOperations);
    json.field("generatedPages").number(maxGeneratedPages);
    json.field("tick").number(pagemodel::mostTick);
    json.field("bits").number(pagemodel::mostAgingBits);
    json.field("tau").number(pagemodel::mostTau);
    json.raw("}");
    return json.take();
}

}  // namespace explorer
