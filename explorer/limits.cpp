/*
 * Gathers the explorer's caps, the ranges of the page replacement settings and their defaults into
 * one JSON object for the page. The defaults come from a default-constructed pagemodel::Settings,
 * so they follow whatever the model starts with.
 */
#include "limits.hpp"

#include "json.hpp"
#include "lackey.hpp"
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
    json.field("accessBytes").number(pagemodel::mostAccessBytes);
    json.field("accessLine").number(pagemodel::longestAccessLine);
    // Built only for its member defaults.
    const pagemodel::Settings settings;
    json.field("defaults").raw("{").field("tick").number(settings.tick);
    json.field("bits").number(settings.agingBits).field("tau").number(settings.tau);
    json.raw("}}");
    return json.take();
}

}  // namespace explorer
