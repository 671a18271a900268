// The explorer's entry points for the page: texts in as (bytes, length), JSON out as a
// NUL-terminated text that stays until the next call.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "allocation.hpp"
#include "blockalloc_session.hpp"
#include "explorer.hpp"
#include "limits.hpp"
#include "trace.hpp"
#include "whole_number.hpp"

namespace {

// Every entry point answers in this one text. keep replaces it, so the pointer a call returns
// stays good only until the next call of any entry point here, and the page must read or copy it
// first.
std::string answer;
// trace_open empties it before checking the settings and fills it only when they pass, so after a
// failed open the feed, finish and faults calls see no trace.
std::optional<explorer::Trace> trace;  // the trace file being read, or charted

// Moving the text into answer and returning its c_str keeps the returned pointer alive after the
// call returns; the text held before is released.
const char* keep(std::string text) {
    answer = std::move(text);
    return answer.c_str();
}

}  // namespace

extern "C" {

// Entry points that take no text still go through keep, so their answer shares the one buffer.
EMSCRIPTEN_KEEPALIVE const char* explorer_policies() { return keep(explorer::policyList()); }

EMSCRIPTEN_KEEPALIVE const char* explorer_limits() { return keep(explorer::limits()); }

// Each (bytes, length) pair becomes a string_view without copying, so the page's texts need no NUL
// at the end; the views are read only during the call.
EMSCRIPTEN_KEEPALIVE const char* explorer_explore(const char* references,
                                                  std::size_t referencesSize, const char* policies,
                                                  std::size_t policiesSize, const char* settings,
                                                  std::size_t settingsSize) {
    return keep(explorer::explore({references, referencesSize}, {policies, policiesSize},
                                  {settings, settingsSize}));
}

// explorer_step and explorer_why take the same three texts as explorer_explore plus a step, so the
// page sends the whole problem again on each call; nothing of it is kept between calls.
EMSCRIPTEN_KEEPALIVE const char* explorer_step(const char* references, std::size_t referencesSize,
                                               const char* policies, std::size_t policiesSize,
                                               const char* settings, std::size_t settingsSize,
                                               const char* step, std::size_t stepSize) {
    return keep(explorer::explorerStep({references, referencesSize}, {policies, policiesSize},
                                       {settings, settingsSize}, {step, stepSize}));
}

EMSCRIPTEN_KEEPALIVE const char* explorer_why(const char* references, std::size_t referencesSize,
                                              const char* policy, std::size_t policySize,
                                              const char* settings, std::size_t settingsSize,
                                              const char* step, std::size_t stepSize) {
    return keep(explorer::explorerWhy({references, referencesSize}, {policy, policySize},
                                      {settings, settingsSize}, {step, stepSize}));
}

EMSCRIPTEN_KEEPALIVE const char* explorer_generate(const char* count, std::size_t countSize,
                                                   const char* maxPage, std::size_t maxPageSize,
                                                   const char* seed, std::size_t seedSize) {
    return keep(explorer::generate({count, countSize}, {maxPage, maxPageSize}, {seed, seedSize}));
}

EMSCRIPTEN_KEEPALIVE const char* explorer_pagefifo_references(const char* input,
                                                              std::size_t inputSize) {
    return keep(explorer::pagefifoReferences({input, inputSize}));
}

// The allocation entry points mirror the page-replacement ones: each wraps one function of
// allocation.hpp and answers its JSON.
EMSCRIPTEN_KEEPALIVE const char* allocation_policies() {
    return keep(explorer::allocationPolicyList());
}

EMSCRIPTEN_KEEPALIVE const char* allocation_allocate(const char* blocks, std::size_t blocksSize,
                                                     const char* operations,
                                                     std::size_t operationsSize,
                                                     const char* policies,
                                                     std::size_t policiesSize) {
    return keep(explorer::allocate({blocks, blocksSize}, {operations, operationsSize},
                                   {policies, policiesSize}));
}

EMSCRIPTEN_KEEPALIVE const char* allocation_step(const char* blocks, std::size_t blocksSize,
                                                 const char* operations, std::size_t operationsSize,
                                                 const char* policies, std::size_t policiesSize,
                                                 const char* step, std::size_t stepSize) {
    return keep(explorer::allocationStep({blocks, blocksSize}, {operations, operationsSize},
                                         {policies, policiesSize}, {step, stepSize}));
}

// first and last are passed as texts; allocationMaps checks them against the operations and the
// window limit.
EMSCRIPTEN_KEEPALIVE const char* allocation_maps(const char* blocks, std::size_t blocksSize,
                                                 const char* operations, std::size_t operationsSize,
                                                 const char* policies, std::size_t policiesSize,
                                                 const char* first, std::size_t firstSize,
                                                 const char* last, std::size_t lastSize) {
    return keep(explorer::allocationMaps({blocks, blocksSize}, {operations, operationsSize},
                                         {policies, policiesSize}, {first, firstSize},
                                         {last, lastSize}));
}

EMSCRIPTEN_KEEPALIVE const char* allocation_why(const char* blocks, std::size_t blocksSize,
                                                const char* operations, std::size_t operationsSize,
                                                const char* policy, std::size_t policySize,
                                                const char* step, std::size_t stepSize) {
    return keep(explorer::allocationWhy({blocks, blocksSize}, {operations, operationsSize},
                                        {policy, policySize}, {step, stepSize}));
}

EMSCRIPTEN_KEEPALIVE const char* allocation_generate(const char* count, std::size_t countSize,
                                                     const char* maxSize, std::size_t maxSizeSize,
                                                     const char* seed, std::size_t seedSize) {
    return keep(
        explorer::generateOperations({count, countSize}, {maxSize, maxSizeSize}, {seed, seedSize}));
}

// The whole input of a blockalloc session goes in as one text; the answer names the blocks and the
// operations to replay, or what the explorer cannot show.
EMSCRIPTEN_KEEPALIVE const char* allocation_blockalloc_operations(const char* input,
                                                                  std::size_t inputSize) {
    return keep(explorer::blockallocOperations({input, inputSize}));
}

EMSCRIPTEN_KEEPALIVE const char* trace_open(const char* format, std::size_t formatSize,
                                            const char* pageSize, std::size_t pageSizeSize,
                                            const char* accesses, std::size_t accessesSize) {
    const std::string_view formatText(format, formatSize);
    const std::string_view pageSizeText(pageSize, pageSizeSize);
    const std::string_view accessesText(accesses, accessesSize);
    // Reset comes first so that a trace from an earlier open never outlives a failed one;
    // otherwise later pieces would be fed into the old file.
    trace.reset();
    // The settings are checked before Trace is built, so the constructor only ever sees settings
    // that settingsError accepted.
    if (std::optional<std::string> wrong =
            explorer::Trace::settingsError(formatText, pageSizeText, accessesText))
        return keep(std::move(*wrong));
    trace.emplace(formatText, pageSizeText, accessesText);
    // An empty object says the trace is open and waiting for pieces.
    return keep("{}");
}

EMSCRIPTEN_KEEPALIVE const char* trace_feed(const char* piece, std::size_t pieceSize) {
    // A piece with no trace open is dropped and the answer is still {}, so feed cannot tell the
    // page that nothing was open; finish and faults say so.
    if (trace) trace->feed({piece, pieceSize});
    return keep("{}");
}

EMSCRIPTEN_KEEPALIVE const char* trace_finish(const char* name, std::size_t nameSize) {
    // trace is left set after finish, so trace_faults can still be asked of it.
    if (!trace) return keep(R"({"error":"No trace is open."})");
    return keep(trace->finish({name, nameSize}));
}

EMSCRIPTEN_KEEPALIVE const char* trace_faults(const char* policy, std::size_t policySize,
                                              const char* index, std::size_t indexSize,
                                              const char* settings, std::size_t settingsSize) {
    if (!trace) return keep(R"({"error":"No trace is open."})");
    // An index that is not a whole number from 0 to mostTraceFrames is read as 0 rather than
    // answered as an error: "abc" and a number past the limit both ask for index 0.
    const std::optional<std::uint64_t> at =
        basics::wholeNumber({index, indexSize}, 0, explorer::mostTraceFrames);
    return keep(trace->faults({policy, policySize}, at ? static_cast<std::size_t>(*at) : 0,
                              {settings, settingsSize}));
}
}
