#pragma once

// Frames the capture tool wrote, as the tests that compare them read them: the table of reference
// times, a PNG as RGB bytes, and how far two pictures differ.

#include <string>
#include <vector>

namespace velorin {

// tests/data/reference_frames/: the stored frames and their table.
extern const std::string kReferenceDir;

struct ReferenceFrame {
    std::string name;
    int timeMs;
};

// The rows of kReferenceDir/frames.txt in file order.
std::vector<ReferenceFrame> readFrameTable();
// The table's times as the comma list --at takes.
std::string frameTimesArgument(const std::vector<ReferenceFrame>& frames);
// The file velorin-capture writes a --at frame of `timeMs` to, under `dir`.
std::string capturedFramePath(const std::string& dir, int timeMs);

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

bool loadPng(const std::string& path, Image& image);

// Error per pixel: the largest of its three channel differences, 0..255. The mean catches a change
// spread over the picture (exposure, fog, a missing texture); the 99.9th percentile catches a small
// object moving or vanishing; the largest a single pixel. channelMean is the mean over every
// channel of every pixel instead.
struct Difference {
    double mean = 0.0;
    double channelMean = 0.0;
    int percentile999 = 0;
    int largest = 0;
};

// Two pictures of one size.
Difference compare(const Image& a, const Image& b);

}  // namespace velorin
