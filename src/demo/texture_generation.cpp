/*
 * Fills a float image by calling a pixel function for every pixel, with the rows shared among
 * worker threads. The requested worker count is clamped, each worker derives its row range from
 * its index, and generateRows does the work. The ranges do not overlap, so no locks are needed on
 * the image.
 */
#include "demo/texture_generation.h"

#include "demo/float_image.h"
#include "math/scalar.h"
#include "platform/runtime/worker_threads.h"

namespace velorin {

int32_t processorCount() {
    static const int32_t count = systemProcessorCount();
    return count;
}

void generateRows(FloatImage& image, PixelFunction function, int32_t firstRow, int32_t endRow) {
    // Each worker has its own buffer. It is not cleared between pixels, so the function must write
    // every channel that is copied below.
    float values[kMaxPixelChannels];
    PixelContext context;
    context.width = image.width;
    context.height = image.height;
    // Channels past the 32nd keep what the image held, but the pixel stride still counts them.
    const int32_t channels = image.channels < kMaxPixelChannels ? image.channels : kMaxPixelChannels;
    for (int32_t y = firstRow; y < endRow; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            float* pixel = image.data + (static_cast<std::size_t>(y) * image.width + x) * image.channels;
            context.pixel = pixel;
            context.x = x;
            context.y = y;
            context.u = (static_cast<float>(x) + 0.5f) / static_cast<float>(image.width);
            context.v = (static_cast<float>(y) + 0.5f) / static_cast<float>(image.height);
            function(values, context);
            for (int32_t c = 0; c < channels; ++c) pixel[c] = values[c];
        }
    }
}

namespace {

struct WorkerShares {
    FloatImage* image;
    PixelFunction function;
    int32_t count;
    int32_t rowsEach;
};

// Worker k takes rowsEach rows from k * rowsEach; the last one also takes the remainder.
void runShare(int32_t k, void* context) {
    const WorkerShares& shares = *static_cast<const WorkerShares*>(context);
    const GeneratorJob job{shares.image, shares.function, k * shares.rowsEach,
                           k == shares.count - 1 ? shares.image->height : (k + 1) * shares.rowsEach};
    generateRows(*job.image, job.function, job.firstRow, job.endRow);
}

}  // namespace

void generateWithWorkers(FloatImage& image, PixelFunction function, int32_t workerCount) {
    const int32_t count = maxi(1, mini(workerCount, kMaxGeneratorWorkers));
    // Ten rows for four workers give rowsEach 2: rows 0-1, 2-3 and 4-5, then 6-9 for the last.
    // With fewer rows than workers it is 0, and the last worker does them all.
    WorkerShares shares{&image, function, count, image.height / count};
    // The threads are created and joined inside this call; a worker that cannot be started does
    // its rows on this thread instead.
    runWorkerThreads(count, runShare, &shares);
}

void generateParallel(FloatImage& image, PixelFunction function) {
    generateWithWorkers(image, function, processorCount());
}

}  // namespace velorin
