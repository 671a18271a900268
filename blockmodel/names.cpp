#include "names.hpp"

namespace blockmodel {

std::size_t nameLength(std::string_view text) {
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

namespace {

// The slot a key's search starts at: Fibonacci hashing, the key's high bits well stirred.
std::size_t slotOf(std::uint64_t key, unsigned bits) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64U - bits));
}

}  // namespace

// Twice the slots, each name put again: the table stays at most half full.
void FileNames::grow() {
    bits_ = bits_ == 0 ? 8 : bits_ + 1;
    std::vector<Slot> old(std::size_t{1} << bits_);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.key == 0) continue;
        std::size_t at = slotOf(slot.key, bits_);
        while (slots_[at].key != 0) at = (at + 1) & mask;
        slots_[at] = slot;
    }
}

FileId FileNames::intern(std::string_view name) {
    std::uint64_t key = name.size();
    for (const char c : name) key = key << 8U | static_cast<unsigned char>(c);
    if (2 * (names_.size() + 1) > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = slotOf(key, bits_);; at = (at + 1) & mask) {
        Slot& slot = slots_[at];
        if (slot.key == key) return slot.file;
        if (slot.key != 0) continue;
        slot = {key, static_cast<FileId>(names_.size())};
        names_.emplace_back(name);
        return slot.file;
    }
}

}  // namespace blockmodel
