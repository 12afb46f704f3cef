/*
 * Runs a shell command through popen, collecting its merged output and pclose's raw wait status,
 * in which exit code 2 reads as 512.
 */
#include "support/command_run.h"

#include <cstdio>

namespace velorin {

CommandRun runCommand(const std::string& command) {
    CommandRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    // The status is still -1 here, which tells callers that no command ran.
    if (!pipe) return run;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    run.status = pclose(pipe);
    return run;
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace velorin
