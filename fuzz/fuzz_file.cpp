#include "fuzz_file.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace velorin {

namespace {

struct ScratchFile {
    std::string path;
    ScratchFile() {
        // Memory-backed when possible: rewriting a file on a disk file system thousands of times a
        // second makes the disk, not the code, the bottleneck.
        const char* dir = std::getenv("VELORIN_FUZZ_DIR");
        if (!dir || !*dir) dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        path = std::string(dir) + "/velorin-fuzz-" + std::to_string(getpid()) + ".bin";
    }
    ~ScratchFile() { std::remove(path.c_str()); }
};

}  // namespace

const char* writeFuzzFile(const uint8_t* data, std::size_t size) {
    static ScratchFile file;
    std::FILE* out = std::fopen(file.path.c_str(), "wb");
    if (!out) return nullptr;
    const bool ok = std::fwrite(data, 1, size, out) == size;
    if (std::fclose(out) != 0 || !ok) return nullptr;
    return file.path.c_str();
}

}  // namespace velorin
