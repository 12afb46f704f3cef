#pragma once

#include <string>

namespace velorin {

// Where a tool's demo reads its baked assets: the folder given with --assets, or
// demos/velorin/assets under the working directory. The demo is loaded with this folder as its
// asset root and reads every file through it.
class AssetRoot {
public:
    // Resolves `folder` (empty: demos/velorin/assets under the working directory, else the copy
    // installed beside the executable's folder in share/velorin/) to an absolute path and checks
    // that every picture the demo reads would load. False with a line naming the folder tried, the
    // first picture that would not load and why, and how to bake them; then a line for each further
    // one.
    bool locate(const std::string& folder, std::string& error);

    // The absolute asset folder, and a file in it ("velorin4.mp3").
    const std::string& folder() const { return folder_; }
    std::string file(const std::string& name) const { return folder_ + "/" + name; }

private:
    std::string folder_;
};

}  // namespace velorin
