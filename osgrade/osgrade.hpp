// osgrade: grades a class's blockalloc, pagefifo or arraydel against this project's programs.
#pragma once

#include <string>
#include <vector>

#include "console.hpp"

namespace osgrade {

// The whole run: the arguments after the program's name, `self` this program's own path (which
// runs each case inside bubblewrap). Returns the exit status: 0 when every case of every
// submission passed, 1 when one did not or a report could not be written, 2 for a wrong command
// line.
int runOsgrade(const std::vector<std::string>& arguments, const std::string& self,
               console::Streams& streams);

}  // namespace osgrade
