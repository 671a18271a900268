// The replacement policies: one row each, from which pagesim's list and help, the explorer's
// controls and the fragment's names are made; and the one way a list of them is read. Each
// policy's rule is in a file of its own (rules/), made by replacement.cpp.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "name_list.hpp"

namespace pagemodel {

enum class Policy {
    fifo,
    lru,
    opt,
    clock,
    random,
    nru,
    eclock,
    nfu,
    aging,
    lfu,
    mfu,
    mru,
    ws,
    wsclock
};

// The settings a policy's rule reads besides its frames.
enum Uses : unsigned {
    usesSeed = 1U,       // --seed: Random's victims
    usesTick = 2U,       // --tick: R is sampled, and cleared, at a tick
    usesAgingBits = 4U,  // --aging-bits: the counters' width
    usesTau = 8U,        // --tau: the working set's window
};

// What decides a policy's victims, shown in its trace and grid beside the frames.
enum Shows : unsigned {
    showsReferenced = 1U,  // R of each frame
    showsModified = 2U,    // M of each frame
    showsCounter = 4U,     // a counter per frame (NFU, aging, LFU, MFU)
    showsHand = 8U,        // the clock's hand
    showsAge = 16U,        // the age of each page (the working set)
};

struct PolicyNames {
    Policy policy;
    std::string_view name;   // as typed on a command line or in a link, and written in CSV
    std::string_view title;  // as shown to a person
    unsigned uses;           // Uses
    unsigned shows;          // Shows
    // A stack algorithm: the pages held with k frames are held with k + 1, so that its faults
    // for every frame count come from one pass (stack.hpp).
    bool stack;
    bool looksAhead;  // it needs the whole reference string before its first step
    // One of the five policies pagesim began with: `all` names these, and their trace on a
    // console is as it was before R, M, counters, hands and ages were shown, as teachers'
    // handouts and scripts have them.
    bool classic;
};

inline constexpr std::array<PolicyNames, 14> policies{{
    {Policy::fifo, "fifo", "FIFO", 0, 0, false, false, true},
    {Policy::lru, "lru", "LRU", 0, 0, true, false, true},
    {Policy::opt, "opt", "OPT", 0, 0, true, true, true},
    {Policy::clock, "clock", "Clock", 0, showsReferenced | showsHand, false, false, true},
    {Policy::random, "random", "Random", usesSeed, 0, false, false, true},
    {Policy::nru, "nru", "NRU", usesTick, showsReferenced | showsModified, false, false, false},
    {Policy::eclock, "eclock", "Enhanced clock", 0, showsReferenced | showsModified | showsHand,
     false, false, false},
    {Policy::nfu, "nfu", "NFU", usesTick, showsReferenced | showsCounter, false, false, false},
    {Policy::aging, "aging", "Aging", usesTick | usesAgingBits, showsReferenced | showsCounter,
     false, false, false},
    {Policy::lfu, "lfu", "LFU", 0, showsCounter, false, false, false},
    {Policy::mfu, "mfu", "MFU", 0, showsCounter, false, false, false},
    {Policy::mru, "mru", "MRU", 0, 0, false, false, false},
    {Policy::ws, "ws", "WS", usesTick | usesTau, showsReferenced | showsAge, false, false, false},
    {Policy::wsclock, "wsclock", "WSClock", usesTick | usesTau,
     showsReferenced | showsModified | showsHand | showsAge, false, false, false},
}};

// The name that stands for the classic policies in a list.
inline constexpr std::string_view allPolicies = "all";

const PolicyNames& namesOf(Policy policy);
std::optional<Policy> policyNamed(std::string_view name);
std::string_view nameOf(Policy policy);
std::string_view titleOf(Policy policy);
inline bool looksAhead(Policy policy) { return namesOf(policy).looksAhead; }
inline bool uses(Policy policy, Uses setting) { return (namesOf(policy).uses & setting) != 0; }

// The names of every policy, "fifo, lru, opt" and so on, and then `last` before the last one:
// for the messages that say which names there are.
std::string policyNamesJoined(std::string_view last);

// What a list of policies names: each once, in the order first named, or the first name that
// is no policy.
using PolicyList = basics::Chosen<Policy>;

// Reads a comma list of policy names ("fifo,lru"), `all` naming the classic policies where it
// stands, in the order of `policies`. A name given twice counts once, where first named. An empty
// name (an empty list, or two commas in a row) is no policy.
PolicyList policyList(std::string_view list);

}  // namespace pagemodel
