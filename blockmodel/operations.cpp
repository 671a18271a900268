#include "operations.hpp"

#include "names.hpp"
#include "whole_number.hpp"

namespace blockmodel {

std::optional<Operation> operationOf(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const std::size_t length = nameLength(text);
    Operation operation;
    operation.name = std::string(text.substr(0, length));
    if (operation.name == freeBlock || length == text.size()) return std::nullopt;
    const std::string_view rest = text.substr(length);
    if (rest == "-") return operation;
    if (rest[0] != '+') return std::nullopt;
    const std::optional<std::uint64_t> size = cli::wholeNumber(rest.substr(1), 1, 2147483647);
    if (!size) return std::nullopt;
    operation.add = true;
    operation.size = static_cast<Block>(*size);
    return operation;
}

std::string textOf(const Operation& operation) {
    return operation.name + (operation.add ? "+" + std::to_string(operation.size) : "-");
}

}  // namespace blockmodel
