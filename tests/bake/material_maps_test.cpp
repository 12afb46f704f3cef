/*
 * Bakes every material recipe at a small size and checks properties that must hold between its
 * maps, instead of comparing with stored pictures. The parameterised tests share one set of baked
 * maps, built on first use: normals must have unit length and agree with the displacement slopes,
 * the maps must wrap, and low places must be darker in the occlusion map. Separate tests compare
 * bakes with different worker counts and check the byte encodings. The last one tries the seam
 * measure on pictures known not to wrap, as the tiling test relies on it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bake_parallel.h"
#include "bake_plane.h"
#include "demo/image_file.h"
#include "material.h"
#include "tile_metrics.h"

namespace velorin {

namespace {

// Used both for baking and for indexing the maps, so the loops below cover exactly the baked
// pixels.
constexpr int kTestSize = 192;

struct DecodedNormal {
    float x, y, z;
};

// Maps each byte from 0..255 to -1..1: 0 gives -1, 255 gives 1 and 128 gives about 0.004. Pixels
// are stored row by row, three bytes each.
DecodedNormal normalAt(const bake::MaterialMaps& m, int x, int y) {
    size_t i = (static_cast<size_t>(y) * m.size + x) * 3;
    return {m.normal[i] / 127.5f - 1.0f, m.normal[i + 1] / 127.5f - 1.0f, m.normal[i + 2] / 127.5f - 1.0f};
}

class MaterialMapsTest : public ::testing::TestWithParam<int> {
protected:
    static std::vector<bake::MaterialMaps>& maps() {
        // A static local is initialised once, on the first call, so the bakes are not repeated for
        // each test. The tests get const access through m() because they all read the same maps.
        static std::vector<bake::MaterialMaps> all = [] {
            std::vector<bake::MaterialMaps> v(static_cast<size_t>(bake::kMaterialRecipeCount));
            for (int i = 0; i < bake::kMaterialRecipeCount; ++i)
                bake::bakeMaterialMaps(bake::kMaterialRecipes[i], kTestSize, v[i]);
            return v;
        }();
        return all;
    }
    const bake::MaterialMaps& m() { return maps()[static_cast<size_t>(GetParam())]; }
};

TEST_P(MaterialMapsTest, NormalsAreUnitLengthAndPointOut) {
    float worst = 0.0f;
    for (int y = 0; y < kTestSize; ++y)
        for (int x = 0; x < kTestSize; ++x) {
            DecodedNormal n = normalAt(m(), x, y);
            // Rounding to the nearest byte moves a component by at most half of 1/127.5, about
            // 0.004, and so the length by less than 0.007. The limit of 0.02 leaves room above
            // that.
            worst = std::max(worst, std::fabs(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z) - 1.0f));
            ASSERT_GT(n.z, 0.0f) << "at " << x << "," << y;
        }
    EXPECT_LT(worst, 0.02f);  // 8-bit quantisation only
}

// OpenGL convention: red grows towards +X (right), green towards +Y (the top of the picture).
// A surface rising to the right must tilt its normal left, so red correlates with the negative
// slope of the displacement map; likewise green with the negative upward slope.
TEST_P(MaterialMapsTest, NormalsFollowTheDisplacementSlopes) {
    const auto& maps = m();
    auto disp = [&](int x, int y) {
        // Wraps the neighbours round the tile. The size is added first because % keeps the sign in
        // C++: -1 becomes 191, and 192 becomes 0.
        x = (x + kTestSize) % kTestSize;
        y = (y + kTestSize) % kTestSize;
        return static_cast<float>(maps.disp[static_cast<size_t>(y) * kTestSize + x]);
    };
    // Sums for two normalised correlations, one for each axis. The result is 1 when normals and
    // negative slopes match up to a scale, near 0 when they are unrelated and negative when an
    // axis is flipped.
    double sxx = 0, syy = 0, nx2 = 0, ny2 = 0, gx2 = 0, gy2 = 0;
    for (int y = 0; y < kTestSize; ++y)
        for (int x = 0; x < kTestSize; ++x) {
            DecodedNormal n = normalAt(maps, x, y);
            double slopeRight = disp(x + 1, y) - disp(x - 1, y);
            double slopeUp = disp(x, y - 1) - disp(x, y + 1);  // rows run downwards in the file
            sxx += n.x * -slopeRight;
            syy += n.y * -slopeUp;
            nx2 += n.x * n.x;
            ny2 += n.y * n.y;
            gx2 += slopeRight * slopeRight;
            gy2 += slopeUp * slopeUp;
        }
    // Dividing by both magnitudes takes out the unknown height scale, so only the direction
    // counts. A map turned upside down in green would give a negative value on the second line.
    EXPECT_GT(sxx / std::sqrt(nx2 * gx2), 0.6);
    EXPECT_GT(syy / std::sqrt(ny2 * gy2), 0.6);
}

TEST_P(MaterialMapsTest, EveryMapTilesSeamlessly) {
    const auto& maps = m();
    struct Map {
        const char* name;
        const std::vector<uint8_t>* bytes;
        int channels;
    } list[] = {{"colour", &maps.colour, 3},
                {"rough", &maps.rough, 1},
                {"normal", &maps.normal, 3},
                {"disp", &maps.disp, 1},
                {"ao", &maps.ao, 1}};
    for (const Map& map : list) {
        SeamReport r = measureSeams(*map.bytes, kTestSize, kTestSize, map.channels);
        // The same limit as for the baked files: 1.5 times the typical step plus 0.5, so a typical
        // step of 2 allows 3.5.
        EXPECT_LE(r.horizontalSeam, r.horizontalTypical * 1.5 + 0.5) << map.name;
        EXPECT_LE(r.verticalSeam, r.verticalTypical * 1.5 + 0.5) << map.name;
    }
}

TEST_P(MaterialMapsTest, OcclusionDarkensTheLowPlaces) {
    const auto& maps = m();
    double lowAo = 0, highAo = 0;
    int low = 0, high = 0;
    // A copy, because nth_element reorders its input, while maps.disp has to stay in pixel order
    // to match maps.ao in the loop below.
    std::vector<uint8_t> sorted = maps.disp;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 10, sorted.end());
    // The value at the tenth percentile: with 192 * 192 = 36864 pixels it is the one at index 3686
    // in sorted order. p90 is found the same way at index 33177.
    uint8_t p10 = sorted[sorted.size() / 10];
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() * 9 / 10, sorted.end());
    uint8_t p90 = sorted[sorted.size() * 9 / 10];
    for (size_t i = 0; i < maps.disp.size(); ++i) {
        // Ties count too, so each group can hold more than a tenth of the pixels. If the map were
        // flat, every pixel would land here and the check on high would stop the test before the
        // division.
        if (maps.disp[i] <= p10) {
            lowAo += maps.ao[i];
            ++low;
        } else if (maps.disp[i] >= p90) {
            highAo += maps.ao[i];
            ++high;
        }
    }
    ASSERT_GT(low, 0);
    ASSERT_GT(high, 0);
    EXPECT_LT(lowAo / low, highAo / high);
}

INSTANTIATE_TEST_SUITE_P(AllSets, MaterialMapsTest, ::testing::Range(0, bake::kMaterialRecipeCount),
                         [](const ::testing::TestParamInfo<int>& param) {
                             // Turns the label into the test's name. GoogleTest allows only
                             // letters, digits and underscores there, so spaces are replaced;
                             // labels must also stay distinct.
                             std::string s = bake::kMaterialRecipes[param.param].label;
                             for (char& c : s)
                                 if (c == ' ') c = '_';
                             return s;
                         });

TEST(MaterialBake, SameBytesForAnyThreadCount) {
    for (int i = 0; i < bake::kMaterialRecipeCount; ++i) {
        bake::MaterialMaps one, three;
        // One worker against three: any dependence on how the work is split, or on the order it
        // finishes in, would show up as differing bytes.
        bake::overrideWorkerCount(1);
        bake::bakeMaterialMaps(bake::kMaterialRecipes[i], 64, one);
        bake::overrideWorkerCount(3);
        bake::bakeMaterialMaps(bake::kMaterialRecipes[i], 64, three);
        // Set again after each recipe so that the forced count of 3 does not stay in force for
        // later tests.
        bake::overrideWorkerCount(0);
        EXPECT_EQ(one.colour, three.colour) << bake::kMaterialRecipes[i].label;
        EXPECT_EQ(one.normal, three.normal) << bake::kMaterialRecipes[i].label;
        EXPECT_EQ(one.ao, three.ao) << bake::kMaterialRecipes[i].label;
    }
}

// Colour and occlusion maps are stored sRGB-encoded because the demo decodes them as sRGB: the
// round trip through the demo's decoder must give back the linear value.
TEST(MaterialBake, SrgbEncodingInvertsTheDemoDecoding) {
    for (float v : {0.0f, 0.002f, 0.01f, 0.05f, 0.2f, 0.5f, 0.8f, 1.0f}) {
        float back = srgbToLinear(bake::srgbByte(v) / 255.0f);
        // The allowance grows with the value, from 0.004 at 0 to 0.014 at 1, because one byte step
        // in sRGB covers a wider linear range in bright tones.
        EXPECT_NEAR(back, v, 0.004f + v * 0.01f) << v;
    }
    // 0.5 * 255 is 127.5 and rounds up to 128. Values outside 0..1 are clamped, not wrapped.
    EXPECT_EQ(bake::linearByte(0.5f), 128);
    EXPECT_EQ(bake::linearByte(-1.0f), 0);
    EXPECT_EQ(bake::linearByte(2.0f), 255);
}

}  // namespace

namespace {

// The seam measure itself must flag a picture that does not wrap: a smooth ramp across the tile
// and a noise field sampled without wrapping both jump at the seam.
TEST(SeamMeasure, FlagsPicturesThatDoNotWrap) {
    const int n = 128;
    std::vector<uint8_t> ramp(static_cast<size_t>(n) * n);
    std::vector<uint8_t> drift(static_cast<size_t>(n) * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Neighbours differ by 2, but the right edge holds 254 and the left edge 0. Rows are
            // all alike, so only the horizontal seam is tested with this picture.
            ramp[static_cast<size_t>(y) * n + x] = static_cast<uint8_t>(x * 2);
            // Across 128 columns the sine's angle grows by about 4.7, short of a full turn of
            // 6.28, so the opposite edges do not meet. The result stays within 28 to 228 and fits
            // a byte.
            float wave = std::sin(static_cast<float>(x) * 0.037f + static_cast<float>(y) * 0.011f) *
                         std::cos(static_cast<float>(y) * 0.043f - static_cast<float>(x) * 0.007f);
            drift[static_cast<size_t>(y) * n + x] = static_cast<uint8_t>(128.0f + 100.0f * wave);
        }
    SeamReport r = measureSeams(ramp, n, n, 1);
    EXPECT_GT(r.horizontalSeam, r.horizontalTypical * 1.5 + 0.5);
    r = measureSeams(drift, n, n, 1);
    EXPECT_GT(r.horizontalSeam, r.horizontalTypical * 1.5 + 0.5);
    EXPECT_GT(r.verticalSeam, r.verticalTypical * 1.5 + 0.5);
}

}  // namespace

}  // namespace velorin
