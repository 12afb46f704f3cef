#include "asset_root.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "asset_check.h"
#include "path_check.h"
#include "stop_signals.h"

namespace velorin {

namespace fs = std::filesystem;

const char kDemoAssetFolder[] = "demos/velorin/assets";

namespace {

std::string currentDirectory() {
    std::error_code ec;
    return fs::current_path(ec).string();
}

// Without --assets: the working directory's demos/velorin/assets, as in the source tree; failing
// that, an installed copy beside the executable's folder (bin/../share/velorin/demos/velorin/assets,
// as the Debian package lays it out). The working directory's path when neither is there, for the
// refusal to name.
fs::path defaultAssetFolder() {
    const fs::path here = fs::path(currentDirectory()) / kDemoAssetFolder;
    std::error_code ec;
    if (fs::is_directory(here, ec)) return here;
    const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return here;
    const fs::path installed = executable.parent_path().parent_path() / "share/velorin" / kDemoAssetFolder;
    return fs::is_directory(installed, ec) ? installed : here;
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

AssetRoot::~AssetRoot() { leave(); }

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
    const std::string tail = std::string("/") + kDemoAssetFolder;
    if (endsWith(folder_, tail))
        root_ = folder_.size() == tail.size() ? "/" : folder_.substr(0, folder_.size() - tail.size());
    else
        root_.clear();  // a scratch root, made by enter
    return true;
}

bool AssetRoot::enter(std::string& error) {
    previous_ = currentDirectory();
    if (root_.empty()) {
        const char* tmp = getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/velorin-assets-XXXXXX";
        const cli::HoldStopSignals madeAndTracked;
        if (!mkdtemp(pattern.data())) {
            error = "cannot make a scratch folder for the asset link: " + std::string(std::strerror(errno));
            return false;
        }
        scratch_ = pattern;
        // A signal during loading removes these (the folder, its two levels and the link).
        for (const std::string& path :
             {scratch_, scratch_ + "/demos", scratch_ + "/demos/velorin", scratch_ + "/" + kDemoAssetFolder})
            scratchSlots_.push_back(cli::trackTemporaryPath(path));
        std::error_code ec;
        fs::create_directories(scratch_ + "/demos/velorin", ec);
        fs::create_directory_symlink(folder_, scratch_ + "/" + kDemoAssetFolder, ec);
        if (ec) {
            error = "cannot link the assets into " + scratch_ + ": " + ec.message();
            return false;
        }
        root_ = scratch_;
    }
    if (chdir(root_.c_str()) != 0) {
        error = "cannot enter " + root_ + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void AssetRoot::leave() {
    if (!previous_.empty() && chdir(previous_.c_str()) == 0) previous_.clear();
    if (!scratch_.empty()) {
        std::error_code ec;
        fs::remove_all(scratch_, ec);  // the link, not what it points to
        for (int slot : scratchSlots_) cli::untrackTemporaryPath(slot);
        scratchSlots_.clear();
        scratch_.clear();
        root_.clear();
    }
}

}  // namespace velorin
