#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "bake_plane.h"

namespace velorin {

namespace bake {

// What a material generator draws: one height field and the albedo and roughness that go with it.
// The normal, displacement and occlusion maps are all derived from `height`, so every map of a
// set describes the same surface.
struct MaterialSurface {
    int size = 0;
    Plane height;            // 0 = deepest, 1 = highest point of the tile
    Plane red, green, blue;  // linear albedo
    Plane rough;
};

struct MaterialStyle {
    float bumpDepth;   // the full height range, in texels of a 2048-wide tile (scaled with size)
    float aoStrength;  // how strongly cavities darken the occlusion map
    float albedoAo;    // share of the occlusion baked into the colour as well
};

// Evaluates the material at tile coordinates (u, v) in [0, 1), u to the right and v down the
// picture; `texel` is the size of one pixel in tile units, for anti-aliasing thin features.
// Writes height, albedo red, green, blue and roughness to out[0..4].
using MaterialGenerator = void (*)(float u, float v, float texel, float out[5]);

// One photo set: its files (ao may be null when the set has no occlusion map) and its full size.
struct MaterialRecipe {
    const char* label;
    int size;
    MaterialGenerator generate;
    MaterialStyle style;
    const char* colourFile;
    const char* roughFile;
    const char* normalFile;
    const char* dispFile;
    const char* aoFile;
};

// The six material sets in the demo's set order (sets 1 to 6).
extern const MaterialRecipe kMaterialRecipes[];
extern const int kMaterialRecipeCount;

// The finished 8-bit maps, rows from the top of the picture: colour and normal RGB, the others grey.
// Colour and occlusion are sRGB-encoded (the demo decodes them), the rest are linear.
struct MaterialMaps {
    int size = 0;
    std::vector<uint8_t> colour, rough, normal, disp, ao;
};

// Generates a material at any size (tests use small ones; the features scale with the tile).
void bakeMaterialMaps(const MaterialRecipe& recipe, int size, MaterialMaps& maps);

}  // namespace bake

}  // namespace velorin
