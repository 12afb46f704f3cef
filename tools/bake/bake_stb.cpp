// The single translation unit that compiles the header-only encoders. They are built static so
// their symbols cannot clash with the decoder the demo library compiles.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wtype-limits"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include "bake_encode.h"
#include "bake_font.h"

namespace velorin {

namespace bake {
namespace {

// Output callback for stb_image_write, which may deliver one file in many chunks. `context` is the
// destination vector; chunks are appended, which is why both encoders clear it first.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool encodeJpeg(const std::vector<uint8_t>& pixels, int width, int height, int channels, int quality,
                std::vector<uint8_t>& out) {
    out.clear();
    // One byte per pixel is only a starting capacity that saves regrowth; a larger result still
    // fits because the callback inserts.
    out.reserve(static_cast<size_t>(width) * height);
    return stbi_write_jpg_to_func(appendBytes, &out, width, height, channels, pixels.data(), quality) != 0;
}

bool encodePng(const std::vector<uint8_t>& pixels, int width, int height, int channels, std::vector<uint8_t>& out) {
    out.clear();
    // The last argument is the distance between rows in bytes; width * channels means rows are
    // packed without padding.
    return stbi_write_png_to_func(appendBytes, &out, width, height, channels, pixels.data(), width * channels) != 0;
}

bool Font::load(const std::vector<uint8_t>& ttf) {
    // stbtt_fontinfo keeps a pointer into the font data, so the object holds its own copy, which
    // must not change or move while `info` is in use.
    bytes = ttf;
    info = new stbtt_fontinfo;
    if (!stbtt_InitFont(static_cast<stbtt_fontinfo*>(info), bytes.data(),
                        stbtt_GetFontOffsetForIndex(bytes.data(), 0))) {
        delete static_cast<stbtt_fontinfo*>(info);
        // Null after a failed load keeps the destructor from deleting twice. The other methods
        // dereference `info` and need a load that returned true.
        info = nullptr;
        return false;
    }
    return true;
}

Font::~Font() { delete static_cast<stbtt_fontinfo*>(info); }

float Font::scaleForPixelHeight(float pixels) const {
    return stbtt_ScaleForPixelHeight(static_cast<const stbtt_fontinfo*>(info), pixels);
}

// Converts font units to pixels. In stb_truetype y grows upwards here, so descent is normally
// negative.
void Font::verticalMetrics(float scale, float& ascent, float& descent) const {
    int a = 0, d = 0, gap = 0;
    stbtt_GetFontVMetrics(static_cast<const stbtt_fontinfo*>(info), &a, &d, &gap);
    ascent = static_cast<float>(a) * scale;
    descent = static_cast<float>(d) * scale;
}

float Font::advance(int codepoint, int next, float scale) const {
    const auto* f = static_cast<const stbtt_fontinfo*>(info);
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(f, codepoint, &adv, &lsb);
    float a = static_cast<float>(adv);
    // Kerning is in font units like the advance, so it is added before scaling. A `next` of 0
    // marks the end of the text and skips it.
    if (next) a += static_cast<float>(stbtt_GetCodepointKernAdvance(f, codepoint, next));
    return a * scale;
}

GlyphBitmap Font::glyph(int codepoint, float scale, float shiftX) const {
    const auto* f = static_cast<const stbtt_fontinfo*>(info);
    GlyphBitmap g;
    int x0, y0, x1, y1;
    // The box must be computed with the same scale and shift as the drawing call below, or the
    // glyph would not fit its bitmap. Its origin is the pen position on the baseline with y
    // downwards, so `top` is usually negative.
    stbtt_GetCodepointBitmapBoxSubpixel(f, codepoint, scale, scale, shiftX, 0.0f, &x0, &y0, &x1, &y1);
    g.left = x0;
    g.top = y0;
    g.width = x1 - x0;
    g.height = y1 - y0;
    // A glyph without ink, such as a space, returns with no pixels; callers still move on by its
    // advance.
    if (g.width > 0 && g.height > 0) {
        g.pixels.assign(static_cast<size_t>(g.width) * g.height, 0);
        stbtt_MakeCodepointBitmapSubpixel(f, g.pixels.data(), g.width, g.height, g.width, scale, scale, shiftX, 0.0f,
                                          codepoint);
    }
    return g;
}

}  // namespace bake

}  // namespace velorin
