/*
 * Gives a name not seen before the next number in names_, recorded in its slot's page (made on
 * first use), or, for a name outside the slots, under a key packed from its bytes.
 */
#include "names.hpp"

namespace blockmodel {

FileId FileNames::internNew(std::string_view name, std::uint32_t slot) {
    const auto made = [&] {
        names_.emplace_back(name);
        return static_cast<FileId>(names_.size() - 1);
    };
    if (slot == otherNames) {
        std::uint64_t key = name.size();
        for (const char c : name) key = key << 8U | static_cast<unsigned char>(c);
        return others_.idOf(key, made);
    }
    std::unique_ptr<FileId[]>& page = pages_[slot / pageSlots];
    if (!page) page = std::make_unique<FileId[]>(pageSlots);
    const FileId file = made();
    // Stored plus one, since 0 marks a slot not yet seen.
    page[slot % pageSlots] = file + 1;
    return file;
}

}  // namespace blockmodel
