/*
 * Runs blocksim on the standard streams with the arguments after the program's name, or with none
 * when argc is zero.
 */
#include <string>
#include <vector>

#include "blocksim.hpp"
#include "console.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return console::runOnStandardStreams(
        [&](console::Streams& streams) { return blocksim::runBlocksim(arguments, streams); });
}
