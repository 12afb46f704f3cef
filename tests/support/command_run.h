#pragma once

// A shell command run to completion: its exit status and what it printed on stdout and stderr.

#include <string>

namespace velorin {

struct CommandRun {
    int status = -1;
    std::string output;
};

CommandRun runCommand(const std::string& command);

// `text` in single quotes, for a path without quotes of its own.
std::string quoted(const std::string& text);

}  // namespace velorin
