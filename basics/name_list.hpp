// The one way a comma list of names is read (policies, for pagesim, blocksim and the page).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace basics {

struct NameList {
    std::vector<std::size_t> chosen;     // indexes into the known names, each once, in the order
                                         // first named
    std::optional<std::string> unknown;  // the first name that is none of them, if one is not
};

// Every entry is in `all`.
struct EveryEntry {
    template <typename Entry>
    bool operator()(const Entry& /*entry*/) const {
        return true;
    }
};

// Reads `list`, names separated by commas, against `known` (entries with a `name`); `all` names
// every entry that `inAll` takes, in their order, where it stands in the list. A name given twice
// counts once, where it was first named. An empty name (an empty list, or two commas in a row) is
// unknown.
template <typename Entry, std::size_t count, typename InAll = EveryEntry>
NameList nameList(std::string_view list, const std::array<Entry, count>& known,
                  std::string_view all = "all", InAll inAll = {}) {
    NameList read;
    const auto choose = [&](std::size_t index) {
        if (std::find(read.chosen.begin(), read.chosen.end(), index) == read.chosen.end())
            read.chosen.push_back(index);
    };
    for (;;) {
        const std::size_t comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        const auto* const found = std::find_if(
            known.begin(), known.end(), [&](const Entry& entry) { return entry.name == name; });
        if (name == all) {
            for (std::size_t index = 0; index < count; ++index)
                if (inAll(known[index])) choose(index);
        } else if (found != known.end()) {
            choose(static_cast<std::size_t>(found - known.begin()));
        } else {
            read.unknown = std::string(name);
            read.chosen.clear();
            return read;
        }
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return read;
}

// What a list names, as values of the entries' `field`.
template <typename Value>
struct Chosen {
    std::vector<Value> chosen;
    std::optional<std::string> unknown;
};

// nameList(), each entry named given as its `field` (a policy's enum value, say).
template <typename Entry, std::size_t count, typename Value, typename InAll = EveryEntry>
Chosen<Value> choose(std::string_view list, const std::array<Entry, count>& known,
                     Value Entry::*field, std::string_view all = "all", InAll inAll = {}) {
    const NameList read = nameList(list, known, all, inAll);
    Chosen<Value> named;
    named.unknown = read.unknown;
    for (const std::size_t index : read.chosen) named.chosen.push_back(known[index].*field);
    return named;
}

// The names of every entry, ", " between them and `last` before the last one.
template <typename Entry, std::size_t count>
std::string namesJoined(const std::array<Entry, count>& known, std::string_view last) {
    std::string text;
    for (std::size_t index = 0; index < count; ++index) {
        if (index > 0) text += index + 1 == count ? last : ", ";
        text += known[index].name;
    }
    return text;
}

}  // namespace basics
