/*
 * Puts the shared command line's messages into words: args's parse errors as a person reads them,
 * the version line, and a usage error with its hint to try --help and exit status 2.
 */
#include "command_line.hpp"

#include <optional>

namespace cli {

using basics::quoted;

std::string argsMessage(const std::string& message) {
    // Strips the quotes args puts around a name, then adds one dash for a one-character name and
    // two for a longer one: 'x' becomes -x, frames becomes --frames.
    const auto option = [](std::string name) {
        if (name.size() > 2 && name.front() == '\'' && name.back() == '\'')
            name = name.substr(1, name.size() - 2);
        return quoted((name.size() == 1 ? "-" : "--") + name);
    };
    const auto after = [&](std::string_view prefix) -> std::optional<std::string> {
        if (message.compare(0, prefix.size(), prefix) != 0) return {};
        return message.substr(prefix.size());
    };
    if (const auto name = after("Flag could not be matched: "))
        return "unknown option " + option(*name);
    if (const auto name = after("Passed an argument into a non-argument flag: "))
        return "option " + option(*name) + " takes no value";
    // Only a message that closes the quote and says the flag requires an argument is reworded; any
    // other text, including one matching no prefix, comes back as args wrote it.
    if (const auto rest = after("Flag '")) {
        const std::size_t end = rest->find('\'');
        if (end != std::string::npos && rest->find("requires an argument") != std::string::npos)
            return "option " + option(rest->substr(0, end)) + " needs a value";
    }
    return message;
}

std::string versionLine(std::string_view program) {
    return std::string(program) + " (osdemos) " OSDEMOS_VERSION "\n";
}

int usageError(std::string_view program, std::string_view error, console::ByteOutput& errors) {
    const std::string text = std::string(program) + ": " + std::string(error) + "\nTry '" +
                             std::string(program) + " --help' for more information.\n";
    console::writeAll(errors, text.data(), text.size());
    return 2;
}

}  // namespace cli
