/*
 * Reads typed operations as views into the text (readOperation), copies one into an Operation
 * (operationOf), and writes one back as typed (textOf).
 */
#include "operations.hpp"

#include "names.hpp"
#include "whole_number.hpp"

namespace blockmodel {

bool readOperation(std::string_view text, OperationText& operation) {
    if (text.empty()) return false;
    const std::size_t length = nameLength(text);
    operation.name = text.substr(0, length);
    // A name with nothing after it is refused, which also keeps rest non-empty for the rest[0]
    // test below.
    if (!isName(operation.name) || length == text.size()) return false;
    const std::string_view rest = text.substr(length);
    operation.add = false;
    operation.size = 0;
    if (rest == "-") return true;
    if (rest[0] != '+') return false;
    // So "A+0", and sizes above 2147483647, are refused: the same bounds that operationForm shows.
    const std::optional<std::uint64_t> size = basics::wholeNumber(rest.substr(1), 1, 2147483647);
    if (!size) return false;
    operation.add = true;
    operation.size = static_cast<Block>(*size);
    return true;
}

std::optional<Operation> operationOf(std::string_view text) {
    OperationText read;
    if (!readOperation(text, read)) return std::nullopt;
    return Operation{std::string(read.name), read.add, read.size};
}

std::string textOf(const Operation& operation) {
    return operation.name + (operation.add ? "+" + std::to_string(operation.size) : "-");
}

}  // namespace blockmodel
