#pragma once
#include <string>

namespace bake {

struct BakeOptions {
  std::string outDir;          // receives velorin4.mp3 and textures/
  bool materials = true;
  bool sign = true;
  bool cards = true;
  bool music = true;
  int materialSize = 0;        // 0 = each set's own size; otherwise every set at this size
  bool verbose = false;
};

// Bakes everything selected into options.outDir. Returns false with one line in `error` on the
// first failure; files written before it stay complete (each is written atomically).
bool runBake(const BakeOptions& options, std::string& error);

}  // namespace bake
