// Tables as the command-line simulators print them: for a person, columns padded and two spaces
// apart; for scripts, RFC 4180 CSV. Both are written to a console a line at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console.hpp"
#include "wording.hpp"

namespace cli {

enum class Align { left, right };

// A row of a table for a person: cells two spaces apart, each padded to its column's width, and
// no blanks at the end of the line.
class Row {
public:
    void cell(std::string_view text, std::size_t width, Align align = Align::right);
    void writeTo(console::Console& console);
    // Writes the row and the space before a last cell that the caller writes itself, piece by
    // piece, and then the line end.
    void writeBeforeLast(console::Console& console);

private:
    std::string text_;
};

// A record of RFC 4180 CSV: fields separated by commas, a field quoted when it holds a quote, a
// comma or a line end, its quotes doubled.
class Record {
public:
    void field(std::string_view text);
    void writeTo(console::Console& console);
    // Writes the record and the comma before a last field that the caller writes itself, piece
    // by piece (quoted if `quoted`, its quotes doubled), and then the line end.
    void writeBeforeLast(console::Console& console);

private:
    std::string text_;
    bool first_ = true;
};

// A table for a person whose every cell is known beforehand: each column as wide as its widest
// cell, numbers right-aligned, the first column as `first` says.
void writeTable(console::Console& console, const std::vector<std::vector<std::string>>& cells,
                Align first);

}  // namespace cli
