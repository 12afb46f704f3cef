#pragma once

#include <string>
#include <vector>

namespace velorin {

// Where a tool's demo reads its baked assets. The demo opens them by relative paths under
// demos/velorin/assets, from the working directory. A tool given another asset folder (--assets)
// runs the loading from a root whose demos/velorin/assets is that folder: the folder's own
// grandparent when it sits at such a path, else a scratch root holding a link to it.
class AssetRoot {
public:
    AssetRoot() = default;
    ~AssetRoot();
    AssetRoot(const AssetRoot&) = delete;
    AssetRoot& operator=(const AssetRoot&) = delete;

    // Resolves `folder` (empty: demos/velorin/assets under the working directory, else the copy
    // installed beside the executable's folder in share/velorin/) and checks that every picture the
    // demo reads would load. False with a line naming the folder tried, the first picture that would
    // not load and why, and how to bake them; then a line for each further one.
    bool locate(const std::string& folder, std::string& error);

    // The absolute asset folder, and a file in it ("velorin4.mp3").
    const std::string& folder() const { return folder_; }
    std::string file(const std::string& name) const { return folder_ + "/" + name; }

    // Loading runs between enter and leave: the working directory is the root meanwhile. leave
    // also removes a scratch root.
    bool enter(std::string& error);
    void leave();

private:
    std::string folder_;
    std::string root_;
    std::string scratch_;
    std::string previous_;
    std::vector<int> scratchSlots_;  // the scratch root's paths, removed on a signal
};

// The relative folder the demo reads its assets from.
extern const char kDemoAssetFolder[];

}  // namespace velorin
