#pragma once
#include <cstdint>
#include <vector>

namespace velorin {

namespace bake {

// In-memory encoders; the byte vectors go to writeFileAtomic. Pixels are rows from the top,
// `channels` interleaved 8-bit values per pixel (1 = grey, 3 = RGB). Both return false on failure.
constexpr int kJpegQuality = 92;  // above 90 the encoder keeps full-resolution chroma (normal maps need it)

bool encodeJpeg(const std::vector<uint8_t>& pixels, int width, int height, int channels, int quality,
                std::vector<uint8_t>& out);
bool encodePng(const std::vector<uint8_t>& pixels, int width, int height, int channels, std::vector<uint8_t>& out);

}  // namespace bake

}  // namespace velorin
