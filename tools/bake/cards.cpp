/*
 * Draws one line of text per overlay card into a single-channel picture, white on black. A layout
 * table supplies file name, text, font, size and vertical position. The text is walked twice with
 * the same advances: once to measure the width for centring, once to draw the glyphs at subpixel
 * pen positions.
 */
#include "cards.h"

#include <cmath>

#include "bake_files.h"
#include "bake_font.h"

#ifndef VELORIN_BAKE_FONT_DIR
// Default font folder, used unless the build defines the macro itself.
#define VELORIN_BAKE_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace velorin {

namespace bake {

const CardLayout kCardLayouts[kCardCount] = {
    {"overlay_description.png", "A night walk through the city, rendered in real time", "DejaVuSans.ttf", 54.0f, 0.80f},
    {"overlay_title.png", "Velorin", "DejaVuSans-Bold.ttf", 230.0f, 0.47f},
    {"overlay_credits.png", "Velorin, by Korvex & Tamblin", "DejaVuSans.ttf", 84.0f, 0.50f},
};

namespace {

// Decodes the next UTF-8 code point; the card texts are ASCII but the font handles more.
int nextCodepoint(const char*& s) {
    unsigned char c = static_cast<unsigned char>(*s++);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : (c >= 0xE0 ? 2 : 1);
    // The mask keeps the payload bits of the lead byte. For E2 82 AC, `extra` is 2 and the mask
    // 0x0F, leaving 2; the two following bytes add six bits each, giving 0x20AC.
    int cp = c & (0x3F >> extra);
    // The check on *s stops a truncated sequence at the terminator instead of reading past it.
    for (int i = 0; i < extra && *s; ++i) cp = (cp << 6) | (static_cast<unsigned char>(*s++) & 0x3F);
    return cp;
}

}  // namespace

bool drawCard(int index, Picture& picture, std::string& error) {
    const CardLayout& layout = kCardLayouts[index];
    picture.name = layout.file;
    picture.width = kCardWidth;
    picture.height = kCardHeight;
    picture.channels = 1;
    picture.pixels.assign(static_cast<size_t>(kCardWidth) * kCardHeight, 0);

    std::string path = std::string(VELORIN_BAKE_FONT_DIR) + "/" + layout.font;
    std::vector<uint8_t> ttf;
    Font font;
    if (!readFile(path, ttf) || !font.load(ttf)) {
        error = "cannot read font " + path + " (install fonts-dejavu-core)";
        return false;
    }
    float scale = font.scaleForPixelHeight(layout.pixelHeight);
    float ascent = 0.0f, descent = 0.0f;
    font.verticalMetrics(scale, ascent, descent);

    // Measure, then centre the line horizontally and its ink box vertically on centreY.
    float width = 0.0f;
    for (const char* s = layout.text; *s;) {
        int cp = nextCodepoint(s);
        // Looks ahead on a copy so that `s` still advances by one character per turn; the next
        // character is needed for kerning.
        const char* peek = s;
        int next = *peek ? nextCodepoint(peek) : 0;
        width += font.advance(cp, next, scale);
    }
    float penX = std::floor((static_cast<float>(kCardWidth) - width) * 0.5f);
    // Descent is negative and y runs downwards. With a centre at 540, ascent 40 and descent -10,
    // the baseline is 555, so the line spans 515 to 565, evenly around 540.
    float baseline = std::floor(layout.centreY * kCardHeight + (ascent + descent) * 0.5f);

    for (const char* s = layout.text; *s;) {
        int cp = nextCodepoint(s);
        const char* peek = s;
        int next = *peek ? nextCodepoint(peek) : 0;
        float whole = std::floor(penX);
        // The fraction of the pen goes into the rasterizer and the whole part into the pixel
        // position: 100.75 draws at column 100 with a shift of 0.75, which keeps letter spacing
        // even.
        GlyphBitmap g = font.glyph(cp, scale, penX - whole);
        for (int y = 0; y < g.height; ++y) {
            int py = static_cast<int>(baseline) + g.top + y;
            if (py < 0 || py >= kCardHeight) continue;
            for (int x = 0; x < g.width; ++x) {
                int px = static_cast<int>(whole) + g.left + x;
                if (px < 0 || px >= kCardWidth) continue;
                uint8_t& dst = picture.pixels[static_cast<size_t>(py) * kCardWidth + px];
                uint8_t v = g.pixels[static_cast<size_t>(y) * g.width + x];
                if (v > dst) dst = v;  // overlapping glyph edges keep the stronger coverage
            }
        }
        penX += font.advance(cp, next, scale);
    }
    return true;
}

}  // namespace bake

}  // namespace velorin
