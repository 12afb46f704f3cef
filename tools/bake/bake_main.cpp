// velorin-bake: writes the demo's generated assets (velorin-bake --help lists the options).
#include <cstdio>
#include <filesystem>
#include <string>

#include "bake_options.h"
#include "bake_run.h"
#include "stop_signals.h"

#ifndef VELORIN_DEFAULT_ASSET_DIR
// Applies only when the build does not define the folder itself; this fallback is relative to the
// current directory.
#define VELORIN_DEFAULT_ASSET_DIR "demos/velorin/assets"
#endif

using namespace velorin;

namespace {

// The source tree's asset folder for the baker the build made; an installed baker (bin/ beside
// share/velorin/, as the Debian package lays it out) is far from any source tree and bakes into
// demos/velorin/assets under the working directory, where the demo reads them.
std::string defaultOutput() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && fs::is_directory(executable.parent_path().parent_path() / "share/velorin", ec))
        return "demos/velorin/assets";
    return VELORIN_DEFAULT_ASSET_DIR;
}

}  // namespace

int main(int argc, char** argv) {
    cli::installStopSignals("velorin-bake");
    bake::BakeOptions options;
    const cli::ParseResult parsed = bake::parseBakeOptions(argc - 1, argv + 1, defaultOutput(), options);
    if (parsed.status != cli::Parsed::Run) return cli::finish("velorin-bake", parsed);
    std::string error;
    if (!bake::runBake(options, error)) {
        std::fprintf(stderr, "velorin-bake: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
