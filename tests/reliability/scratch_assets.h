#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "../demo/scratch_directory.h"

namespace velorin {

// A scratch working directory laid out like the demo's (demos/velorin/assets/textures), entered
// for the object's lifetime. Traversable by every user, so a test may read it with fewer rights.
class ScratchAssets {
public:
    explicit ScratchAssets(const std::string& prefix) : scratch_(prefix) {
        if (!scratch_.ok()) return;
        chmod(scratch_.path().c_str(), 0755);
        std::filesystem::create_directories(scratch_.path() / "demos/velorin/assets/textures");
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(scratch_.path());
    }
    ~ScratchAssets() {
        if (!previous_.empty()) std::filesystem::current_path(previous_);
    }
    bool ok() const { return scratch_.ok(); }
    // Empties the textures folder (and puts it back).
    static void clearTextures() {
        std::filesystem::remove_all("demos/velorin/assets/textures");
        std::filesystem::create_directories("demos/velorin/assets/textures");
    }

private:
    ScratchDirectory scratch_;
    std::filesystem::path previous_;
};

}  // namespace velorin
