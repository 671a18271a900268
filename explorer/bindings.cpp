// The explorer's entry points for the page: texts in as (bytes, length), JSON out as a
// NUL-terminated text that stays until the next call.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "allocation.hpp"
#include "explorer.hpp"

namespace {

std::string answer;

const char* keep(std::string text) {
    answer = std::move(text);
    return answer.c_str();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* explorer_policies() { return keep(explorer::policyList()); }

EMSCRIPTEN_KEEPALIVE const char* explorer_explore(const char* references,
                                                  std::size_t referencesSize, const char* frames,
                                                  std::size_t framesSize, const char* policies,
                                                  std::size_t policiesSize, const char* seed,
                                                  std::size_t seedSize) {
    return keep(explorer::explore({references, referencesSize}, {frames, framesSize},
                                  {policies, policiesSize}, {seed, seedSize}));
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

EMSCRIPTEN_KEEPALIVE const char* allocation_maps(const char* blocks, std::size_t blocksSize,
                                                 const char* operations, std::size_t operationsSize,
                                                 const char* policies, std::size_t policiesSize,
                                                 const char* first, std::size_t firstSize,
                                                 const char* last, std::size_t lastSize) {
    return keep(explorer::allocationMaps({blocks, blocksSize}, {operations, operationsSize},
                                         {policies, policiesSize}, {first, firstSize},
                                         {last, lastSize}));
}

EMSCRIPTEN_KEEPALIVE const char* allocation_generate(const char* count, std::size_t countSize,
                                                     const char* maxSize, std::size_t maxSizeSize,
                                                     const char* seed, std::size_t seedSize) {
    return keep(
        explorer::generateOperations({count, countSize}, {maxSize, maxSizeSize}, {seed, seedSize}));
}

EMSCRIPTEN_KEEPALIVE const char* allocation_blockalloc_operations(const char* input,
                                                                  std::size_t inputSize) {
    return keep(explorer::blockallocOperations({input, inputSize}));
}
}
