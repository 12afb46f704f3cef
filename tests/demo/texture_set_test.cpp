#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "demo/float_image.h"
#include "demo/image_file.h"
#include "demo/texture_set.h"
#include "demo/texture_set_prefetch.h"
#include "platform/runtime.h"
#include "scratch_directory.h"

namespace velorin {

namespace fs = std::filesystem;

namespace {

// A small RGB picture given as a byte function of (column, file row), file row 0 at the top.
struct Picture {
    int width, height;
    std::vector<uint8_t> rgb;
    uint8_t at(int x, int fileRow, int c) const { return rgb[(fileRow * width + x) * 3 + c]; }
};

Picture makePicture(int w, int h, int seed) {
    Picture p{w, h, std::vector<uint8_t>(w * h * 3)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                p.rgb[(y * w + x) * 3 + c] = static_cast<uint8_t>(seed + 37 * x + 61 * y + 89 * c);
    return p;
}

// The asset root of the test running now: a scratch folder laid out like the baked assets.
std::string gRoot;

// Runs each test with its own scratch asset root, named to the loaders.
class TextureFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.ok());
        gRoot = (scratch_.path() / "assets").string();
        fs::create_directories(gRoot + "/textures");
    }
    static const char* root() { return gRoot.c_str(); }
    static std::string texturePath(const char* name) { return gRoot + "/textures/" + name; }
    // PNG content under whatever name the table uses: the decoder goes by content, and PNG keeps
    // the bytes exact.
    static void writePng(const char* name, const Picture& p) {
        ASSERT_NE(stbi_write_png(texturePath(name).c_str(), p.width, p.height, 3, p.rgb.data(), p.width * 3), 0);
    }
    static void writeBytes(const char* name, const char* text) {
        std::ofstream(texturePath(name), std::ios::binary) << text;
    }
    static float linear(uint8_t b) { return static_cast<float>(b) / 255.0f; }
    static float srgb(uint8_t b) { return srgbToLinear(static_cast<float>(b) / 255.0f); }

    ScratchDirectory scratch_{"velorin-textures"};
};

}  // namespace

TEST(SrgbToLinear, MatchesTheTransferFunctionOnBothBranches) {
    const float cases[][2] = {{0.0f, 0.0f}, {0.04045f, 0.0031308f},          {0.5f, 0.21404114f},
                              {1.0f, 1.0f}, {10.0f / 255.0f, 0.0030352697f}, {0.2f, 0.033104767f}};
    for (const auto& c : cases) EXPECT_NEAR(srgbToLinear(c[0]), c[1], 2e-6f) << c[0];
    // Increasing across the branch point.
    EXPECT_LT(srgbToLinear(0.04045f), srgbToLinear(0.0405f));
}

TEST(PackTextureChannels, TruncatesClampsAndZeroesMissingComponents) {
    FloatImage image;
    image.allocate(3, 1, 5);
    // clang-format off
    const float values[15] = {0.999f, 1.0f, -0.5f, 2.0f, 0.5f,  //
                              srgbToLinear(1.0f), srgbToLinear(10.0f / 255.0f), 128.0f / 255.0f, 0.0f, 0.25f,
                              0.0039215f, 0.0039216f, 1.0001f, 0.1f, 0.9f};
    // clang-format on
    for (int i = 0; i < 15; ++i) image.data[i] = values[i];

    struct Case {
        int first, count;
        uint8_t expected[12];
    };
    const Case cases[] = {
        {0, 4, {254, 255, 0, 255, 255, 0, 128, 0, 0, 1, 255, 25}},
        {0, 1, {254, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0}},
        {1, 3, {255, 0, 255, 0, 0, 128, 0, 0, 1, 255, 25, 0}},
        {4, 1, {127, 0, 0, 0, 63, 0, 0, 0, 229, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        uint8_t out[12];
        packTextureChannels(image, c.first, c.count, out);
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(out[i], c.expected[i]) << "first " << c.first << " count " << c.count << " byte " << i;
    }
    image.release();
}

TEST_F(TextureFiles, PhotoSetChannelsComeFromTheirFilesFlippedAndConvertedWhereListed) {
    const Picture diff = makePicture(4, 3, 1), rough = makePicture(4, 3, 2), nor = makePicture(4, 3, 3);
    const Picture disp = makePicture(2, 2, 4);  // smaller: covers the lower-left 2 x 2 only
    const Picture ao = makePicture(5, 4, 5);    // larger: wraps over the start again
    writePng("concrete_wall_009_diff_2k.jpg", diff);
    writePng("concrete_wall_009_rough_2k.jpg", rough);
    writePng("concrete_wall_009_nor_gl_2k.jpg", nor);
    writePng("concrete_wall_009_disp_2k.jpg", disp);
    writePng("concrete_wall_009_ao_2k.jpg", ao);

    const TextureSetJob& job = textureSetRow(2);
    ASSERT_EQ(textureSetChannels(job), 9);
    FloatImage image;
    image.allocate(4, 3, 9);
    job.loader(image, root());

    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            const float* p = image.pixel(x, y);
            const int row = 2 - y;  // image row 0 is the picture's bottom row
            SCOPED_TRACE(::testing::Message() << "pixel " << x << "," << y);
            for (int c = 0; c < 3; ++c) EXPECT_EQ(p[c], srgb(diff.at(x, row, c)));
            EXPECT_EQ(p[3], linear(rough.at(x, row, 0)));
            for (int c = 0; c < 3; ++c) EXPECT_EQ(p[4 + c], linear(nor.at(x, row, c)));
            if (x < 2 && y < 2)
                EXPECT_EQ(p[7], linear(disp.at(x, 1 - y, 0)));
            else
                EXPECT_EQ(p[7], 0.0f);
            // The last write to (x, y) comes from the largest file column x + 4k < 5 and the
            // largest image row y + 3k < 4 of the 5 x 4 picture.
            const int fx = x + 4 < 5 ? x + 4 : x;
            const int iy = y + 3 < 4 ? y + 3 : y;
            EXPECT_EQ(p[8], srgb(ao.at(fx, 3 - iy, 0)));
        }
    }

    // Texture 2 of the set: normal in RGB, displacement in alpha; the lower-left texel comes from
    // the lower-left pixel of the files.
    std::vector<uint8_t> rgba(4 * 3 * 4);
    packTextureChannels(image, 4, 4, rgba.data());
    EXPECT_EQ(rgba[0], nor.at(0, 2, 0));
    EXPECT_EQ(rgba[1], nor.at(0, 2, 1));
    EXPECT_EQ(rgba[2], nor.at(0, 2, 2));
    EXPECT_EQ(rgba[3], disp.at(0, 1, 0));
    image.release();
}

TEST_F(TextureFiles, MissingAndUndecodableFilesLeaveZeros) {
    const Picture diff = makePicture(4, 4, 9);
    writePng("asphalt_02_diff_2k.jpg", diff);
    writeBytes("asphalt_02_nor_gl_2k.jpg", "not a picture at all");
    writeBytes("asphalt_02_disp_2k.jpg", "");
    // asphalt_02_rough_2k.jpg is missing.

    const TextureSetJob& job = textureSetRow(1);
    FloatImage image;
    buildTextureSetImage(TextureSetJob{job.loader, 4, 4, job.textureCount, job.channelCounts}, image, root());
    ASSERT_EQ(image.channels, 8);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const float* p = image.pixel(x, y);
            EXPECT_EQ(p[0], srgb(diff.at(x, 3 - y, 0)));
            for (int c = 3; c < 8; ++c) EXPECT_EQ(p[c], 0.0f) << "channel " << c << " at " << x << "," << y;
        }
    image.release();
}

TEST_F(TextureFiles, ExitSignFillsBothTexturesAndJpegDecodes) {
    // A flat-coloured JPEG, so the lossy coder leaves the colour within a step or two.
    std::vector<uint8_t> flat(8 * 8 * 3);
    for (int i = 0; i < 8 * 8; ++i) {
        flat[i * 3] = 200;
        flat[i * 3 + 1] = 40;
        flat[i * 3 + 2] = 90;
    }
    ASSERT_NE(stbi_write_jpg(texturePath("Notausgang.png").c_str(), 8, 8, 3, flat.data(), 100), 0);
    FloatImage image;
    image.allocate(8, 8, 6);
    textureSetRow(7).loader(image, root());
    const uint8_t expected[3] = {200, 40, 90};
    for (int c = 0; c < 6; ++c) {
        EXPECT_NEAR(image.pixel(3, 5)[c], srgb(expected[c % 3]), 0.01f) << c;
        EXPECT_EQ(image.pixel(3, 5)[c], image.pixel(3, 5)[c % 3]) << "the two copies differ";
    }
    image.release();
}

TEST(TextureSetTable, SizesAndChannelCountsOfTheEightSets) {
    struct Row {
        int32_t width, height, channels, textures;
    };
    const Row rows[kTextureSetCount] = {{256, 256, 4, 1},   {2048, 2048, 8, 3}, {2048, 2048, 9, 4}, {2048, 2048, 9, 4},
                                        {2048, 2048, 9, 4}, {2048, 2048, 9, 4}, {1024, 1024, 9, 4}, {1024, 512, 6, 2}};
    for (int i = 0; i < kTextureSetCount; ++i) {
        const TextureSetJob& job = textureSetRow(i);
        EXPECT_EQ(job.width, rows[i].width) << "set " << i;
        EXPECT_EQ(job.height, rows[i].height) << "set " << i;
        EXPECT_EQ(job.textureCount, rows[i].textures) << "set " << i;
        EXPECT_EQ(textureSetChannels(job), rows[i].channels) << "set " << i;
    }
}

TEST(FloatImage, PixelWrapsNegativeAndLargeCoordinates) {
    FloatImage image;
    image.allocate(4, 3, 2);
    EXPECT_EQ(image.pixel(-1, 0), image.pixel(3, 0));
    EXPECT_EQ(image.pixel(-4, -3), image.pixel(0, 0));
    EXPECT_EQ(image.pixel(5, 7), image.pixel(1, 1));
    EXPECT_EQ(image.pixel(1, 1), image.data + (1 * 4 + 1) * 2);
    image.release();
}

namespace {

// The serial path's bytes of every texture of `set`: the float image, then one pack per texture.
std::vector<std::vector<uint8_t>> serialTextures(int32_t set, const char* root) {
    const TextureSetJob& job = textureSetRow(set);
    FloatImage image;
    buildTextureSetImage(job, image, root);
    std::vector<std::vector<uint8_t>> textures;
    int32_t first = 0;
    for (int32_t t = 0; t < job.textureCount; ++t) {
        textures.emplace_back(static_cast<std::size_t>(job.width) * job.height * 4);
        packTextureChannels(image, first, job.channelCounts[t], textures.back().data());
        first += job.channelCounts[t];
    }
    image.release();
    return textures;
}

void expectSameBytes(const std::vector<std::vector<uint8_t>>& serial, const PreparedTextureSet& prepared, int32_t set) {
    for (std::size_t t = 0; t < serial.size(); ++t) {
        ASSERT_NE(prepared.rgba[t], nullptr) << "set " << set << " texture " << t;
        const auto* bytes = prepared.rgba[t];
        std::size_t firstDifference = serial[t].size();
        for (std::size_t i = 0; i < serial[t].size(); ++i)
            if (bytes[i] != serial[t][i]) {
                firstDifference = i;
                break;
            }
        EXPECT_EQ(firstDifference, serial[t].size())
            << "set " << set << " texture " << t << " differs at byte " << firstDifference;
    }
}

}  // namespace

// Files of other sizes than the set wrap (a wider one overwrites from the start), a missing and an
// undecodable file leave zeros: the prepared bytes follow the serial path through all of it.
TEST_F(TextureFiles, PreparedSetEqualsTheSerialPathForOddSizesAndBadFiles) {
    writePng("asphalt_02_diff_2k.jpg", makePicture(2050, 3, 7));    // wraps across the 2048 columns
    writePng("asphalt_02_nor_gl_2k.jpg", makePicture(5, 2049, 8));  // wraps across the 2048 rows
    writeBytes("asphalt_02_disp_2k.jpg", "not a picture at all");
    // asphalt_02_rough_2k.jpg is missing.
    writePng("rough_wood_diff_1k.jpg", makePicture(7, 9, 1));
    writePng("rough_wood_rough_modulated_1k.jpg", makePicture(1024, 1024, 2));
    writePng("rough_wood_ao_1k.jpg", makePicture(3, 3, 3));
    for (const int32_t set : {1, 6}) {
        PreparedTextureSet prepared;
        TextureSetPrefetch::prepare(set, root(), prepared);
        expectSameBytes(serialTextures(set, root()), prepared, set);
        for (uint8_t* rgba : prepared.rgba) memFree(rgba);
    }
}

// The baked assets through the worker threads, taken in loading order as the loader takes them.
TEST(TextureSetPrefetch, BakedSetsOnWorkersEqualTheSerialPath) {
    const std::string baked = std::string(VELORIN_SOURCE_DIR) + "/" + kDemoAssetFolder;
    TextureSetPrefetch prefetch;
    prefetch.start(baked.c_str(), 2);
    ASSERT_TRUE(prefetch.started());
    prefetch.release(0);
    for (int32_t set = 1; set < kTextureSetCount; ++set) {
        ASSERT_TRUE(textureSetReadsFiles(set)) << set;
        const std::vector<std::vector<uint8_t>> serial = serialTextures(set, baked.c_str());
        // A set whose files were all missing would compare zeros with zeros.
        bool anyPixel = false;
        for (uint8_t b : serial[0]) anyPixel = anyPixel || b != 0;
        EXPECT_TRUE(anyPixel) << "set " << set << " read no picture: are the assets baked?";
        expectSameBytes(serial, prefetch.wait(set), set);
        prefetch.release(set);
    }
    prefetch.finish();
    EXPECT_GT(prefetch.times().decodeMs, 0.0);
}

// The sets cut once into a region other processes map: every process's prefetch then hands out the
// region's bytes, which are the serial path's; a region of another layout is not taken.
TEST(TextureSetPrefetch, SetsCutIntoASharedRegionEqualTheSerialPath) {
    const std::string baked = std::string(VELORIN_SOURCE_DIR) + "/" + kDemoAssetFolder;
    const std::size_t size = sharedTextureSetsSize();
    auto* region = static_cast<uint8_t*>(memAllocZeroed(size, 1));
    ASSERT_NE(region, nullptr);
    fillSharedTextureSets(SharedTextureSets{region, size}, baked.c_str(), 3);
    const auto inRegion = [&](const uint8_t* p) { return p >= region && p < region + size; };
    for (const std::size_t layout : {size, size - 4096}) {
        TextureSetPrefetch::takeSetsFrom(SharedTextureSets{region, layout});
        TextureSetPrefetch prefetch;
        prefetch.start(baked.c_str(), 2);
        prefetch.release(0);
        for (int32_t set = 1; set < kTextureSetCount; ++set) {
            const PreparedTextureSet& prepared = prefetch.wait(set);
            EXPECT_EQ(inRegion(prepared.rgba[0]), layout == size) << "set " << set << ", a region of " << layout;
            expectSameBytes(serialTextures(set, baked.c_str()), prepared, set);
            prefetch.release(set);
        }
        prefetch.finish();
    }
    TextureSetPrefetch::takeSetsFrom(SharedTextureSets{});
    memFree(region);
}

// A user with no other processes, so that a thread limit says exactly how many threads start.
constexpr uid_t kSpareUid = 54322;

// With every worker thread refused (a browser page without cross-origin isolation has none), each
// set is cut by the step that waits for it, in order, and comes out as the serial path makes it.
TEST_F(TextureFiles, RefusedWorkersLeaveEachSetToTheStepThatWaitsForIt) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "thread limits are not meaningful under ThreadSanitizer";
#endif
    writePng("asphalt_02_diff_2k.jpg", makePicture(9, 5, 7));
    writePng("rough_wood_diff_1k.jpg", makePicture(7, 9, 1));
    writePng("rough_wood_ao_1k.jpg", makePicture(3, 3, 3));
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reads them as the spare user (which keeps root's group).
    const fs::perms readable =
        fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(scratch_.path()))
        fs::permissions(entry.path(), readable, fs::perm_options::add);
    fs::permissions(scratch_.path(), readable, fs::perm_options::add);
    const auto refusedWorkers = [] {
        if (geteuid() == 0 && setresuid(kSpareUid, kSpareUid, kSpareUid) != 0) std::_Exit(3);
        const rlimit limit{1, 1};
        if (setrlimit(RLIMIT_NPROC, &limit) != 0) std::_Exit(4);
        // A first set without any picture read would compare zeros with zeros.
        if (serialTextures(1, root())[0][0] == 0 && serialTextures(1, root())[0][4] == 0) std::_Exit(6);
        std::vector<std::vector<std::vector<uint8_t>>> serial;
        for (int32_t set = 0; set < kTextureSetCount; ++set)
            serial.push_back(textureSetReadsFiles(set) ? serialTextures(set, root())
                                                       : std::vector<std::vector<uint8_t>>{});
        TextureSetPrefetch prefetch;
        prefetch.start(root(), 3);
        prefetch.release(0);
        for (int32_t set = 1; set < kTextureSetCount; ++set) {
            if (!textureSetReadsFiles(set)) std::_Exit(5);
            const PreparedTextureSet& prepared = prefetch.wait(set);
            for (std::size_t t = 0; t < serial[set].size(); ++t)
                if (!prepared.rgba[t] ||
                    std::memcmp(prepared.rgba[t], serial[set][t].data(), serial[set][t].size()) != 0)
                    std::_Exit(10 + set);
            prefetch.release(set);
        }
        prefetch.finish();
        std::_Exit(0);
    };
    // Without the caller taking the sets, the first wait would never return.
    EXPECT_EXIT(refusedWorkers(), ::testing::ExitedWithCode(0), "");
}

}  // namespace velorin
