// The demo's picture at one moment of every shot, the black cut and the title card, rendered by the
// real capture tool at 320x180 "Low" and compared with the stored frames under
// tests/data/reference_frames/. All frames come from one run: the demo's load is the slow part.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tool_process.h"

namespace velorin {

namespace fs = std::filesystem;

namespace {

const std::string kReferenceDir = std::string(VELORIN_SOURCE_DIR) + "/tests/data/reference_frames";
// Frames that differ go here for a look (the scratch folder is removed at the end).
const std::string kDifferenceDir = std::string(VELORIN_BINARY_DIR) + "/tests/reference_frames_actual";
constexpr int kWidth = 320;
constexpr int kHeight = 180;
constexpr int kCaptureTimeoutMs = 1500000;

// Error per pixel: the largest of its three channel differences, 0..255. The mean catches a change
// spread over the picture (exposure, fog, a missing texture); the 99.9th percentile catches a small
// object moving or vanishing. llvmpipe repeats itself to the bit between runs on one machine; the
// margins absorb its differences between CPUs (vector width, fused multiply-add) and the dither.
constexpr double kMeanTolerance = 1.5;
constexpr int kPercentileTolerance = 48;

struct ReferenceFrame {
    std::string name;
    int timeMs;
};

std::vector<ReferenceFrame> readFrameTable() {
    std::vector<ReferenceFrame> frames;
    std::ifstream in(kReferenceDir + "/frames.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        ReferenceFrame f;
        if (fields >> f.name >> f.timeMs) frames.push_back(f);
    }
    return frames;
}

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

bool loadPng(const std::string& path, Image& image) {
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 3);
    if (!data) return false;
    image.rgb.assign(data, data + static_cast<std::size_t>(image.width) * image.height * 3);
    stbi_image_free(data);
    return true;
}

struct Difference {
    double mean = 0.0;
    int percentile999 = 0;
    int largest = 0;
};

Difference compare(const Image& a, const Image& b) {
    std::vector<int> errors(static_cast<std::size_t>(a.width) * a.height);
    double sum = 0.0;
    for (std::size_t p = 0; p < errors.size(); ++p) {
        int e = 0;
        for (int c = 0; c < 3; ++c) e = std::max(e, std::abs(a.rgb[p * 3 + c] - b.rgb[p * 3 + c]));
        errors[p] = e;
        sum += e;
    }
    Difference d;
    d.mean = sum / static_cast<double>(errors.size());
    std::sort(errors.begin(), errors.end());
    d.percentile999 = errors[std::min(errors.size() - 1, errors.size() * 999 / 1000)];
    d.largest = errors.back();
    return d;
}

double meanLevel(const Image& image) {
    double sum = 0.0;
    for (unsigned char v : image.rgb) sum += v;
    return sum / static_cast<double>(image.rgb.size());
}

}  // namespace

TEST(ReferenceFrames, CompareDifferenceMeasures) {
    // The measures themselves, on pictures made here: a flat shift shows in the mean, a few wrong
    // pixels only in the percentile.
    Image a{100, 100, std::vector<unsigned char>(100 * 100 * 3, 100)};
    Image shifted = a;
    for (unsigned char& v : shifted.rgb) v = 102;
    Difference d = compare(a, shifted);
    EXPECT_DOUBLE_EQ(d.mean, 2.0);
    EXPECT_EQ(d.percentile999, 2);

    Image spots = a;
    for (int p = 0; p < 20; ++p) spots.rgb[static_cast<std::size_t>(p) * 3 * 97 + 1] = 0;  // 20 of 10000 pixels
    d = compare(a, spots);
    EXPECT_LT(d.mean, kMeanTolerance);
    EXPECT_EQ(d.percentile999, 100);
    EXPECT_EQ(d.largest, 100);
}

TEST(ReferenceFrames, EveryShotTheCutAndTheTitleMatchTheirReferences) {
    const std::vector<ReferenceFrame> table = readFrameTable();
    ASSERT_EQ(table.size(), 10u) << "tests/data/reference_frames/frames.txt lists the frames";
    ScratchDir scratch("velorin-reference");
    ASSERT_FALSE(scratch.path().empty());

    std::string times;
    for (const ReferenceFrame& f : table) times += (times.empty() ? "" : ",") + std::to_string(f.timeMs);
    // From the source tree, where the build bakes the demo's assets.
    ToolProcess tool({"--size", std::to_string(kWidth) + "x" + std::to_string(kHeight), "--quality", "low", "--at",
                      times, "--out", scratch.path() + "/frames"},
                     VELORIN_SOURCE_DIR, scratch.path() + "/stderr.txt");
    ASSERT_TRUE(tool.started());
    ASSERT_EQ(tool.waitExit(kCaptureTimeoutMs), 0) << tool.stderrText();

    for (const ReferenceFrame& f : table) {
        SCOPED_TRACE(f.name);
        char captured[64];
        std::snprintf(captured, sizeof(captured), "/frames/frame_%06d.png", f.timeMs);
        Image actual, reference;
        ASSERT_TRUE(loadPng(scratch.path() + captured, actual)) << captured;
        ASSERT_EQ(actual.width, kWidth);
        ASSERT_EQ(actual.height, kHeight);
        const std::string referencePath = kReferenceDir + "/" + f.name + ".png";
        if (!loadPng(referencePath, reference)) {
            ADD_FAILURE() << f.name << ": no reference " << referencePath
                          << " (scripts/update-reference-frames.sh writes them)";
            continue;
        }
        ASSERT_EQ(reference.width, kWidth);
        ASSERT_EQ(reference.height, kHeight);
        const Difference d = compare(actual, reference);
        if (d.mean > kMeanTolerance || d.percentile999 > kPercentileTolerance) {
            fs::create_directories(kDifferenceDir);
            fs::copy_file(scratch.path() + captured, kDifferenceDir + "/" + f.name + ".png",
                          fs::copy_options::overwrite_existing);
            ADD_FAILURE() << f.name << " (" << f.timeMs << " ms) differs from its reference: mean error " << d.mean
                          << " (tolerance " << kMeanTolerance << "), 99.9th percentile " << d.percentile999
                          << " (tolerance " << kPercentileTolerance << "), largest " << d.largest
                          << "; the frame rendered now is in " << kDifferenceDir;
        }
        // The references themselves must show what they are named after.
        if (f.name == "black_cut")
            EXPECT_LT(meanLevel(reference), 1.0) << "the cut between the first two shots is black";
        else
            EXPECT_GT(meanLevel(reference), 4.0) << "a reference frame is (nearly) black";
    }
}

}  // namespace velorin
