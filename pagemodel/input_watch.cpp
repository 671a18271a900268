/*
 * Watches input pieces as they arrive. It records the absolute offset of the first NUL byte and
 * keeps just enough of the first line to tell whether it is a valgrind line or a lackey access.
 */
#include "input_watch.hpp"

#include <algorithm>

#include "lackey.hpp"
#include "wording.hpp"

namespace pagemodel {

void InputWatch::feed(std::string_view piece) {
    if (!nul_) {
        const std::size_t at = piece.find('\0');
        if (at != std::string_view::npos) nul_ = seen_ + at;
    }
    seen_ += piece.size();
    if (firstLineEnded_) return;
    const std::size_t end = piece.find('\n');
    firstLineEnded_ = end != std::string_view::npos;
    // Keeping stops at longestAccessLine + 1 bytes. That is one more than any access line, so
    // lineKindOf can still see that an overlong line is no access.
    const std::size_t room =
        longestAccessLine + 1 - std::min(firstLine_.size(), longestAccessLine + 1);
    firstLine_.append(piece.substr(0, std::min(end, room)));
}

bool InputWatch::looksLikeLackey() const {
    Access access{};
    return isValgrindLine(firstLine_) || lineKindOf(firstLine_, access) == LineKind::access;
}

std::string binarySentence(std::uint64_t offset) {
    return "binary (a NUL byte at byte " + basics::grouped(offset) + ")";
}

}  // namespace pagemodel
