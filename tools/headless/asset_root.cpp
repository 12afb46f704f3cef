#include "asset_root.h"

#include <filesystem>

#include "demo/asset_path.h"
#include "demo/texture_set.h"

namespace velorin {

namespace fs = std::filesystem;

namespace {

// The first picture the demo would not find under `folder`, relative to it; empty when all are there.
std::string firstMissingPicture(const std::string& folder) {
    for (int32_t set = 0; set < kTextureSetCount; ++set) {
        for (const TextureFileEntry& entry : textureSetFiles(set)) {
            std::error_code ec;
            if (!fs::is_regular_file(folder + "/" + entry.name, ec)) return entry.name;
        }
    }
    return "";
}

}  // namespace

bool AssetRoot::locate(const std::string& folder, std::string& error) {
    std::error_code ec;
    const fs::path given = folder.empty() ? fs::current_path(ec) / kDemoAssetFolder : fs::path(folder);
    const fs::path absolute = fs::absolute(given, ec).lexically_normal();
    folder_ = absolute.string();
    if (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
    const std::string bake =
        " (bake them with `cmake --build build --target velorin_assets` in the source tree, or "
        "`velorin-bake --out DIR` and pass --assets DIR)";
    if (!fs::is_directory(absolute, ec)) {
        error = "no baked assets at " + folder_ + ": no such folder" + bake;
        return false;
    }
    // The demo names its files in buffers of a fixed size; a root too long for them would name none.
    if (folder_.size() > static_cast<std::size_t>(kMaxAssetRootLength)) {
        error =
            "the asset folder's path is longer than " + std::to_string(kMaxAssetRootLength) + " characters: " + folder_;
        return false;
    }
    const std::string missing = firstMissingPicture(folder_);
    if (!missing.empty()) {
        error = "the assets at " + folder_ + " are incomplete: " + missing + " is missing" + bake;
        return false;
    }
    return true;
}

}  // namespace velorin
