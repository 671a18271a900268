// Words of 64 bits used as sets of small numbers: the map of a storage's blocks, the sizes of
// holes that best fit keeps, and the frames enhanced clock may take.
#pragma once

#include <cstddef>
#include <cstdint>

namespace basics::bitwords {

using Word = std::uint64_t;
inline constexpr std::size_t wordBits = 64;
inline constexpr Word allSet = ~Word{0};

constexpr std::size_t wordsFor(std::size_t bits) { return (bits + wordBits - 1) / wordBits; }
constexpr Word bitOf(std::size_t bit) { return Word{1} << (bit % wordBits); }
// Bit `bit`, or no bit, and every bit or none, as `set` says: choices made in arithmetic, not by
// a branch (a compiler turns ?: into one; RESULTS.md says why it matters).
constexpr Word bitIf(bool set, std::size_t bit) {
    return static_cast<Word>(set) << (bit % wordBits);
}
constexpr Word allIf(bool set) { return Word{0} - static_cast<Word>(set); }
// The bits of a word from bit `bit` (of the level) on.
constexpr Word bitsFrom(std::size_t bit) { return allSet << (bit % wordBits); }
// The place of the lowest set bit of a word that has one, and the count of clear bits above its
// highest. Where a word is two machine words, each half on its own: the 64-bit builtins would call
// the compiler's runtime there (libgcc's __ctzdi2), which the packages do not ask for.
inline std::uint32_t lowestSet(Word word) {
    if constexpr (sizeof(unsigned long) >= sizeof(Word)) {
        return static_cast<std::uint32_t>(__builtin_ctzl(static_cast<unsigned long>(word)));
    } else {
        const auto low = static_cast<std::uint32_t>(word);
        if (low != 0) return static_cast<std::uint32_t>(__builtin_ctz(low));
        return 32 +
               static_cast<std::uint32_t>(__builtin_ctz(static_cast<std::uint32_t>(word >> 32U)));
    }
}
inline std::uint32_t leadingClear(Word word) {
    if constexpr (sizeof(unsigned long) >= sizeof(Word)) {
        return static_cast<std::uint32_t>(__builtin_clzl(static_cast<unsigned long>(word)));
    } else {
        const auto high = static_cast<std::uint32_t>(word >> 32U);
        if (high != 0) return static_cast<std::uint32_t>(__builtin_clz(high));
        return 32 + static_cast<std::uint32_t>(__builtin_clz(static_cast<std::uint32_t>(word)));
    }
}

}  // namespace basics::bitwords
