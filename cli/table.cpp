/*
 * Builds one line of a table at a time in a pending string, as padded cells for a person or as CSV
 * fields for scripts, and hands each line to the console whole; writeTable first measures every
 * cell so that each column is as wide as its widest.
 */
#include "table.hpp"

#include <algorithm>

namespace cli {

using basics::columnsOf;

void Row::cell(std::string_view text, std::size_t width, Align align) {
    if (!text_.empty()) text_ += "  ";
    const std::size_t columns = columnsOf(text);
    // A cell wider than its column gets no padding and pushes the rest of the row right; with
    // width 5, "42" right-aligned gets three spaces before it.
    const std::size_t padding = width > columns ? width - columns : 0;
    if (align == Align::right) text_.append(padding, ' ');
    text_ += text;
    if (align == Align::left) text_.append(padding, ' ');
}

void Row::writeTo(console::Console& console) {
    // Trims the padding after a last left-aligned cell; a row of only spaces becomes empty, since
    // npos plus one wraps to 0.
    text_.erase(text_.find_last_not_of(' ') + 1);
    text_ += '\n';
    console.write(text_);
    text_.clear();
}

void Row::writeBeforeLast(console::Console& console) {
    if (!text_.empty()) text_ += "  ";
    console.write(text_);
    text_.clear();
}

void Record::writeBeforeLast(console::Console& console) {
    if (!first_) text_ += ',';
    console.write(text_);
    text_.clear();
    first_ = true;
}

void Record::field(std::string_view text) {
    if (!first_) text_ += ',';
    first_ = false;
    // Quotes a field only when it needs it, doubling each quote inside: a"b is written "a""b".
    if (text.find_first_of("\",\r\n") == std::string_view::npos) {
        text_ += text;
        return;
    }
    text_ += '"';
    for (const char c : text) {
        if (c == '"') text_ += '"';
        text_ += c;
    }
    text_ += '"';
}

void Record::writeTo(console::Console& console) {
    text_ += '\n';
    console.write(text_);
    text_.clear();
    first_ = true;
}

// A table for a person whose every cell is known beforehand: each column as wide as its widest
// cell, numbers right-aligned, the first column as `first` says.
void writeTable(console::Console& console, const std::vector<std::vector<std::string>>& cells,
                Align first) {
    std::vector<std::size_t> widths;
    for (const auto& line : cells) {
        widths.resize(std::max(widths.size(), line.size()), 0);
        for (std::size_t c = 0; c < line.size(); ++c)
            widths[c] = std::max(widths[c], columnsOf(line[c]));
    }
    Row row;
    for (const auto& line : cells) {
        for (std::size_t c = 0; c < line.size(); ++c)
            row.cell(line[c], widths[c], c == 0 ? first : Align::right);
        row.writeTo(console);
    }
}

}  // namespace cli
