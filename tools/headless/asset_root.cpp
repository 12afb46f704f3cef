#include "asset_root.h"

#include <filesystem>

#include "asset_check.h"
#include "demo/asset_path.h"
#include "path_check.h"

namespace velorin {

namespace fs = std::filesystem;

namespace {

// Without --assets: the working directory's demos/velorin/assets, as in the source tree; failing
// that, an installed copy beside the executable's folder (bin/../share/velorin/demos/velorin/assets,
// as the Debian package lays it out). The working directory's path when neither is there, for the
// refusal to name.
fs::path defaultAssetFolder() {
    std::error_code ec;
    const fs::path here = fs::current_path(ec) / kDemoAssetFolder;
    if (fs::is_directory(here, ec)) return here;
    const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return here;
    const fs::path installed = executable.parent_path().parent_path() / "share/velorin" / kDemoAssetFolder;
    return fs::is_directory(installed, ec) ? installed : here;
}

}  // namespace

bool AssetRoot::locate(const std::string& folder, std::string& error) {
    std::error_code ec;
    const fs::path given = folder.empty() ? defaultAssetFolder() : fs::path(folder);
    const fs::path absolute = fs::absolute(given, ec).lexically_normal();
    folder_ = absolute.string();
    if (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
    const std::string bake =
        " (bake them with `cmake --build build --target velorin_assets` in the source tree, or "
        "`velorin-bake --out DIR` and pass --assets DIR)";
    const std::string problem = cli::pathProblem(folder_, cli::PathUse::Folder);
    if (!problem.empty()) {
        error = "no baked assets at " + folder_ + ": " + problem + bake;
        return false;
    }
    // The demo names its files in buffers of a fixed size; a root too long for them would name none.
    if (folder_.size() > static_cast<std::size_t>(kMaxAssetRootLength)) {
        error =
            "the asset folder's path is longer than " + std::to_string(kMaxAssetRootLength) + " characters: " + folder_;
        return false;
    }
    // The first line names the first fault; each further picture that would not load follows on a
    // line of its own (a tool shows them when asked to check).
    int pictures = 0;
    const std::vector<std::string> faults = pictureFaults(folder_, &pictures);
    if (!faults.empty()) {
        error = "the assets at " + folder_ + " are incomplete: " + std::to_string(faults.size()) + " of " +
                std::to_string(pictures) + " pictures would not load, " + faults[0] + bake;
        for (std::size_t i = 1; i < faults.size(); ++i) error += "\n  " + faults[i];
        return false;
    }
    return true;
}

}  // namespace velorin
