/*
 * Decodes the baked pictures and the soundtrack and compares the results with fixed expectations.
 * A table gives the pixel size of each picture and whether it has to tile; the picture test loads
 * each entry, decodes it to four channels and, for tiling maps, measures the jump across the
 * edges. The soundtrack is decoded to its end with mpg123, and its length is worked out from the
 * number of bytes produced. The assets must have been baked before these tests run.
 */
#include <gtest/gtest.h>
#include <mpg123.h>

#include <string>
#include <vector>

#include "demo/image_file.h"
#include "tile_metrics.h"

namespace velorin {

// Checks the assets the build baked into the source tree, read the way the demo reads them.
namespace {

const std::string kAssets = std::string(VELORIN_SOURCE_DIR) + "/demos/velorin/assets";

// tiles is false for pictures whose opposite edges need not match; for them only the decoded size
// is checked.
struct Expected {
    const char* file;
    int width;
    int height;
    bool tiles;
};

const Expected kFiles[] = {
    {"asphalt_02_diff_2k.jpg", 2048, 2048, true},
    {"asphalt_02_rough_2k.jpg", 2048, 2048, true},
    {"asphalt_02_nor_gl_2k.jpg", 2048, 2048, true},
    {"asphalt_02_disp_2k.jpg", 2048, 2048, true},
    {"concrete_wall_009_diff_2k.jpg", 2048, 2048, true},
    {"concrete_wall_009_rough_2k.jpg", 2048, 2048, true},
    {"concrete_wall_009_nor_gl_2k.jpg", 2048, 2048, true},
    {"concrete_wall_009_disp_2k.jpg", 2048, 2048, true},
    {"concrete_wall_009_ao_2k.jpg", 2048, 2048, true},
    {"dirt_diff_2k.jpg", 2048, 2048, true},
    {"dirt_rough_2k.jpg", 2048, 2048, true},
    {"dirt_nor_gl_2k.jpg", 2048, 2048, true},
    {"dirt_disp_2k.jpg", 2048, 2048, true},
    {"dirt_ao_2k.jpg", 2048, 2048, true},
    {"sparse_grass_diff_2k.jpg", 2048, 2048, true},
    {"sparse_grass_rough_2k.jpg", 2048, 2048, true},
    {"sparse_grass_nor_gl_2k.jpg", 2048, 2048, true},
    {"sparse_grass_disp_2k.jpg", 2048, 2048, true},
    {"sparse_grass_ao_2k.jpg", 2048, 2048, true},
    {"Grass001_2K_Color.jpg", 2048, 2048, true},
    {"Grass001_2K_Roughness.jpg", 2048, 2048, true},
    {"Grass001_2K_NormalGL.jpg", 2048, 2048, true},
    {"Grass001_2K_Displacement.jpg", 2048, 2048, true},
    {"Grass001_2K_AmbientOcclusion.jpg", 2048, 2048, true},
    {"rough_wood_diff_1k.jpg", 1024, 1024, true},
    {"rough_wood_rough_modulated_1k.jpg", 1024, 1024, true},
    {"rough_wood_nor_gl_1k.jpg", 1024, 1024, true},
    {"rough_wood_disp_1k.jpg", 1024, 1024, true},
    {"rough_wood_ao_1k.jpg", 1024, 1024, true},
    {"Notausgang.png", 1024, 512, false},
    {"overlay_description.png", 1920, 1080, false},
    {"overlay_title.png", 1920, 1080, false},
    {"overlay_credits.png", 1920, 1080, false},
};

TEST(BakedFiles, EveryPictureDecodesAtItsSizeAndTheMapsTile) {
    for (const Expected& e : kFiles) {
        std::string path = kAssets + "/textures/" + e.file;
        FileBytes bytes = readFileBytes(path.c_str());
        ASSERT_NE(bytes.data, nullptr) << path << " is missing (the default build bakes it)";
        int32_t w = 0, h = 0;
        uint8_t* rgba = decodeImageRgba8(bytes.data, bytes.size, &w, &h);
        // The file bytes can go as soon as decoding is over, even when it failed: the pixels are a
        // separate buffer with its own release call below.
        freeFileBytes(bytes);
        ASSERT_NE(rgba, nullptr) << e.file;
        EXPECT_EQ(w, e.width) << e.file;
        EXPECT_EQ(h, e.height) << e.file;
        // A wrong size has already been reported above, so the seams are measured only for a
        // picture of the expected size.
        if (e.tiles && w == e.width && h == e.height) {
            std::vector<uint8_t> px(rgba, rgba + static_cast<size_t>(w) * h * 4);
            SeamReport r = measureSeams(px, w, h, 4, 8);
            // The jump at the seam is compared with the picture's own typical step. A typical step
            // of 4 allows 6.5, and the added 0.5 still leaves some room when the typical step is
            // 0.
            EXPECT_LE(r.horizontalSeam, r.horizontalTypical * 1.5 + 0.5) << e.file;
            EXPECT_LE(r.verticalSeam, r.verticalTypical * 1.5 + 0.5) << e.file;
        }
        freeDecodedPixels(rgba);
    }
}

TEST(BakedFiles, SoundtrackDecodesToTheWholePiece) {
    std::string path = kAssets + "/velorin4.mp3";
    ASSERT_EQ(mpg123_init(), MPG123_OK);
    int err = 0;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    ASSERT_NE(mh, nullptr);
    mpg123_param(mh, MPG123_FLAGS, MPG123_QUIET, 0.0);
    ASSERT_EQ(mpg123_open(mh, path.c_str()), MPG123_OK) << path << " is missing (the default build bakes it)";
    long rate = 0;
    int channels = 0, encoding = 0;
    // Asking for the format before the first read gives the rate, channels and encoding that the
    // length below is computed from.
    ASSERT_EQ(mpg123_getformat(mh, &rate, &channels, &encoding), MPG123_OK);
    EXPECT_EQ(rate, 44100);
    EXPECT_EQ(channels, 2);
    std::vector<unsigned char> buffer(1 << 16);
    size_t total = 0, done = 0;
    int ret;
    // MPG123_NEW_FORMAT is a notice and not an error, so reading goes on. The call that ends the
    // loop may also have delivered bytes, which is why done is added once more afterwards.
    while ((ret = mpg123_read(mh, buffer.data(), buffer.size(), &done)) == MPG123_OK || ret == MPG123_NEW_FORMAT)
        total += done;
    total += done;
    EXPECT_EQ(ret, MPG123_DONE);
    // A frame is one sample for every channel. With 16-bit stereo it takes 4 bytes, so 177 seconds
    // at 44100 Hz would be 31222800 bytes.
    size_t bytesPerFrame = static_cast<size_t>(channels) * static_cast<size_t>(mpg123_encsize(encoding));
    double seconds = static_cast<double>(total) / static_cast<double>(bytesPerFrame) / static_cast<double>(rate);
    EXPECT_GE(seconds, 177.0);
    EXPECT_LT(seconds, 181.0);
    mpg123_close(mh);
    mpg123_delete(mh);
}

}  // namespace

}  // namespace velorin
