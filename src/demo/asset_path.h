#pragma once

#include <cstdint>

namespace velorin {

// Every file the demo reads is named relative to one asset root: the demo passes kDemoAssetFolder
// (relative to its working directory), a tool the folder it was given. Nothing changes the working
// directory to make a relative name point elsewhere.
inline constexpr char kDemoAssetFolder[] = "demos/velorin/assets";

// The soundtrack, relative to the asset root.
inline constexpr char kMusicFile[] = "velorin4.mp3";

// Room for a root and a name. File names are shorter than kMaxAssetNameLength, so every file
// fits after a root of up to kMaxAssetRootLength characters (the tools refuse longer roots).
inline constexpr int32_t kMaxAssetPath = 1024;
inline constexpr int32_t kMaxAssetNameLength = 64;
inline constexpr int32_t kMaxAssetRootLength = kMaxAssetPath - kMaxAssetNameLength - 2;

// `root`/`name` in a buffer of its own, so that it needs no allocation. Empty when it does not fit.
struct AssetPath {
    char text[kMaxAssetPath];
    AssetPath(const char* root, const char* name);
    const char* c_str() const { return text; }
};

}  // namespace velorin
