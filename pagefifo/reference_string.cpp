/*
 * Reads a page reference string with the same prompts, byte for byte, as the prompt-and-read
 * program: a count, then that many characters, kept in fixed-size pieces that are allocated one at
 * a time as they fill.
 */
#include "reference_string.hpp"

#include <algorithm>

namespace pagefifo {

using console::Console;
using console::Read;

Stored readPages(Console& console, std::int32_t count, RefString& refString) {
    // A negative count reads nothing.
    auto left = static_cast<std::size_t>(std::max(count, 0));
    for (std::size_t index = 0; left > 0; ++index) {
        const std::size_t size = std::min(left, RefString::pieceSize);
        // With count = 2·pieceSize + 1, the third piece holds a single byte.
        refString.pieces[index] = console::allocateBytes(size);
        if (refString.pieces[index] == nullptr) return Stored::tooMany;
        const std::size_t read = console.readChars(refString.pieces[index].get(), size);
        refString.size += read;
        // A short read means the input ended: fewer pages than the count are kept, and the result
        // is still all.
        if (read < size) break;
        left -= size;
    }
    return Stored::all;
}

bool readReferenceString(Console& console, RefString& refString) {
    // Fixed bytes, the blank before the colon and the missing line end included.
    console.write("please enter your number of input :");
    const console::Number count = console.readNumber(console::NotNumber::leaveRest);
    // If input ends before a count, nothing more is written.
    if (count.status == Read::end) return false;
    console.write("Enter the values for the page :\n");
    // A count that is not a number leaves the rest of the input unread and reads zero pages.
    if (readPages(console, count.status == Read::value ? count.value : 0, refString) ==
        Stored::tooMany) {
        console.fail("not enough memory for the pages");
        return false;
    }
    return !console.failed();
}

std::string_view piece(const RefString& refString, std::size_t index) {
    const std::size_t start = index * RefString::pieceSize;
    // Every piece but the last is full, and index must be below the number of pieces holding data.
    const std::size_t size = std::min(RefString::pieceSize, refString.size - start);
    return {refString.pieces[index].get(), size};
}

}  // namespace pagefifo
