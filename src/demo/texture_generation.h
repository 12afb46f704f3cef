#pragma once

#include <cstdint>

namespace velorin {

struct FloatImage;

// What a pixel function is told about the pixel it computes.
struct PixelContext {
    float* pixel;  // the pixel's first channel in the image
    int32_t width;
    int32_t height;
    int32_t x;
    int32_t y;  // row 0 is the bottom row of the texture
    float u;    // pixel centre, (x + 0.5) / width
    float v;    // pixel centre, (y + 0.5) / height
};

// Writes the image's channel count of values (at most kMaxPixelChannels) to `out`. Must be safe to
// call from several threads at once.
constexpr int kMaxPixelChannels = 32;
using PixelFunction = void (*)(float* out, const PixelContext& context);

// One worker's share of the image: rows [firstRow, endRow).
struct GeneratorJob {
    FloatImage* image;
    PixelFunction function;
    int32_t firstRow;
    int32_t endRow;
};

constexpr int32_t kMaxGeneratorWorkers = 128;

// The machine's processor count, asked once and remembered.
int32_t processorCount();

// Fills the whole image with one worker thread per processor (1 to kMaxGeneratorWorkers) and
// returns when all rows are done. Every pixel depends only on its coordinates, so the result is
// the same for any number of workers.
void generateParallel(FloatImage& image, PixelFunction function);

// generateParallel with an explicit worker count (clamped to 1..kMaxGeneratorWorkers). Rows are
// split evenly; the last worker also takes the remainder. A worker whose thread cannot be created
// has its rows computed on the calling thread.
void generateWithWorkers(FloatImage& image, PixelFunction function, int32_t workerCount);

// Fills rows [firstRow, endRow) on the calling thread.
void generateRows(FloatImage& image, PixelFunction function, int32_t firstRow, int32_t endRow);

}  // namespace velorin
