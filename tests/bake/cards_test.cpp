/*
 * Draws the overlay cards and the exit sign in memory and judges them by their pixels, without
 * reading any baked file. For the cards, inkBox finds the rectangle around the non-black pixels,
 * and the tests check its margins, centre, fill and height. The sign has no such box: its pixels
 * are sorted into white, green and the rest, and the shares are compared with limits.
 */
#include <gtest/gtest.h>

#include <string>

#include "cards.h"

namespace velorin {

namespace {

// Starts inside out, with the minimum above any coordinate and the maximum below, so the first lit
// pixel sets all four sides. An all-black picture leaves brightest at 0.
struct InkBox {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int brightest = 0;
};

InkBox inkBox(const bake::Picture& p) {
    InkBox b;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            int v = p.pixels[static_cast<size_t>(y) * p.width + x];
            if (v == 0) continue;
            b.brightest = std::max(b.brightest, v);
            b.x0 = std::min(b.x0, x);
            b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x);
            b.y1 = std::max(b.y1, y);
        }
    return b;
}

TEST(OverlayCards, WhiteTextCentredInsideTheScreenOnBlack) {
    for (int c = 0; c < bake::kCardCount; ++c) {
        bake::Picture p;
        std::string error;
        ASSERT_TRUE(bake::drawCard(c, p, error)) << error;
        ASSERT_EQ(p.width, 1920);
        ASSERT_EQ(p.height, 1080);
        ASSERT_EQ(p.channels, 1);
        InkBox b = inkBox(p);
        const char* name = bake::kCardLayouts[c].file;
        EXPECT_EQ(b.brightest, 255) << name;
        // Inside the picture with a margin, so the shader's edge clamp and drop shadow never cut it.
        EXPECT_GT(b.x0, 96) << name;
        EXPECT_LT(b.x1, 1920 - 96) << name;
        EXPECT_GT(b.y0, 54) << name;
        EXPECT_LT(b.y1, 1080 - 54) << name;
        // The middle of the box may be 20 pixels off: a box from x = 100 to 1820 has its middle at
        // exactly 960.
        EXPECT_NEAR((b.x0 + b.x1) / 2.0, 960.0, 20.0) << name;
        // Text, not a filled block: most of the ink box stays black.
        int lit = 0;
        for (int y = b.y0; y <= b.y1; ++y)
            for (int x = b.x0; x <= b.x1; ++x) lit += p.pixels[static_cast<size_t>(y) * p.width + x] > 127;
        // Both ends of the box belong to it, hence the + 1.0, which also moves the product into
        // floating point.
        double share = static_cast<double>(lit) / ((b.x1 - b.x0 + 1.0) * (b.y1 - b.y0 + 1.0));
        EXPECT_GT(share, 0.1) << name;
        EXPECT_LT(share, 0.7) << name;
    }
}

TEST(OverlayCards, TitleIsTheLargestText) {
    bake::Picture desc, title;
    std::string error;
    ASSERT_TRUE(bake::drawCard(0, desc, error));
    ASSERT_TRUE(bake::drawCard(1, title, error));
    InkBox d = inkBox(desc), t = inkBox(title);
    // Compares the heights of the inked areas, with card 1 as the title and card 0 as the
    // description.
    EXPECT_GT(t.y1 - t.y0, 2 * (d.y1 - d.y0));
}

TEST(ExitSign, GreenPanelWithWhitePictogram) {
    bake::Picture p;
    bake::drawExitSign(p);
    ASSERT_EQ(p.width, 1024);
    ASSERT_EQ(p.height, 512);
    ASSERT_EQ(p.channels, 3);
    int green = 0, white = 0, other = 0;
    for (size_t i = 0; i < p.pixels.size(); i += 3) {
        int r = p.pixels[i], g = p.pixels[i + 1], b = p.pixels[i + 2];
        // A half-blended edge pixel such as (128, 200, 160) is not white, and as 200 is not above
        // 2 * 128 it is not green either, so it counts as other.
        if (r > 230 && g > 230 && b > 230)
            ++white;
        else if (g > 140 && g > 2 * r && g > b + 40)
            ++green;
        else
            ++other;
    }
    double n = static_cast<double>(p.width) * p.height;
    EXPECT_GT(green / n, 0.55);
    EXPECT_GT(white / n, 0.08);
    EXPECT_LT(other / n, 0.05);  // only anti-aliased edges
    // Arrow and runner on the left half, the door on the right: both halves carry white.
    int leftWhite = 0, rightWhite = 0;
    // Leaves out 100 rows at the top and bottom and 60 columns at each side, so white near the
    // border does not count.
    for (int y = 100; y < 412; ++y)
        for (int x = 60; x < 964; ++x) {
            size_t i = (static_cast<size_t>(y) * 1024 + x) * 3;
            // Red alone is enough here: a pixel counted as green above has red below 128.
            if (p.pixels[i] > 230) (x < 512 ? leftWhite : rightWhite)++;
        }
    EXPECT_GT(leftWhite, 5000);
    EXPECT_GT(rightWhite, 5000);
}

}  // namespace

}  // namespace velorin
