#pragma once
#include <cstdint>
#include <vector>

namespace velorin {

namespace bake {

// Coverage bitmap of one glyph, placed relative to the pen position on the baseline.
struct GlyphBitmap {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// A TrueType font for laying out the overlay cards. Owns a copy of the font file.
struct Font {
    std::vector<uint8_t> bytes;
    void* info = nullptr;

    Font() = default;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();

    bool load(const std::vector<uint8_t>& ttf);
    float scaleForPixelHeight(float pixels) const;
    void verticalMetrics(float scale, float& ascent, float& descent) const;
    // Pen advance after `codepoint`, including the kerning towards `next` (0 for none).
    float advance(int codepoint, int next, float scale) const;
    GlyphBitmap glyph(int codepoint, float scale, float shiftX) const;
};

}  // namespace bake

}  // namespace velorin
