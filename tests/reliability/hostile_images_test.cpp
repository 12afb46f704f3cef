// Damaged and hostile picture files in place of the real ones, through the real loaders: each is
// skipped like a missing file, the rest of the set still loads, and memory stays bounded.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "demo/float_image.h"
#include "demo/image_file.h"
#include "demo/texture_set.h"
#include "hostile_files.h"
#include "platform/gl_lookup.h"
#include "render/render_device.h"
#include "scratch_assets.h"
#include "support/gl_fixture.h"

namespace velorin {

namespace {

constexpr int kSet = 6;       // rough wood: five files, 1024 x 1024, nine channels
constexpr int kGoodSide = 8;  // the good files are small and wrap
constexpr int64_t kMiB = 1024 * 1024;

long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.compare(0, key.size(), key) == 0) return std::stol(line.substr(key.size()));
    return -1;
}

// Resets the resident high-water mark, so the next read of VmHWM is the peak from here on.
void resetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

float linear(uint8_t b) { return static_cast<float>(b) / 255.0f; }

// Writes the set's files: file 0 as given by `writeFirst`, the others good pictures (seed = index).
template <typename WriteFirst>
void writeSetFiles(WriteFirst writeFirst) {
    ScratchAssets::clearTextures();
    int index = 0;
    for (const TextureFileEntry& file : textureSetFiles(kSet)) {
        const AssetPath path(kDemoAssetFolder, file.name);
        if (index == 0)
            writeFirst(path.c_str());
        else
            writeGoodPicture(path.c_str(), kGoodSide, kGoodSide, index);
        ++index;
    }
}

// The channels of files 1.. hold their pictures: loading went on after file 0.
void expectGoodFilesLoaded(const FloatImage& image) {
    int index = 0;
    for (const TextureFileEntry& file : textureSetFiles(kSet)) {
        if (index++ == 0) continue;
        for (int y = 0; y < kGoodSide; ++y)
            for (int x = 0; x < kGoodSide; ++x)
                for (int c = 0; c < file.channelCount; ++c) {
                    const float byte = linear(goodPictureByte(x, kGoodSide - 1 - y, c, kGoodSide, index - 1));
                    const float expected = file.srgb ? srgbToLinear(byte) : byte;
                    ASSERT_EQ(image.pixel(x, y)[file.firstChannel + c], expected)
                        << file.name << " channel " << c << " at " << x << "," << y;
                }
    }
}

// Channels 0..2 (file 0's) over the whole image: all zero, or (when the file may decode) in [0, 1].
void expectFirstFileChannels(const FloatImage& image, bool mayDecode) {
    const int64_t values = static_cast<int64_t>(image.width) * image.height * image.channels;
    for (int64_t i = 0; i < values; ++i) {
        if (i % image.channels >= 3) continue;
        const float v = image.data[i];
        const bool fine = mayDecode ? v >= 0.0f && v <= 1.0f : v == 0.0f;
        if (!fine) {
            FAIL() << "pixel " << i / image.channels << " channel " << i % image.channels << ": " << v;
        }
    }
}

class HostileImages : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(assets_.ok()); }
    ScratchAssets assets_{"velorin-hostile"};
};

}  // namespace

TEST_F(HostileImages, EachDamagedPictureIsSkippedLikeAMissingOneWithinBoundedMemory) {
    // The set's own loader on a smaller image than its 1024 x 1024 (the bomb outgrows either).
    const TextureSetJob& row = textureSetRow(kSet);
    ASSERT_EQ(textureSetChannels(row), 9);
    const TextureSetJob job{row.loader, 128, 128, row.textureCount, row.channelCounts};
    const int64_t imageBytes = static_cast<int64_t>(job.width) * job.height * 9 * 4;
    for (const HostileFile& hostile : hostileFiles()) {
        SCOPED_TRACE(hostile.name);
        writeSetFiles([&](const char* path) { hostile.write(path); });

        resetPeakResident();
        const long before = statusKb("VmRSS");
        FloatImage image;
        buildTextureSetImage(job, image, kDemoAssetFolder);
        const long peak = statusKb("VmHWM");
        ASSERT_NE(image.data, nullptr);
        // The image itself (zeroed, mostly untouched) is the only large allocation: a decoded bomb
        // would add gigabytes.
        EXPECT_LT((peak - before) * 1024, imageBytes + 32 * kMiB)
            << "peak grew by " << (peak - before) / 1024 << " MiB";

        expectFirstFileChannels(image, hostile.mayDecode);
        expectGoodFilesLoaded(image);
        image.release();
    }
}

TEST_F(HostileImages, UnreadableFileIsSkippedLikeAMissingOne) {
    writeSetFiles([](const char* path) {
        writeGoodPicture(path, kGoodSide, kGoodSide, 40);
        chmod(path, 0);
    });
    // Root reads anything; then the load runs with the rights of an ordinary user.
    const uid_t savedUid = geteuid();
    const bool dropped = savedUid == 0 && seteuid(65534) == 0;
    if (savedUid == 0 && !dropped) {
        GTEST_SKIP() << "running as root without the right to drop it";
    }
    const TextureSetJob& job = textureSetRow(kSet);
    FloatImage image;
    buildTextureSetImage(TextureSetJob{job.loader, 64, 64, job.textureCount, job.channelCounts}, image,
                         kDemoAssetFolder);
    if (dropped) {
        ASSERT_EQ(seteuid(savedUid), 0);
    }
    expectFirstFileChannels(image, false);
    expectGoodFilesLoaded(image);
    image.release();
}

TEST_F(HostileImages, PictureLargerThanTheImageOverwritesItFromTheStart) {
    // 13 x 12 pixels over a 4 x 4 image (more pixels than its 144 floats): columns and rows wrap,
    // and each image pixel ends with the last file pixel that lands on it, rows turned upside down.
    constexpr int kW = 13, kH = 12;
    FloatImage image;
    image.allocate(4, 4, 9);
    writeGoodPicture("larger.png", kW, kH, 3);
    loadImageChannels("larger.png", 3, false, image, 4);
    float expected[4][4][3];
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            for (int c = 0; c < 3; ++c) expected[y % 4][x % 4][c] = linear(goodPictureByte(x, kH - 1 - y, c, kW, 3));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            for (int c = 0; c < 9; ++c) {
                const float want = c >= 4 && c < 7 ? expected[y][x][c - 4] : 0.0f;
                ASSERT_EQ(image.pixel(x, y)[c], want) << x << "," << y << " channel " << c;
            }
    image.release();
}

namespace {

class HostileOverlays : public GlTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(ensureGlContext());
        ASSERT_TRUE(assets_.ok());
        ASSERT_TRUE(device_.init(lookupGlProc));
    }
    void TearDown() override { device_.releaseTables(); }
    ScratchAssets assets_{"velorin-hostile-overlay"};
    RenderDevice device_;
};

}  // namespace

TEST_F(HostileOverlays, DamagedOverlayLeavesItsTextureWithoutAnImage) {
    const std::string path = "demos/velorin/assets/textures/overlay_title.png";
    for (const HostileFile& hostile : hostileFiles()) {
        SCOPED_TRACE(hostile.name);
        ScratchAssets::clearTextures();
        hostile.write(path);
        TextureHandle handle;
        loadOverlayImage(device_, handle, path.c_str());
        ASSERT_TRUE(handle.valid()) << "a texture is made whatever the file holds";
        const DeviceTexture& texture = device_.textures[handle];
        if (!hostile.mayDecode) {
            EXPECT_EQ(texture.width, 0);
            EXPECT_EQ(texture.target, 0u);
        }
    }
    // The same path with a good picture gets it.
    ScratchAssets::clearTextures();
    writeGoodPicture(path, 6, 5, 1);
    TextureHandle handle;
    loadOverlayImage(device_, handle, path.c_str());
    EXPECT_EQ(device_.textures[handle].width, 6);
    EXPECT_EQ(device_.textures[handle].height, 5);
}

TEST_F(HostileOverlays, OverlayDeclaringAHugeSizeIsRefusedOnItsHeader) {
    // 20000 x 20000 declared in front of a few hundred bytes: decoding would touch 1.6 GB.
    const std::string path = "demos/velorin/assets/textures/overlay_credits.png";
    std::vector<unsigned char> bomb = jpegBombBytes();
    writeBytes(path, bomb);
    resetPeakResident();
    const long before = statusKb("VmRSS");
    TextureHandle handle;
    loadOverlayImage(device_, handle, path.c_str());
    EXPECT_LT((statusKb("VmHWM") - before) * 1024, 32 * kMiB);
    EXPECT_EQ(device_.textures[handle].width, 0);
}

}  // namespace velorin
