#pragma once

// The inspector run in-process over one subcommand, its output captured: for the tests that
// compile that subcommand (and tools/inspect/inspect_cli.cpp) into their binary.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inspect_command.h"

namespace velorin {

struct InspectRun {
    int code;
    std::string out;
    std::string err;
};

// `args` start after the subcommand's name.
inline InspectRun runInspectorCaptured(const char* subcommand, const InspectCommand& command,
                                       std::vector<std::string> args) {
    args.insert(args.begin(), subcommand);
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int code = runInspector(static_cast<int>(argv.size()), argv.data(), &command, 1);
    InspectRun run{code, ::testing::internal::GetCapturedStdout(), ""};
    run.err = ::testing::internal::GetCapturedStderr();
    return run;
}

}  // namespace velorin
