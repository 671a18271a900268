// Files named by one character, as blocksim and the page take them: one byte, or one UTF-8
// encoded character. Each distinct name gets a small number, in the order first seen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "blocks.hpp"
#include "number_ids.hpp"

namespace blockmodel {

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
    FileId intern(std::string_view name) {
        const std::uint32_t slot = slotOf(name);
        FileId* page = pages_[slot / pageSlots].get();
        if (page != nullptr && page[slot % pageSlots] != 0) return page[slot % pageSlots] - 1;
        return internNew(name, slot);
    }
    [[nodiscard]] std::string_view name(FileId file) const { return names_[file]; }
    [[nodiscard]] std::size_t size() const { return names_.size(); }

private:
    // A name's place among every name that can be: a byte, or the bits a UTF-8 sequence of two,
    // three or four bytes carries beyond its marks (those of each length apart, so that an
    // overlong sequence is a name of its own); anything else (which isName() refuses) in one
    // place past them, where it is looked up by its bytes.
    static constexpr std::uint32_t twoBytes = 256;
    static constexpr std::uint32_t threeBytes = twoBytes + (1U << 11U);
    static constexpr std::uint32_t fourBytes = threeBytes + (1U << 16U);
    static constexpr std::uint32_t otherNames = fourBytes + (1U << 21U);
    static std::uint32_t slotOf(std::string_view name) {
        const auto byte = [&](std::size_t i) {
            return static_cast<std::uint32_t>(name[i]) & 0xFFU;
        };
        const auto follows = [&](std::size_t from) {
            for (std::size_t i = from; i < name.size(); ++i)
                if ((byte(i) & 0xC0U) != 0x80U) return false;
            return true;
        };
        switch (name.size()) {
            case 1: return byte(0);
            case 2:
                if ((byte(0) & 0xE0U) != 0xC0U || !follows(1)) return otherNames;
                return twoBytes + ((byte(0) & 0x1FU) << 6U | (byte(1) & 0x3FU));
            case 3:
                if ((byte(0) & 0xF0U) != 0xE0U || !follows(1)) return otherNames;
                return threeBytes +
                       ((byte(0) & 0x0FU) << 12U | (byte(1) & 0x3FU) << 6U | (byte(2) & 0x3FU));
            case 4:
                if ((byte(0) & 0xF8U) != 0xF0U || !follows(1)) return otherNames;
                return fourBytes + ((byte(0) & 0x07U) << 18U | (byte(1) & 0x3FU) << 12U |
                                    (byte(2) & 0x3FU) << 6U | (byte(3) & 0x3FU));
            default: return otherNames;
        }
    }
    FileId internNew(std::string_view name, std::uint32_t slot);

    // Each name's number plus one (0: not seen) by its slot, in pages made when a name of theirs
    // is first seen: names of one script share a few pages, found in two loads.
    static constexpr std::uint32_t pageSlots = 1024;
    std::array<std::unique_ptr<FileId[]>, otherNames / pageSlots + 1> pages_;
    std::vector<std::string> names_;
    // Names that are no character, by their bytes and their count packed in a number.
    basics::NumberIds others_;
};

}  // namespace blockmodel
