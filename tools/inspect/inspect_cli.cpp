/*
 * Registers the caller's subcommands on one CLI11 app, parses the command line into a single
 * shared request, then hands that request to the run function of the subcommand that was named.
 */
#include "inspect_command.h"

namespace velorin {

namespace {

const char kDescription[] =
    "Prints what the demo is made of and what it does at a given time, as JSON lines: the meshes of\n"
    "the mesh table, the timeline (shot, camera, curves) and a frame's draw list, lights and fog.";

const char kExamples[] =
    "  velorin-inspect meshes --name lamp\n"
    "  velorin-inspect timeline --at 0,24000 --at 63000\n"
    "  velorin-inspect frame --at 63000 --at 100500 --assets demos/velorin/assets\n"
    "  velorin-inspect frame --help";

}  // namespace

int runInspector(int argc, const char* const* argv, const InspectCommand* commands, int count) {
    CLI::App app{kDescription, "velorin-inspect"};
    cli::setUpTool(app, kExamples);
    app.require_subcommand(1, 1);
    // The subcommands' option callbacks keep a reference to this object and write to it during
    // parsing, so it must outlive the parse.
    InspectRequest request;
    std::vector<CLI::App*> subcommands;
    // Keeps the order of `commands`, so index i pairs a parsed subcommand with its run function
    // below.
    for (int i = 0; i < count; ++i) subcommands.push_back(commands[i].add(app, request));
    const cli::ParseResult parsed = cli::parseArguments(app, argc, argv);
    if (parsed.status != cli::Parsed::Run) return cli::finish("velorin-inspect", parsed);
    for (int i = 0; i < count; ++i)
        if (subcommands[i]->parsed()) return commands[i].run(request);
    // CLI11 already rejects a line without a subcommand, so this is a fallback that still yields
    // an exit code.
    return cli::finish("velorin-inspect", {cli::Parsed::Refused, "no subcommand given (see --help)"});
}

}  // namespace velorin
