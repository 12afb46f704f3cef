#pragma once
#include <string>

namespace velorin {

namespace bake {

struct BakeOptions {
    std::string outDir;  // receives velorin4.mp3 and textures/
    bool materials = true;
    bool sign = true;
    bool cards = true;
    bool music = true;
    int materialSize = 0;  // 0 = each set's own size; otherwise every set at this size
    int jobs = 0;          // worker threads; 0 = one per core
    bool ifStale = false;  // only the parts with missing or wrong-size files
    bool verbose = false;
    bool quiet = false;
};

// Bakes everything selected into options.outDir, with a progress line on stderr. Returns false with one line in `error`
// on the first failure; files written before it stay complete (each is written atomically).
bool runBake(const BakeOptions& options, std::string& error);

}  // namespace bake

}  // namespace velorin
