// A blockalloc session in the terminal opened in the allocation explorer: what it did to its
// storage, read by blockalloc's own dialogue.
#pragma once

#include <string>
#include <string_view>

namespace explorer {

// What a blockalloc session given `input` did to its storage:
// {"blocks":N,"operations":"A+3,B+2,A-"}, its adds and frees that changed the map in order;
// {"blocks":0,"operations":""} when it made no storage; or {"error":...} when the explorer cannot
// take it (a name it cannot show, more blocks or operations than it draws).
std::string blockallocOperations(std::string_view input);

}  // namespace explorer
