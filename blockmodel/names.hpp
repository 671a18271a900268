// Files named by one character, as blocksim and the page take them: one byte, or one UTF-8
// encoded character. Each distinct name gets a small number, in the order first seen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "number_ids.hpp"

namespace blockmodel {

using FileId = std::uint32_t;

// The bytes of the name at the start of `text` (not empty): a whole UTF-8 sequence when one
// starts there, otherwise the one byte, which is a name only if it is ASCII (isName()).
// Inline: every operation read asks it.
inline std::size_t nameLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    if (length > text.size()) return 1;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0U) != 0x80U) return 1;
    return length;
}

// The name a map shows for a free block.
inline constexpr std::string_view freeBlock = ".";

// Whether `name` is a file's name: one character, an ASCII byte or one UTF-8 encoded character,
// that is not white space, not a comma and not the free block's "." (the one rule, for blocksim,
// the page and the sessions it opens).
inline bool isName(std::string_view name) {
    if (name.empty() || nameLength(name) != name.size() || name == freeBlock) return false;
    const auto lead = static_cast<unsigned char>(name[0]);
    if (name.size() == 1 && lead >= 0x80) return false;
    return lead != ',' && lead != ' ' && (lead < '\t' || lead > '\r');
}

class FileNames {
public:
    // The number of the file with this name (at most four bytes), new if the name is new.
    FileId intern(std::string_view name);
    [[nodiscard]] std::string_view name(FileId file) const { return names_[file]; }
    [[nodiscard]] std::size_t size() const { return names_.size(); }

private:
    std::vector<std::string> names_;
    // By the name's bytes and their count packed in a number (a name has at most four bytes).
    basics::NumberIds numbers_;
};

}  // namespace blockmodel
