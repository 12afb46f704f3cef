// velorin-inspect: what the demo is made of and what it does at a given time, as JSON lines.
#include "inspect_command.h"
#include "platform/runtime.h"
#ifndef _WIN32
#include "stop_signals.h"
#endif

using namespace velorin;

int main(int argc, char** argv) {
#ifndef _WIN32
    cli::installStopSignals("velorin-inspect");
#endif
    const InspectCommand commands[] = {
        {addMeshesCommand, runMeshes},
        {addTimelineCommand, runTimeline},
        {addFrameCommand, runFrame},
    };
    // Out without static destructors: the loaded demo and its GL context stay until the process ends.
    exitProcess(runInspector(argc - 1, argv + 1, commands, 3));
}
