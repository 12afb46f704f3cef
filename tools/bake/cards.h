#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace velorin {

namespace bake {

// An 8-bit picture, rows from the top, `channels` interleaved values per pixel.
struct Picture {
    const char* name = "";
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<uint8_t> pixels;
};

// The lit emergency-exit sign (RGB, sRGB-encoded).
constexpr int kSignWidth = 1024;
constexpr int kSignHeight = 512;
void drawExitSign(Picture& picture);

// The overlay cards: white text on black, read by the overlay shader from red.
constexpr int kCardCount = 3;
constexpr int kCardWidth = 1920;
constexpr int kCardHeight = 1080;
// Text of card i (0 description, 1 title, 2 credits), file name, pixel height and vertical centre
// as a share of the picture height.
struct CardLayout {
    const char* file;
    const char* text;
    const char* font;
    float pixelHeight;
    float centreY;
};
extern const CardLayout kCardLayouts[kCardCount];

// Draws card `index`; false with a one-line error if the font cannot be read.
bool drawCard(int index, Picture& picture, std::string& error);

}  // namespace bake

}  // namespace velorin
