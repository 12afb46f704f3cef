// Arbitrary bytes as a texture-set picture file, loaded into a small float image. Besides the
// sanitizers' checks, the loader must only touch its own channels and only write values a byte
// can map to.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "demo/float_image.h"
#include "demo/image_file.h"
#include "fuzz_file.h"

namespace velorin {

namespace {

struct Layout {
    int32_t width, height, channels, first, count;
    bool srgb;
};

// Shapes the real sets use (one, three channels, sRGB or not, a channel past the first) on
// images small enough that most pictures wrap.
constexpr Layout kLayouts[] = {
    {8, 8, 9, 0, 3, true},
    {5, 3, 9, 3, 1, false},
    {16, 4, 6, 3, 3, true},
    {3, 7, 9, 8, 1, true},
};
constexpr float kUntouched = -7.0f;

}  // namespace

}  // namespace velorin

using namespace velorin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const char* path = writeFuzzFile(data, size);
    if (!path) return 0;
    const Layout& layout = kLayouts[size % (sizeof(kLayouts) / sizeof(kLayouts[0]))];
    FloatImage image;
    image.allocate(layout.width, layout.height, layout.channels);
    const int32_t floats = layout.width * layout.height * layout.channels;
    for (int32_t i = 0; i < floats; ++i) image.data[i] = kUntouched;

    loadImageChannels(path, layout.count, layout.srgb, image, layout.first);

    for (int32_t i = 0; i < floats; ++i) {
        const int32_t channel = i % layout.channels;
        const float v = image.data[i];
        const bool own = channel >= layout.first && channel < layout.first + layout.count;
        if (!own && v != kUntouched) std::abort();  // wrote outside its channels
        if (own && v != kUntouched && !(v >= 0.0f && v <= 1.0f)) std::abort();
    }
    image.release();
    return 0;
}
