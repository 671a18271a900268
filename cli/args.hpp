// The command-line parser the simulators use: args (libargs-dev), reporting what it cannot parse
// through GetError() instead of throwing, as the browser build needs.
#pragma once

#define ARGS_NOEXCEPT
#include <args.hxx>
