// Overlay parameters from the curves, the skip rules, image choice and the drop shadow.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "post/overlays.h"
#include "post_fixture.h"
#include "render/diagnostics/gl_call_log.h"

namespace velorin {

namespace {

// Draws the overlay with hand-made parameters over a half-green window and checks pixels and draw
// counts, then checks the parameters computed from the curves. The fixture gives every image its
// own stripe of columns, so the columns that turn white tell which image was used. The draw helper
// clears, logs the GL calls of one overlay and reads the window back; the tests then look at one
// middle row.
constexpr int kSize = 32;
// Image 0 covers columns 4 to 7, image 1 12 to 15 and image 2 20 to 23; the gaps show background
// or shadow.
constexpr int kStripe = 8;

class OverlayTest : public PostTest {
protected:
    OffscreenTarget window;
    RenderState state;
    TextureHandle images[kOverlayImageCount];

    void SetUp() override {
        PostTest::SetUp();
        const TextureFormat formats[1] = {kTextureRgba8};
        window.init(device(), kSize, kSize, 1, nullptr, formats);
        // Image k masks the columns [8k + 4, 8k + 8): vertical stripes, so the row flip of the
        // overlay does not matter.
        for (int k = 0; k < kOverlayImageCount; ++k) {
            std::vector<uint8_t> mask(kSize * kSize, 0);
            for (int y = 0; y < kSize; ++y)
                for (int x = kStripe * k + 4; x < kStripe * k + 8; ++x) mask[y * kSize + x] = 255;
            images[k] = byteTexture(kSize, kSize, mask, kTextureR8);
        }
    }

    // White text, transparent background, red shadow.
    static OverlayParameters card(int32_t image, float opacity, float shadowDx) {
        OverlayParameters p;
        p.opacity = opacity;
        p.fgColor = Vec4{1, 1, 1, 1};
        p.bgColor = Vec4{0, 0, 0, 0};
        p.shadowColor = Vec3{1, 0, 0};
        p.shadowOffset = Vec2{shadowDx, 0};
        p.image = image;
        return p;
    }

    // Draws over a window cleared to green; returns its pixels and how many draws happened.
    std::vector<uint8_t> draw(const OverlayParameters& p, long long* draws) {
        // The clear comes before the log starts, so only calls made for the overlay are counted.
        // Half green reads back as 128.
        device().clear(window.framebuffer, 0.0f, 0.5f);
        startGlCallLog();
        drawOverlay(device(), window.renderTarget(), quad(), shaders().program(ProgramSlot::Overlay), images, state, p);
        *draws = drawCalls();
        stopGlCallLog();
        return readBytes(window.framebuffer, kSize, kSize);
    }

    // Points into the given vector, which must outlive the pointer. Row 16 stands for the whole
    // picture because the stripes are vertical.
    static const uint8_t* at(const std::vector<uint8_t>& image, int x) { return &image[(kSize / 2 * kSize + x) * 4]; }
};

// -0.01 must give -1, where a plain cast would truncate to 0. 1e30 does not fit an int32_t and NaN
// has no integer value, so both must be turned away before a conversion, which C++ leaves
// undefined for them.
TEST_F(OverlayTest, ImageIndexIsTheFloorWithinTheThreeImages) {
    const struct {
        float value;
        int32_t index;
    } cases[] = {{0.0f, 0},   {0.5f, 0},   {1.0f, 1},
                 {2.99f, 2},  {3.0f, -1},  {-0.01f, -1},
                 {-5.0f, -1}, {1e30f, -1}, {std::numeric_limits<float>::quiet_NaN(), -1}};
    for (const auto& c : cases) EXPECT_EQ(overlayImageIndex(c.value), c.index) << "value " << c.value;
}

TEST_F(OverlayTest, ImageCurveValueChoosesTheCard) {
    long long draws = 0;
    const std::vector<uint8_t> shown = draw(card(overlayImageIndex(2.99f), 1.0f, 0.0f), &draws);
    EXPECT_EQ(draws, 1);
    for (int x = 0; x < kSize; ++x) {
        const bool text = x >= 2 * kStripe + 4 && x < 2 * kStripe + 8;
        EXPECT_EQ(at(shown, x)[0], text ? 255 : 0) << "column " << x;
        EXPECT_EQ(at(shown, x)[1], text ? 255 : 128) << "column " << x;
    }
}

TEST_F(OverlayTest, NothingIsDrawnWithoutOpacityOrImage) {
    const struct {
        int32_t image;
        float opacity;
    } cases[] = {{0, 0.0f}, {1, -0.5f}, {overlayImageIndex(3.0f), 1.0f}, {-1, 1.0f}};
    for (const auto& c : cases) {
        // Starting from -1 means a zero can only come from the count made in draw.
        long long draws = -1;
        const std::vector<uint8_t> shown = draw(card(c.image, c.opacity, 0.0f), &draws);
        EXPECT_EQ(draws, 0) << "image " << c.image << " opacity " << c.opacity;
        for (int x = 0; x < kSize; ++x) ASSERT_EQ(at(shown, x)[1], 128) << "column " << x;
    }
}

TEST_F(OverlayTest, ShadowAppearsOnlyWithAnOffset) {
    long long draws = 0;
    const std::vector<uint8_t> plain = draw(card(1, 1.0f, 0.0f), &draws);
    const int beside = kStripe + 2;  // left of image 1's stripe, within one offset of it
    EXPECT_EQ(at(plain, beside)[0], 0);
    EXPECT_EQ(at(plain, beside)[1], 128);
    // An offset of 4/32 is four columns: column 10 takes its shadow from mask column 14, inside
    // the stripe at 12 to 15, and so turns red.
    const std::vector<uint8_t> shadowed = draw(card(1, 1.0f, 4.0f / kSize), &draws);
    EXPECT_EQ(at(shadowed, beside)[0], 255);
    EXPECT_EQ(at(shadowed, beside)[1], 0);
    EXPECT_EQ(at(shadowed, kStripe + 5)[1], 255);  // the text itself stays white
}

TEST_F(OverlayTest, HalfOpacityBlendsOverThePicture) {
    long long draws = 0;
    const std::vector<uint8_t> shown = draw(card(0, 0.5f, 0.0f), &draws);
    // White at half opacity over a red of 0 gives 127.5; over half green it gives 0.5 + 0.25 =
    // 0.75, or 191.25 of 255. The tolerance of 1 absorbs the rounding.
    EXPECT_NEAR(at(shown, 5)[0], 128, 1);
    EXPECT_NEAR(at(shown, 5)[1], 191, 1);
    EXPECT_EQ(at(shown, 12)[1], 128);
}

TEST_F(OverlayTest, ParametersFollowTheCurves) {
    const struct {
        float t;
        bool visible;
        int32_t image;
        float opacity;
    } cases[] = {
        {1000.0f, false, 0, 0.0f}, {8500.0f, true, 0, 0.5f},    {15000.0f, true, 0, 1.0f},  {24000.0f, false, 1, 0.0f},
        {30000.0f, true, 1, 1.0f}, {100000.0f, false, 1, 0.0f}, {160500.0f, true, 2, 1.0f},
    };
    // The hidden cases still carry image 0 or 1, so there it is the zero opacity that hides the
    // overlay. At 8500 the opacity is half way up.
    for (const auto& c : cases) {
        const OverlayParameters p = overlayParametersAt(c.t);
        const std::string at = "t = " + std::to_string(c.t);
        EXPECT_EQ(overlayVisible(p), c.visible) << at;
        EXPECT_EQ(p.image, c.image) << at;
        EXPECT_NEAR(p.opacity, c.opacity, 1e-5f) << at;
    }
    EXPECT_FLOAT_EQ(overlayParametersAt(2000.0f).shadowOffset.x, -0.002f);
    EXPECT_FLOAT_EQ(overlayParametersAt(20001.0f).shadowOffset.x, 0.0f);
    EXPECT_FLOAT_EQ(overlayParametersAt(36000.0f).fgColor.w, 1.0f);
}

}  // namespace

}  // namespace velorin
