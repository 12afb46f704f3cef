/*
 * Bakes the wood maps, the cards, the exit sign and the soundtrack again in memory, encodes them
 * and compares the bytes with the files in the asset folder. The steps have to match those of the
 * build, including size and JPEG quality, since a change in either gives other bytes. After a
 * change to the drawing, sound or encoding code, the assets must be baked again before these tests
 * can pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bake_encode.h"
#include "bake_files.h"
#include "cards.h"
#include "material.h"
#include "soundtrack.h"

namespace velorin {

// Baking again must reproduce the files the build wrote byte for byte: nothing may depend on the
// time, the thread schedule or leftover state.
namespace {

const std::string kAssets = std::string(VELORIN_SOURCE_DIR) + "/demos/velorin/assets";

std::vector<uint8_t> onDisk(const std::string& path) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(bake::readFile(path, bytes)) << path << " is missing (the default build bakes it)";
    return bytes;
}

TEST(RepeatableBake, WoodSetMatchesTheBakedFiles) {
    // Found by its label, so the recipes can be reordered freely but not relabelled without
    // changing this test.
    const bake::MaterialRecipe* wood = nullptr;
    for (int i = 0; i < bake::kMaterialRecipeCount; ++i)
        if (std::string(bake::kMaterialRecipes[i].label) == "rough wood") wood = &bake::kMaterialRecipes[i];
    ASSERT_NE(wood, nullptr);
    bake::MaterialMaps maps;
    // Uses the recipe's full size, unlike the small bakes of the property tests, because the files
    // on disk have that size.
    bake::bakeMaterialMaps(*wood, wood->size, maps);
    struct {
        const char* file;
        const std::vector<uint8_t>* pixels;
        int channels;
    } files[] = {{wood->colourFile, &maps.colour, 3}, {wood->normalFile, &maps.normal, 3}, {wood->aoFile, &maps.ao, 1}};
    for (const auto& f : files) {
        std::vector<uint8_t> jpeg;
        ASSERT_TRUE(bake::encodeJpeg(*f.pixels, maps.size, maps.size, f.channels, bake::kJpegQuality, jpeg));
        // Comparing inside EXPECT_TRUE keeps the byte contents out of a failure message, which
        // then just names the file.
        EXPECT_TRUE(jpeg == onDisk(kAssets + "/textures/" + f.file)) << f.file;
    }
}

TEST(RepeatableBake, CardsAndSignMatchTheBakedFiles) {
    // Slot 0 is the sign and card c goes to slot c + 1, hence the extra element.
    std::vector<bake::Picture> pictures(bake::kCardCount + 1);
    bake::drawExitSign(pictures[0]);
    std::string error;
    for (int c = 0; c < bake::kCardCount; ++c) ASSERT_TRUE(bake::drawCard(c, pictures[c + 1], error)) << error;
    for (const bake::Picture& p : pictures) {
        std::vector<uint8_t> png;
        ASSERT_TRUE(bake::encodePng(p.pixels, p.width, p.height, p.channels, png));
        EXPECT_TRUE(png == onDisk(kAssets + "/textures/" + p.name)) << p.name;
    }
}

TEST(RepeatableBake, SoundtrackMatchesTheBakedFile) {
    std::vector<uint8_t> mp3;
    std::string error;
    ASSERT_TRUE(bake::bakeSoundtrackMp3(mp3, error)) << error;
    EXPECT_TRUE(mp3 == onDisk(kAssets + "/velorin4.mp3"));
}

}  // namespace

}  // namespace velorin
