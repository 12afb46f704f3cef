// velorin-bake: writes the demo's generated assets (velorin-bake --help lists the options).
#include <cstdio>
#include <string>

#include "bake_options.h"
#include "bake_run.h"
#include "stop_signals.h"

#ifndef VELORIN_DEFAULT_ASSET_DIR
#define VELORIN_DEFAULT_ASSET_DIR "demos/velorin/assets"
#endif

using namespace velorin;

int main(int argc, char** argv) {
    cli::installStopSignals("velorin-bake");
    bake::BakeOptions options;
    const cli::ParseResult parsed = bake::parseBakeOptions(argc - 1, argv + 1, VELORIN_DEFAULT_ASSET_DIR, options);
    if (parsed.status != cli::Parsed::Run) return cli::finish("velorin-bake", parsed);
    std::string error;
    if (!bake::runBake(options, error)) {
        std::fprintf(stderr, "velorin-bake: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
