// What the simulators' command lines share: what a command line asks for, the parse of its help
// and version flags, the words for a wrong one, and the whole run of such a program around its
// own work: help, version, the hint for typed input, memory that runs out, and the exit status.
#pragma once

#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "args.hpp"
#include "console.hpp"
#include "progress.hpp"
#include "wording.hpp"

namespace cli {

enum class Request { run, help, version, usageError };

template <typename Options>
struct CommandLine {
    Request request = Request::run;
    Options options;
    std::string error;  // for usageError: what was wrong, one line without its line end
};

// "--blocks wants a number from 1 to 2147483647, not 'x'": a number option given outside its range.
inline std::string notInRange(std::string_view option, std::uint64_t least, std::uint64_t most,
                              const std::string& given) {
    return std::string(option) + " wants a number from " + std::to_string(least) + " to " +
           std::to_string(most) + ", not " + basics::quoted(given);
}

template <typename Options>
CommandLine<Options> usageError(std::string_view error) {
    CommandLine<Options> line;
    line.request = Request::usageError;
    line.error = std::string(error);
    return line;
}

// Parses `arguments` with `parser`: a line that asks for help or the version, or that args could
// not parse (in a person's words), is complete; otherwise it asks to run, its options still to
// be read from the parser's flags.
template <typename Options>
CommandLine<Options> parseRequest(args::ArgumentParser& parser,
                                  const std::vector<std::string>& arguments, const args::Flag& help,
                                  const args::Flag& version);

// args's words for what it could not parse, as a person reads an option: "unknown option '-x'",
// "option '--frames' needs a value".
std::string argsMessage(const std::string& message);

// "PROGRAM: ERROR" and the hint to try --help, on `errors`; the exit status of a wrong command
// line, 2.
int usageError(std::string_view program, std::string_view error, console::ByteOutput& errors);

// "PROGRAM (osdemos) VERSION" and a line end.
std::string versionLine(std::string_view program);

struct Program {
    std::string_view name;
    std::string_view help;
    // What is said of memory that runs out while the program works: "not enough memory for the
    // references". The console keeps the words, not a copy: they must last.
    std::string_view outOfMemory;
};

// A command-line program's whole run: parse(arguments) gives its CommandLine; work(console,
// options) does what it asks and returns the words for a wrong operation it found in the input,
// before writing anything, if it found one. Memory that runs out while it works is said with what
// it was for; anywhere else in the fewest words, written without asking for more. Returns the
// exit status: 0; 1 when a read, a write or the memory failed; 2 for a wrong command line or
// operation.
template <typename Parse, typename Work>
int runProgram(const Program& program, const std::vector<std::string>& arguments,
               console::Streams& streams, Parse parse, Work work) {
    try {
        const auto line = parse(arguments);
        if (line.request == Request::usageError)
            return usageError(program.name, line.error, streams.errors);
        console::Console console(streams.in, streams.out, streams.destination);
        std::optional<std::string> wrongOperation;
        if (line.request == Request::help) {
            console.write(program.help);
        } else if (line.request == Request::version) {
            console.write(versionLine(program.name));
        } else {
            if (line.options.readsStandardInput())
                console::sayReadingUntilEnd(streams, program.name,
                                            line.options.standardInputHolds());
            try {
                // Work that may take long is handed a Progress to say how far it is.
                if constexpr (std::is_invocable_v<Work&, console::Console&, decltype(line.options)&,
                                                  basics::Progress&>) {
                    basics::Progress progress(streams, program.name);
                    wrongOperation = work(console, line.options, progress);
                } else {
                    wrongOperation = work(console, line.options);
                }
            } catch (const std::bad_alloc&) {
                console.fail(program.outOfMemory);
            }
        }
        if (wrongOperation && !console.failed())
            return usageError(program.name, *wrongOperation, streams.errors);
        return console::finish(console, program.name, streams.errors);
    } catch (const std::bad_alloc&) {
        const std::string_view what = ": not enough memory\n";
        console::writeAll(streams.errors, program.name.data(), program.name.size());
        console::writeAll(streams.errors, what.data(), what.size());
        return 1;
    }
}

template <typename Options>
CommandLine<Options> parseRequest(args::ArgumentParser& parser,
                                  const std::vector<std::string>& arguments, const args::Flag& help,
                                  const args::Flag& version) {
    parser.ParseArgs(arguments);
    if (parser.GetError() != args::Error::None)
        return usageError<Options>(argsMessage(parser.GetErrorMsg()));
    CommandLine<Options> line;
    if (help)
        line.request = Request::help;
    else if (version)
        line.request = Request::version;
    return line;
}

}  // namespace cli
