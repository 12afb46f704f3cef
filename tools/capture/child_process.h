#pragma once

#include <string>
#include <vector>

namespace velorin {

// Runs a program given as argv (no shell, so paths need no quoting); its standard output goes to
// `out` when not null, its standard error to ours, its input is empty. Returns its exit status,
// -1 when it could not run or died by a signal.
int runProgram(const std::vector<std::string>& args, std::string* out);

}  // namespace velorin
