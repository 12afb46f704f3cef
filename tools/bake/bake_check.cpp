/*
 * Lists the files a full bake should leave and judges whether each one is in place. expectedAssets
 * builds the list from the recipe and card tables, and assetProblem then reads one entry's file
 * and compares its picture size with the expected one. Sizes come from the PNG or JPEG header
 * alone, so damaged pixel data goes unnoticed.
 */
#include "bake_check.h"

#include <cstdio>

#include "bake_files.h"
#include "cards.h"
#include "material.h"

namespace velorin {

namespace bake {

namespace {

int bigEndian16(const uint8_t* p) { return (p[0] << 8) | p[1]; }

bool pngSize(const std::vector<uint8_t>& b, int& width, int& height) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The 8 signature bytes are followed by a 4-byte chunk length and a 4-byte type, so width
    // starts at 16, height at 20, and both end at byte 24.
    if (b.size() < 24) return false;
    for (int i = 0; i < 8; ++i)
        if (b[static_cast<size_t>(i)] != kSignature[i]) return false;
    width = (bigEndian16(&b[16]) << 16) | bigEndian16(&b[18]);
    height = (bigEndian16(&b[20]) << 16) | bigEndian16(&b[22]);
    return true;
}

// Walks the markers to the first start-of-frame; its header holds height and width.
bool jpegSize(const std::vector<uint8_t>& b, int& width, int& height) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
    size_t p = 2;
    // The furthest byte read in a pass is p + 8, the low byte of the width, so this bound covers
    // every access below.
    while (p + 9 < b.size()) {
        if (b[p] != 0xFF) return false;
        const uint8_t marker = b[p + 1];
        // C4, C8 and CC fall inside the range but are not frame headers, so their bytes must not
        // be taken for a size.
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            // Marker, segment length and one precision byte take the first 5 bytes; height comes
            // before width.
            height = bigEndian16(&b[p + 5]);
            width = bigEndian16(&b[p + 7]);
            return true;
        }
        // The stored length counts its own two bytes but not the marker's: a length of 16 moves p
        // by 18.
        p += 2 + static_cast<size_t>(bigEndian16(&b[p + 2]));
    }
    return false;
}

}  // namespace

std::vector<ExpectedAsset> expectedAssets() {
    std::vector<ExpectedAsset> assets;
    for (int i = 0; i < kMaterialRecipeCount; ++i) {
        const MaterialRecipe& r = kMaterialRecipes[i];
        // A recipe may leave a map out with a null name; such a map is not expected.
        for (const char* file : {r.colourFile, r.roughFile, r.normalFile, r.dispFile, r.aoFile})
            if (file) assets.push_back({std::string("textures/") + file, BakePart::Materials, r.size, r.size});
    }
    assets.push_back({"textures/Notausgang.png", BakePart::Sign, kSignWidth, kSignHeight});
    for (const CardLayout& card : kCardLayouts)
        assets.push_back({std::string("textures/") + card.file, BakePart::Cards, kCardWidth, kCardHeight});
    assets.push_back({"velorin4.mp3", BakePart::Music, 0, 0});
    return assets;
}

bool pictureSize(const std::vector<uint8_t>& bytes, int& width, int& height) {
    return pngSize(bytes, width, height) || jpegSize(bytes, width, height);
}

std::string assetProblem(const std::string& folder, const ExpectedAsset& asset) {
    std::vector<uint8_t> bytes;
    if (!readFile(folder + "/" + asset.path, bytes) || bytes.empty()) return "missing";
    // The music entry has width 0, so being present and non-empty is enough and no header is
    // parsed.
    if (asset.width == 0) return "";
    int width = 0, height = 0;
    if (!pictureSize(bytes, width, height)) return "not a picture";
    if (width == asset.width && height == asset.height) return "";
    char text[96];
    std::snprintf(text, sizeof(text), "%dx%d, not %dx%d", width, height, asset.width, asset.height);
    return text;
}

}  // namespace bake

}  // namespace velorin
