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

FileId FileNames::intern(std::string_view name) {
    std::uint64_t key = name.size();
    for (const char c : name) key = key << 8U | static_cast<unsigned char>(c);
    return numbers_.idOf(key, [&] {
        names_.emplace_back(name);
        return static_cast<FileId>(names_.size() - 1);
    });
}

}  // namespace blockmodel
