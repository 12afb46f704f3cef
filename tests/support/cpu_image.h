#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velorin {

// A texture on the CPU, for reference versions of the image filters: rows bottom first as GL
// stores them, texel centres at half-integers, clamp-to-edge addressing and bilinear weights from
// the fractional texel coordinate, in double precision.
struct CpuImage {
    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<double> texels;

    CpuImage() = default;
    CpuImage(int w, int h, int c = 4);
    // From a read-back or an upload buffer of `c` values per texel.
    static CpuImage fromFloats(int w, int h, int c, const std::vector<float>& values);
    static CpuImage fromBytes(int w, int h, int c, const std::vector<uint8_t>& values);

    double& at(int x, int y, int c) { return texels[(static_cast<size_t>(y) * width + x) * channels + c]; }
    double at(int x, int y, int c) const { return texels[(static_cast<size_t>(y) * width + x) * channels + c]; }
    // Clamped to the edge texels.
    double texel(int x, int y, int c) const;
    // A linear-filtered read at texture coordinates (u, v).
    double bilinear(double u, double v, int c) const;
};

// A value as a half-float target stores it: 11 significant bits, the bits below dropped.
double toHalfFloat(double v);

// The packed HDR render format (11-bit red and green, 10-bit blue floats): a value as a target of
// that format stores it, with no sign and the bits below its precision dropped, and the step of
// the format at a value. channel 0, 1 or 2.
//
// GL leaves the rounding of small float formats to the driver; the software rasteriser the tests
// run on truncates, for half floats as for the packed format.
double toPackedFloat(double v, int channel);
double packedFloatStep(double v, int channel);

}  // namespace velorin
