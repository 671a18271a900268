#include "names.hpp"

namespace blockmodel {

FileId FileNames::intern(std::string_view name) {
    std::uint64_t key = name.size();
    for (const char c : name) key = key << 8U | static_cast<unsigned char>(c);
    return numbers_.idOf(key, [&] {
        names_.emplace_back(name);
        return static_cast<FileId>(names_.size() - 1);
    });
}

}  // namespace blockmodel
