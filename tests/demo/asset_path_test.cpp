// Every file the demo reads is named under an asset root: the names join the root with one slash,
// a root too long for the buffer names nothing, and every name of the tables fits after the
// longest root the tools accept.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "demo/asset_path.h"
#include "demo/texture_set.h"

namespace velorin {

TEST(AssetPath, JoinsRootAndNameWithOneSlash) {
    struct Case {
        const char* root;
        const char* name;
        const char* joined;
    };
    const Case cases[] = {
        {kDemoAssetFolder, kMusicFile, "demos/velorin/assets/velorin4.mp3"},
        {"/data/assets/", "textures/a.jpg", "/data/assets/textures/a.jpg"},
        {"/", "velorin4.mp3", "/velorin4.mp3"},
        {"", "velorin4.mp3", "velorin4.mp3"},
    };
    for (const Case& c : cases) EXPECT_STREQ(AssetPath(c.root, c.name).c_str(), c.joined) << c.root;
}

TEST(AssetPath, ARootTooLongForTheBufferNamesNoFile) {
    const std::string longest(static_cast<std::size_t>(kMaxAssetRootLength), 'r');
    const std::string name(static_cast<std::size_t>(kMaxAssetNameLength - 1), 'n');
    EXPECT_EQ(std::strlen(AssetPath(longest.c_str(), name.c_str()).c_str()), longest.size() + 1 + name.size());
    const std::string over(static_cast<std::size_t>(kMaxAssetPath), 'r');
    EXPECT_STREQ(AssetPath(over.c_str(), "x").c_str(), "");
    EXPECT_STREQ(AssetPath(longest.c_str(), (name + "nn").c_str()).c_str(), "");
}

TEST(AssetPath, EveryTextureFileNameIsShortEnough) {
    int files = 0;
    for (int32_t set = 0; set < kTextureSetCount; ++set)
        for (const TextureFileEntry& file : textureSetFiles(set)) {
            ++files;
            EXPECT_LT(std::strlen(file.name), static_cast<std::size_t>(kMaxAssetNameLength)) << file.name;
            EXPECT_NE(file.name[0], '/') << file.name << " must be relative to the root";
        }
    EXPECT_EQ(files, 31);
}

}  // namespace velorin
