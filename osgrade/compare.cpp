/*
 * Compares a submission's output with the expected output in two steps: byte for byte, then with
 * white space set aside, which tells a presentation fault from a different answer. When they
 * differ, firstDifference finds the first differing byte with std::mismatch and turns its offset
 * into a byte, line and column. It shows each text's line through around, which cuts a window, and
 * then shown, which escapes it. It also uses the expected run's recorded read positions to tell
 * what input had been read and which prompt was being answered, and whenSaid turns those two into
 * a phrase.
 */
#include "compare.hpp"

#include <algorithm>

namespace osgrade {
namespace {

// An offset counted on a 64-bit console, as a length within text: never beyond its end.
std::size_t sizeWithin(std::uint64_t offset, std::string_view text) {
    // The cast happens only below text.size(), so an offset beyond the text becomes its length:
    // offset 10 in a 4-byte text gives 4.
    return offset < text.size() ? static_cast<std::size_t>(offset) : text.size();
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isSpace(char c) { return isBlank(c) || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The text with CR LF as LF, each run of blanks one space, no blank at a line's end and no white
// space at the end.
std::string setAside(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        // Only a CR followed by LF is dropped; a lone CR stays and still counts as a difference.
        if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') continue;
        if (isBlank(c)) {
            // A run of spaces and tabs becomes one space, and a run at the very start still leaves
            // one space.
            if (plain.empty() || plain.back() != ' ') plain.push_back(' ');
            continue;
        }
        // The collapsed space just before a line end is taken back, so blanks at a line's end
        // never count.
        if (c == '\n' && !plain.empty() && plain.back() == ' ') plain.pop_back();
        plain.push_back(c);
    }
    while (!plain.empty() && isSpace(plain.back())) plain.pop_back();
    // White space of any kind at the very end has been dropped, so output with or without a final
    // line end matches as presentation.
    return plain;
}

// The line of `text` that holds byte `at` (or starts there, at its end), without its line end.
std::string_view lineAt(std::string_view text, std::size_t at) {
    // Searching from at - 1 keeps a newline at `at` as this line's end; with no earlier newline,
    // npos plus one wraps to 0, the text's start.
    const std::size_t start = at == 0 ? 0 : text.rfind('\n', at - 1) + 1;
    // With no later newline, find gives npos and min makes the line run to the text's end.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    return text.substr(start, end - start);
}

// The length of the UTF-8 character at the start of `text` that is valid and whole, or 0.
std::size_t characterLength(std::string_view text) {
    // text[0] is read unchecked, so callers pass a non-empty view; lead bytes 0x80 to 0xC1 and
    // above 0xF4 give 0.
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    // A sequence cut short by the end of `text` gives 0, so its bytes are shown escaped.
    if (length == 0 || length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0U) != 0x80U) return 0;
    return length;
}

// At most `most` bytes of a shown line around byte `column` (from 0), cut where a character
// begins, with … where it was cut.
std::string around(std::string_view line, std::size_t column, std::size_t most) {
    if (line.size() <= most) return std::string(line);
    // The window is centred on the column, then pulled back so it never runs past the end: for a
    // 300-byte line, column 250 and most 160, from is 170, then 140, and bytes 140 to 300 are
    // kept.
    std::size_t from = column > most / 2 ? column - most / 2 : 0;
    from = std::min(from, line.size() - most);
    while (from > 0 && (static_cast<unsigned char>(line[from]) & 0xC0U) == 0x80U) --from;
    std::size_t to = std::min(line.size(), from + most);
    while (to < line.size() && (static_cast<unsigned char>(line[to]) & 0xC0U) == 0x80U) ++to;
    return (from > 0 ? "…" : "") + std::string(line.substr(from, to - from)) +
           (to < line.size() ? "…" : "");
}

// The words of `text`, one space apart.
std::string words(std::string_view text) {
    // Splits on any white space; text of white space only gives an empty string.
    std::string joined;
    for (std::size_t at = 0; at < text.size();) {
        while (at < text.size() && isSpace(text[at])) ++at;
        std::size_t end = at;
        while (end < text.size() && !isSpace(text[end])) ++end;
        if (end > at) {
            if (!joined.empty()) joined.push_back(' ');
            joined.append(text.substr(at, end - at));
        }
        at = end;
    }
    return joined;
}

// Bytes of a differing line shown around the difference.
constexpr std::size_t mostShown = 160;
// Bytes of read input shown; longer input keeps its end, nearest the difference.
constexpr std::size_t mostInputShown = 80;

}  // namespace

Match matchOf(std::string_view expected, std::string_view actual) {
    // The white space is set aside only when the bytes differ.
    if (expected == actual) return Match::same;
    return setAside(expected) == setAside(actual) ? Match::presentation : Match::different;
}

std::string shown(std::string_view line) { return shownPart(line, 0, line.size()); }

std::string shownPart(std::string_view line, std::size_t from, std::size_t to) {
    // The blanks at the end are found on the whole line before it is cut at `to`. A space inside
    // [from, to) is shown as · only when nothing but spaces follow it on the line, and a tab at
    // the end still shows as \t.
    std::size_t trailing = line.size();
    while (trailing > 0 && line[trailing - 1] == ' ') --trailing;
    std::string text;
    // Indexes stay counted from the line's start, so a character that would cross `to` fails
    // characterLength and is shown as \xNN bytes.
    line = line.substr(0, to);
    for (std::size_t at = from; at < line.size();) {
        const char c = line[at];
        const auto byte = static_cast<unsigned char>(c);
        if (at >= trailing) {
            text += "·";
        } else if (c == '\\') {
            text += "\\\\";
        } else if (c == '\r') {
            text += "\\r";
        } else if (c == '\t') {
            text += "\\t";
        } else if (c == '\0') {
            text += "\\0";
        } else if (byte < 0x20 || byte == 0x7F) {
            static constexpr char hex[] = "0123456789abcdef";
            text += "\\x";
            text += hex[byte >> 4U];
            text += hex[byte & 0xFU];
        } else if (byte >= 0x80) {
            const std::size_t length = characterLength(line.substr(at));
            if (length == 0) {
                static constexpr char hex[] = "0123456789abcdef";
                text += "\\x";
                text += hex[byte >> 4U];
                text += hex[byte & 0xFU];
            } else {
                text.append(line.substr(at, length));
                // A valid character is copied whole and skipped past at once.
                at += length;
                continue;
            }
        } else {
            text += c;
        }
        ++at;
    }
    return text;
}

Difference firstDifference(const Expected& expected, std::string_view input,
                           std::string_view actual) {
    const std::string_view wanted = expected.output;
    // Comparing both ranges stops at the shorter one: when `actual` is a prefix of the expected
    // output, the difference is at the byte where it ended.
    const auto differs = std::mismatch(wanted.begin(), wanted.end(), actual.begin(), actual.end());
    const auto at = static_cast<std::size_t>(differs.first - wanted.begin());
    Difference difference;
    difference.byte = at + 1;
    difference.line =
        1 + static_cast<std::uint64_t>(std::count(wanted.begin(), differs.first, '\n'));
    const std::size_t lineStart = at == 0 ? 0 : wanted.rfind('\n', at - 1) + 1;
    difference.column = at - lineStart + 1;
    const auto lineOf = [&](std::string_view text) {
        // A text that ends before the line holding the difference shows as "(end of output)".
        if (lineStart >= text.size()) return std::string("(end of output)");
        const std::string_view line = lineAt(text, lineStart);
        std::string seen = shown(around(line, at - lineStart, mostShown));
        // Marks a line that ends the text with no line end after it.
        if (lineStart + line.size() == text.size()) seen += " (end of output)";
        return seen;
    };
    difference.expectedLine = lineOf(wanted);
    difference.actualLine = lineOf(actual);
    // The last value read before the byte that differs was written.
    const auto read = std::upper_bound(
        expected.reads.begin(), expected.reads.end(), static_cast<std::uint64_t>(at),
        [](std::uint64_t offset, const console::Position& after) { return offset < after.output; });
    // upper_bound needs the reads in increasing output offset, as they were recorded while output
    // only grew. The read before the one it finds is the last one done before the differing byte
    // was written. With none, input and answering stay empty and whenSaid says no input was read.
    if (read == expected.reads.begin()) return difference;
    const console::Position last = *std::prev(read);
    // The input up to where that last read stopped.
    difference.input = words(input.substr(0, sizeWithin(last.input, input)));
    if (difference.input.size() > mostInputShown)
        difference.input = "…" + difference.input.substr(difference.input.size() - mostInputShown);
    // The prompt is the expected output up to that read, without trailing line ends, then only its
    // last line: "menu\nplease choose: " gives "please choose: ".
    std::string_view prompt = wanted.substr(0, sizeWithin(last.output, wanted));
    while (!prompt.empty() && prompt.back() == '\n') prompt.remove_suffix(1);
    prompt =
        prompt.substr(prompt.rfind('\n') == std::string_view::npos ? 0 : prompt.rfind('\n') + 1);
    // Passing the prompt's length as the column keeps its end when it is too long to show whole.
    difference.answering = shown(around(prompt, prompt.size(), mostShown));
    return difference;
}

std::string whenSaid(const Difference& difference) {
    // Empty input means no read came before the difference.
    if (difference.input.empty()) return "before any input was read";
    std::string said = "after the input `" + difference.input + "`";
    if (!difference.answering.empty()) said += ", answering \"" + difference.answering + "\"";
    return said;
}

}  // namespace osgrade
