#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace velorin {

namespace bake {

// The files a full bake leaves in the asset folder, by the part that makes them, with the picture
// sizes the demo expects: the build compares them with what is there and bakes again what is
// missing or of another size.
enum class BakePart { Materials, Sign, Cards, Music };

struct ExpectedAsset {
    std::string path;  // relative to the asset folder
    BakePart part;
    int width = 0;  // 0: not a picture (the soundtrack: any non-empty file)
    int height = 0;
};

std::vector<ExpectedAsset> expectedAssets();

// The width and height in a PNG's or baseline/progressive JPEG's header; false for anything else.
bool pictureSize(const std::vector<uint8_t>& bytes, int& width, int& height);

// Why an expected asset is not as the demo needs it ("missing", "1024x1024, not 2048x2048"), or
// empty when it is.
std::string assetProblem(const std::string& folder, const ExpectedAsset& asset);

}  // namespace bake

}  // namespace velorin
