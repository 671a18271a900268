// The explorer's JSON: basics' writer, and the answers of what cannot be had.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "json_writer.hpp"

namespace explorer {

using basics::Json;

// The answer that something asked for cannot be had: {"error":"what to show a person"}.
inline std::string errorJson(std::string_view message) {
    Json json;
    json.raw("{").field("error").string(message).raw("}");
    return json.take();
}

// The answer when `what` is not a whole number from `least` to `most`.
inline std::string notInRange(std::string_view what, std::uint64_t least, std::uint64_t most) {
    return errorJson(std::string(what) + ": a whole number from " + std::to_string(least) + " to " +
                     std::to_string(most) + ".");
}

}  // namespace explorer
