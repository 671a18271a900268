// Numbers and counts in words, as every program, model and the page write them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace basics {

// The number in decimal.
std::string decimal(std::uint64_t value);

// The number with its thousands set apart by commas, as the page writes counts: "505,888".
std::string grouped(std::uint64_t value);

// "3 faults", "1 hit", "2 accesses": a count and its thing, plural unless one.
std::string counted(std::uint64_t count, std::string_view thing);
// The same, the count grouped: "505,888 references".
std::string countedGrouped(std::uint64_t count, std::string_view thing);

// The columns a text takes on a terminal, as wcwidth() counts them: two for a wide character (CJK,
// Hangul, fullwidth forms, most emoji), none for a combining mark or an invisible format character,
// one for any other character or for a byte that begins no UTF-8 character.
std::size_t columnsOf(std::string_view text);

// 'text', as a message quotes what was typed.
std::string quoted(std::string_view text);

// A name typed by a person set apart for the page, between Unicode's first strong isolate and
// pop directional isolate: a right-to-left mark in it cannot turn the sentence around it.
std::string isolated(std::string_view name);

}  // namespace basics
