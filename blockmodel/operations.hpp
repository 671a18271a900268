// Operations on a storage area as typed: NAME+SIZE adds SIZE blocks under NAME, NAME- frees every
// block of NAME; and seeded workloads of them, the same on every platform.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "generator.hpp"
#include "holes.hpp"

namespace blockmodel {

struct Operation {
    std::string name;
    bool add = false;
    Block size = 0;  // for an add
};

// The operation `text` writes, or nothing when it is malformed: a name that is '.', no '+' or
// '-' after the name, a size that is not a whole number from 1 to 2147483647, or anything after
// the '-' of a free.
std::optional<Operation> operationOf(std::string_view text);

// The same, its name left in the text, into `operation`; false when malformed: blocksim reads
// millions, and a name copied and an optional returned for each were a tenth of its reading.
struct OperationText {
    std::string_view name;
    bool add = false;
    Block size = 0;
};
bool readOperation(std::string_view text, OperationText& operation);

// The operation as typed: "A+3", "A-".
std::string textOf(const Operation& operation);

// What a malformed operation should look like, for messages.
inline constexpr std::string_view operationForm = "NAME+SIZE, SIZE from 1 to 2147483647, or NAME-";

// The names drawn operations use.
inline constexpr std::string_view drawnNames =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// `count` operations drawn from `seed`, handed to onOperation one at a time: while no name is
// out, an add; while every name is out, a free; otherwise an add twice as likely as a free, so
// that the storage fills and breaks up. An add takes a name that is not out (one of the 62
// letters and digits, drawn) and a size from 1 to `maxSize`; a free, a name that is out. A name
// is out from its add to its free, whether or not a policy could place it: so every policy is
// given the same operations.
template <typename OnOperation>
void drawOperations(std::size_t count, Block maxSize, std::uint64_t seed, OnOperation onOperation) {
    basics::Generator generator(seed);
    std::array<bool, drawnNames.size()> out{};
    std::size_t outCount = 0;
    // The index of the n-th name (from 0) whose being out is `wanted`.
    const auto nth = [&](std::size_t n, bool wanted) {
        std::size_t at = 0;
        for (;; ++at) {
            if (out[at] != wanted) continue;
            if (n == 0) return at;
            --n;
        }
    };
    for (std::size_t i = 0; i < count; ++i) {
        bool add = outCount == 0;
        if (outCount > 0 && outCount < drawnNames.size()) add = generator.below(3) != 0;
        Operation operation;
        if (add) {
            const std::size_t name =
                nth(static_cast<std::size_t>(generator.below(drawnNames.size() - outCount)), false);
            out[name] = true;
            ++outCount;
            operation = {std::string(1, drawnNames[name]), true,
                         static_cast<Block>(1 + generator.below(maxSize))};
        } else {
            const std::size_t name = nth(static_cast<std::size_t>(generator.below(outCount)), true);
            out[name] = false;
            --outCount;
            operation = {std::string(1, drawnNames[name]), false, 0};
        }
        onOperation(operation);
    }
}

}  // namespace blockmodel
