/*
 * Turns a table of frame times into what a capture run needs, then reads the resulting pictures
 * back and scores them. The table supplies both the time list for the command line and, one time
 * at a time, the file name to look for. Decoded pictures are tightly packed RGB bytes, and the
 * comparison relies on that layout.
 */
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "frame_images.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace velorin {

const std::string kReferenceDir = std::string(VELORIN_SOURCE_DIR) + "/tests/data/reference_frames";

std::vector<ReferenceFrame> readFrameTable() {
    std::vector<ReferenceFrame> frames;
    std::ifstream in(kReferenceDir + "/frames.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        ReferenceFrame f;
        // A row without a name followed by an integer is dropped silently, and a table that can't
        // be opened gives an empty list.
        if (fields >> f.name >> f.timeMs) frames.push_back(f);
    }
    return frames;
}

std::string frameTimesArgument(const std::vector<ReferenceFrame>& frames) {
    std::string times;
    for (const ReferenceFrame& f : frames) times += (times.empty() ? "" : ",") + std::to_string(f.timeMs);
    return times;
}

// Times are padded to six digits, so 63000 gives /frame_063000.png.
std::string capturedFramePath(const std::string& dir, int timeMs) {
    char name[32];
    std::snprintf(name, sizeof(name), "/frame_%06d.png", timeMs);
    return dir + name;
}

bool loadPng(const std::string& path, Image& image) {
    int channels = 0;
    // Asking for 3 channels makes the decoder convert grey or alpha files to RGB; `channels` only
    // receives the file's own count.
    unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 3);
    if (!data) return false;
    image.rgb.assign(data, data + static_cast<std::size_t>(image.width) * image.height * 3);
    stbi_image_free(data);
    return true;
}

Difference compare(const Image& a, const Image& b) {
    std::vector<int> errors(static_cast<std::size_t>(a.width) * a.height);
    double sum = 0.0, channelSum = 0.0;
    for (std::size_t p = 0; p < errors.size(); ++p) {
        int e = 0;
        for (int c = 0; c < 3; ++c) {
            const int channel = std::abs(a.rgb[p * 3 + c] - b.rgb[p * 3 + c]);
            // A pixel differing by 30, 0, 0 counts 30 towards the mean but 10 towards channelMean.
            e = std::max(e, channel);
            channelSum += channel;
        }
        errors[p] = e;
        sum += e;
    }
    Difference d;
    d.mean = sum / static_cast<double>(errors.size());
    d.channelMean = channelSum / static_cast<double>(3 * errors.size());
    std::sort(errors.begin(), errors.end());
    d.percentile999 = errors[std::min(errors.size() - 1, errors.size() * 999 / 1000)];
    d.largest = errors.back();
    return d;
}

}  // namespace velorin
