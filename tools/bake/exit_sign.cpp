/*
 * Draws the exit sign from signed distance shapes instead of an image. The shape functions return
 * negative values inside, and pictogram joins them into one field whose sign separates white from
 * green. drawExitSign samples that field several times per pixel, mixes the two colours by
 * coverage in linear light and stores sRGB bytes, with rows spread over the workers.
 */
#include <algorithm>
#include <cmath>

#include "bake_parallel.h"
#include "bake_plane.h"
#include "cards.h"

namespace velorin {

namespace bake {
namespace {

struct P {
    float x, y;
};

// Distance to the segment a-b minus the radius, which gives a thick line with round ends. Clamping
// t picks the nearest end beyond the segment: for a = (0,0), b = (2,0), r = 0.5 and p = (3,0), t
// is 1 and the result 0.5. The ends must differ, as their squared distance is the divisor.
float capsule(P p, P a, P b, float r) {
    float bx = b.x - a.x, by = b.y - a.y;
    float px = p.x - a.x, py = p.y - a.y;
    float t = std::clamp((px * bx + py * by) / (bx * bx + by * by), 0.0f, 1.0f);
    float dx = px - bx * t, dy = py - by * t;
    return std::sqrt(dx * dx + dy * dy) - r;
}

// The larger overshoot over both axes, negative only inside. Beyond a corner it is smaller than
// the true distance, which does no harm because only the sign is used.
float box(P p, P lo, P hi) {
    float dx = std::max(lo.x - p.x, p.x - hi.x);
    float dy = std::max(lo.y - p.y, p.y - hi.y);
    return std::max(dx, dy);
}

// Signed distance to a triangle (negative inside), edge by edge.
float triangle(P p, P a, P b, P c) {
    // Cross product divided by the edge length, negative on the inner side only for corners listed
    // clockwise on screen. In the reverse order no point would be negative for all three edges and
    // the shape would vanish.
    auto edge = [&](P e0, P e1) {
        float ex = e1.x - e0.x, ey = e1.y - e0.y;
        float len = std::sqrt(ex * ex + ey * ey);
        return ((p.x - e0.x) * ey - (p.y - e0.y) * ex) / len;
    };
    return std::max({edge(a, b), edge(b, c), edge(c, a)});
}

// The pictogram in sign units: x 0..2 to the right, y 0..1 downwards. Negative = white.
float pictogram(P p) {
    // Running figure heading right, towards the door.
    P head = {1.06f, 0.24f};
    // The head is a circle. Each following min adds a shape to the union, since one negative
    // distance is enough to make the point white.
    float d = std::sqrt((p.x - head.x) * (p.x - head.x) + (p.y - head.y) * (p.y - head.y)) - 0.068f;
    P neck = {1.01f, 0.35f}, hip = {0.92f, 0.57f};
    d = std::min(d, capsule(p, neck, hip, 0.058f));
    const float limb = 0.036f;
    d = std::min(d, capsule(p, {1.0f, 0.38f}, {1.11f, 0.46f}, limb));
    d = std::min(d, capsule(p, {1.11f, 0.46f}, {1.21f, 0.39f}, limb));
    d = std::min(d, capsule(p, {0.98f, 0.39f}, {0.88f, 0.43f}, limb));
    d = std::min(d, capsule(p, {0.88f, 0.43f}, {0.81f, 0.52f}, limb));
    d = std::min(d, capsule(p, hip, {1.05f, 0.68f}, limb * 1.15f));
    d = std::min(d, capsule(p, {1.05f, 0.68f}, {1.04f, 0.84f}, limb * 1.1f));
    d = std::min(d, capsule(p, {1.04f, 0.84f}, {1.11f, 0.85f}, limb * 0.9f));
    d = std::min(d, capsule(p, hip, {0.85f, 0.71f}, limb * 1.15f));
    d = std::min(d, capsule(p, {0.85f, 0.71f}, {0.71f, 0.75f}, limb * 1.1f));
    // Door: a white frame with the green opening inside.
    float outer = box(p, {1.38f, 0.12f}, {1.84f, 0.88f});
    // max(outer, -inner) cuts this box out of the frame. It reaches down to 0.98, past the frame's
    // 0.88, so the doorway has no bar at the bottom.
    float inner = box(p, {1.43f, 0.17f}, {1.79f, 0.88f + 0.1f});
    d = std::min(d, std::max(outer, -inner));
    // Arrow pointing the way the figure runs.
    d = std::min(d, box(p, {0.14f, 0.45f}, {0.42f, 0.55f}));
    // The base at x = 0.40 overlaps the shaft, which ends at 0.42, so no green gap shows between
    // them.
    d = std::min(d, triangle(p, {0.66f, 0.5f}, {0.40f, 0.73f}, {0.40f, 0.27f}));
    // Border line around the whole sign.
    float border = std::max(box(p, {0.035f, 0.035f}, {1.965f, 0.965f}), -box(p, {0.055f, 0.055f}, {1.945f, 0.945f}));
    return std::min(d, border);
}

}  // namespace

void drawExitSign(Picture& picture) {
    picture.name = "Notausgang.png";
    picture.width = kSignWidth;
    picture.height = kSignHeight;
    picture.channels = 3;
    picture.pixels.assign(static_cast<size_t>(kSignWidth) * kSignHeight * 3, 0);
    // Both axes are scaled by the height, which keeps shapes undistorted: 1024 / 512 gives the 2
    // units of width.
    const float unit = 1.0f / kSignHeight;
    parallelFor(kSignHeight, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const float py = static_cast<float>(y);
            for (int x = 0; x < kSignWidth; ++x) {
                const float px = static_cast<float>(x);
                // 4 x 4 samples per pixel for clean edges.
                float white = 0.0f;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx) {
                        // Samples sit in the middle of the sub-cells, at 0.125, 0.375, 0.625 and
                        // 0.875 of a pixel. Five hits out of 16 make `white` 0.3125.
                        const float ox = (static_cast<float>(sx) + 0.5f) * 0.25f;
                        const float oy = (static_cast<float>(sy) + 0.5f) * 0.25f;
                        P p = {(px + ox) * unit, (py + oy) * unit};
                        if (pictogram(p) < 0.0f) white += 1.0f / 16.0f;
                    }
                // The green panel is lit from behind: brightest in the middle.
                float cx = (px + 0.5f) * unit - 1.0f, cy = (py + 0.5f) * unit - 0.5f;
                // cx runs from about -1 to 1 and cy from -0.5 to 0.5, so the factor falls from 1
                // in the centre to about 0.82 in the corners.
                float glow = 1.0f - 0.18f * (cx * cx * 0.5f + cy * cy * 2.0f);
                float r = 0.0f + white * 0.92f;
                float g = 0.42f * glow * (1.0f - white) + white * 1.0f;
                float b = 0.12f * glow * (1.0f - white) + white * 0.95f;
                size_t i = (static_cast<size_t>(y) * kSignWidth + x) * 3;
                picture.pixels[i + 0] = srgbByte(r);
                picture.pixels[i + 1] = srgbByte(g);
                picture.pixels[i + 2] = srgbByte(b);
            }
        }
    });
}

}  // namespace bake

}  // namespace velorin
