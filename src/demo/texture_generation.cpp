#include "demo/texture_generation.h"

#include <pthread.h>

#include <thread>

#include "demo/float_image.h"
#include "math/scalar.h"

int32_t processorCount() {
    static const int32_t count = [] {
        unsigned n = std::thread::hardware_concurrency();
        return static_cast<int32_t>(n == 0 ? 1 : (n > 0x7FFFFFFF ? 0x7FFFFFFF : n));
    }();
    return count;
}

void generateRows(FloatImage& image, PixelFunction function, int32_t firstRow, int32_t endRow) {
    float values[kMaxPixelChannels];
    PixelContext context;
    context.width = image.width;
    context.height = image.height;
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
void* runJob(void* job) {
    const GeneratorJob& rows = *static_cast<const GeneratorJob*>(job);
    generateRows(*rows.image, rows.function, rows.firstRow, rows.endRow);
    return nullptr;
}
}  // namespace

void generateWithWorkers(FloatImage& image, PixelFunction function, int32_t workerCount) {
    const int32_t count = maxi(1, mini(workerCount, kMaxGeneratorWorkers));
    const int32_t rowsEach = image.height / count;
    // Threads are created and joined inside this call; the storage lives on the stack so that the
    // loading step allocates nothing that outlives it.
    GeneratorJob jobs[kMaxGeneratorWorkers];
    pthread_t threads[kMaxGeneratorWorkers];
    bool started[kMaxGeneratorWorkers];
    int32_t first = 0;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t end = k == count - 1 ? image.height : first + rowsEach;
        jobs[k] = GeneratorJob{&image, function, first, end};
        started[k] = pthread_create(&threads[k], nullptr, runJob, &jobs[k]) == 0;
        first = end;
    }
    // A thread the system refuses (a process or memory limit) costs time, not the texture: its rows
    // are computed here while the workers that did start run.
    for (int32_t k = 0; k < count; ++k)
        if (!started[k]) runJob(&jobs[k]);
    for (int32_t k = 0; k < count; ++k)
        if (started[k]) pthread_join(threads[k], nullptr);
}

void generateParallel(FloatImage& image, PixelFunction function) {
    generateWithWorkers(image, function, processorCount());
}
