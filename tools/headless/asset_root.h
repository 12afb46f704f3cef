#pragma once

#include <string>

namespace velorin {

// Where a tool's demo reads its baked assets: the folder given with --assets, or
// demos/velorin/assets under the working directory. The demo is loaded with this folder as its
// asset root and reads every file through it.
class AssetRoot {
public:
    // Resolves `folder` (empty: the default) to an absolute path and checks that every picture the
    // demo reads is there. False with one line naming the folder tried, the first missing file and
    // how to bake them.
    bool locate(const std::string& folder, std::string& error);

    // The absolute asset folder, and a file in it ("velorin4.mp3").
    const std::string& folder() const { return folder_; }
    std::string file(const std::string& name) const { return folder_ + "/" + name; }

private:
    std::string folder_;
};

}  // namespace velorin
