// velorin-bake: writes the demo's generated assets. Usage:
//   velorin-bake [--out DIR] [--only materials|sign|cards|music] [--size N] [--verbose]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bake_run.h"

#ifndef VELORIN_DEFAULT_ASSET_DIR
#define VELORIN_DEFAULT_ASSET_DIR "demos/velorin/assets"
#endif

int main(int argc, char** argv) {
  bake::BakeOptions options;
  options.outDir = VELORIN_DEFAULT_ASSET_DIR;
  bool only = false;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    bool hasValue = i + 1 < argc;
    if (std::strcmp(a, "--out") == 0 && hasValue) {
      options.outDir = argv[++i];
    } else if (std::strcmp(a, "--size") == 0 && hasValue) {
      options.materialSize = std::atoi(argv[++i]);
      if (options.materialSize < 16 || options.materialSize > 8192) {
        std::fprintf(stderr, "velorin-bake: --size must be between 16 and 8192\n");
        return 2;
      }
    } else if (std::strcmp(a, "--only") == 0 && hasValue) {
      std::string what = argv[++i];
      if (!only) options.materials = options.sign = options.cards = options.music = false;
      only = true;
      if (what == "materials") options.materials = true;
      else if (what == "sign") options.sign = true;
      else if (what == "cards") options.cards = true;
      else if (what == "music") options.music = true;
      else {
        std::fprintf(stderr, "velorin-bake: unknown part '%s' (materials, sign, cards, music)\n", what.c_str());
        return 2;
      }
    } else if (std::strcmp(a, "--verbose") == 0) {
      options.verbose = true;
    } else {
      std::fprintf(stderr, "usage: velorin-bake [--out DIR] [--only materials|sign|cards|music] [--size N] [--verbose]\n");
      return 2;
    }
  }
  std::string error;
  if (!bake::runBake(options, error)) {
    std::fprintf(stderr, "velorin-bake: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
