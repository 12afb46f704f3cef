#pragma once

// The inspector's subcommands. Each file adds its own subcommand (options, help, examples) to the
// command line and runs it; runInspector parses and dispatches, so a test can run the inspector
// in-process with just the subcommands it compiled.

#include <cstdint>
#include <string>
#include <vector>

#include "tool_cli.h"

namespace velorin {

// What the chosen subcommand was asked, filled while parsing.
struct InspectRequest {
    std::vector<int32_t> times;      // --at, in the order given
    std::vector<std::string> names;  // meshes --name
    std::vector<int> indices;        // meshes --index
    std::string assetsDir;           // frame --assets
};

struct InspectCommand {
    CLI::App* (*add)(CLI::App& app, InspectRequest& request);
    int (*run)(const InspectRequest& request);
};

CLI::App* addMeshesCommand(CLI::App& app, InspectRequest& request);
int runMeshes(const InspectRequest& request);
CLI::App* addTimelineCommand(CLI::App& app, InspectRequest& request);
int runTimeline(const InspectRequest& request);
CLI::App* addFrameCommand(CLI::App& app, InspectRequest& request);
int runFrame(const InspectRequest& request);

// The whole command line (argv[0] excluded) over `commands`; returns the exit code.
int runInspector(int argc, const char* const* argv, const InspectCommand* commands, int count);

}  // namespace velorin
