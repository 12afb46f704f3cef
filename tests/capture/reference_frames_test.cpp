// The demo's picture at one moment of every shot, the black cut and the title card, rendered by the
// real capture tool at 320x180 "Low" and compared with the stored frames under
// tests/data/reference_frames/. All frames come from one run: the demo's load is the slow part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "frame_images.h"
#include "tool_process.h"

namespace velorin {

namespace fs = std::filesystem;

namespace {

// Frames that differ go here for a look (the scratch folder is removed at the end).
const std::string kDifferenceDir = std::string(VELORIN_BINARY_DIR) + "/tests/reference_frames_actual";
constexpr int kWidth = 320;
constexpr int kHeight = 180;
constexpr int kCaptureTimeoutMs = 1500000;

// llvmpipe repeats itself to the bit between runs on one machine; the margins absorb its
// differences between CPUs (vector width, fused multiply-add) and the dither.
constexpr double kMeanTolerance = 1.5;
constexpr int kPercentileTolerance = 48;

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

    const std::string times = frameTimesArgument(table);
    // From the source tree, where the build bakes the demo's assets.
    ToolProcess tool({"--size", std::to_string(kWidth) + "x" + std::to_string(kHeight), "--quality", "low", "--at",
                      times, "--out", scratch.path() + "/frames"},
                     VELORIN_SOURCE_DIR, scratch.path() + "/stderr.txt");
    ASSERT_TRUE(tool.started());
    ASSERT_EQ(tool.waitExit(kCaptureTimeoutMs), 0) << tool.stderrText();

    for (const ReferenceFrame& f : table) {
        SCOPED_TRACE(f.name);
        const std::string captured = capturedFramePath(scratch.path() + "/frames", f.timeMs);
        Image actual, reference;
        ASSERT_TRUE(loadPng(captured, actual)) << captured;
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
            fs::copy_file(captured, kDifferenceDir + "/" + f.name + ".png", fs::copy_options::overwrite_existing);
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
