#pragma once
#include <string>

#include "bake_run.h"
#include "tool_cli.h"

namespace velorin {

namespace bake {

// The baker's command line (argv[0] excluded). `demoAssetDir` is the source tree's asset folder:
// the default output, which a preview (--size, --only) never lands in unless named with --out,
// and which a bake at other sizes never replaces.
cli::ParseResult parseBakeOptions(int argc, const char* const* argv, const std::string& demoAssetDir,
                                  BakeOptions& options);

}  // namespace bake

}  // namespace velorin
