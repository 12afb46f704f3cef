#include <cmath>

#include "geometry/generators/generators.h"
#include "geometry/generators/shared_parts.h"
#include "math/mat4.h"
#include "math/scalar.h"

namespace velorin {

// Concrete parts are boxes whose top is cut along a sloping line; rails and posts are open tubes
// placed by matrices (T * R * S: scale, then rotate, then translate).

namespace {

// The ramp the inclined rail climbs: 10.5 degrees.
constexpr float kIncline = 0.1832596f;

// Cuts the top of a 3.7 m box down to a line falling 0.17 per metre (0.3 at x = 20).
void slopeClamp(VertexArrays& a, int32_t v) {
    Vec3& p = a.positions[v];
    const float top = 3.7f - 0.17f * p.x;
    if (p.y > top) p.y = top;
}

// Opens a thin rod's ring into a wall 36 long in z and 0.3 thick in x with rounded edges; the two
// ring vertices on the x axis stay at mid-length.
void pushOut(VertexArrays& a, int32_t v) {
    Vec3& p = a.positions[v];
    p.z = p.z + 17.98f * pushSign(p.z);
    p.x = p.x + 0.13f * pushSign(p.x);
}

Mat4 railMatrix(Vec3 start, float incline, float radius, float length) {
    Mat4 m = translation(start);
    if (incline != 0.0f) m = m * axisRotation(incline, kAxisZ);
    return m * axisRotation(-kHalfPi, kAxisZ) * scaling(radius, length, radius);
}

// A box built and finished in a scratch builder, then handed to the (empty) result.
void finishedBoxInto(MeshBuilder& out, MeshBuilder& box) {
    finishSurface(box, 1.0f);
    out.clear();
    out.append(box);
}

}  // namespace

void generateHorizontalGuardRail(MeshBuilder& out) {
    MeshBuilder tube(kScratchCapacity);
    out.clear();
    for (int k = -1; k <= 1; k += 2) {
        makeOpenTube(tube).scale(0.0225f, 0.7f, 0.0225f);
        out.append(tube, translation(1.5f * static_cast<float>(k), 0, 0));
    }
    const float rails[2][2] = {{0.7f, 0.0225f}, {0.35f, 0.02f}};
    for (const auto& rail : rails) {
        makeOpenTube(tube);
        out.append(tube, railMatrix(Vec3{-1.5f, rail[0], 0}, 0.0f, rail[1], 2.25f));
    }
    finishSurface(out, 1.0f);
}

void generateInclinedGuardRail(MeshBuilder& out) {
    MeshBuilder tube(kScratchCapacity);
    out.clear();
    const float rise = scalar::tanf(kIncline);
    for (int j = 0; j <= 13; ++j) {
        const float g = 1.5f * (static_cast<float>(j) - 6.5f);
        makeOpenTube(tube).scale(0.0225f, 0.7f, 0.0225f);
        out.append(tube, translation(g, (g + 9.75f) * rise, 0));
    }
    const float length = 19.5f / scalar::cosf(kIncline);
    const float heights[2] = {0.7f, 0.35f};
    for (float height : heights) {
        makeOpenTube(tube);
        out.append(tube, railMatrix(Vec3{-9.75f, height, 0}, kIncline, 0.0225f, length));
    }
    finishSurface(out, 1.0f);
}

void generateBridgeWingWall(MeshBuilder& out) {
    MeshBuilder box(kScratchCapacity);
    makeBox(box).translate(0, 0, -0.5f).scale(20, 3.7f, 0.5f).forEachVertex(slopeClamp);
    finishedBoxInto(out, box);
}

void generateBridgeEmbankmentSlope(MeshBuilder& out) {
    MeshBuilder box(kScratchCapacity);
    makeBox(box).translate(0, 0, -0.5f).scale(20, 3.7f, 15).forEachVertex(slopeClamp);
    finishedBoxInto(out, box);
}

void generateBridgeDeck(MeshBuilder& out) {
    MeshBuilder box(kSmallScratchCapacity);
    makeBox(box).scale(18, 0.5f, 2.3f);
    finishedBoxInto(out, box);
}

void generateBridgePillar(MeshBuilder& out) {
    makeOpenTube(out).scale(0.02f, 3.5f, 0.02f).forEachVertex(pushOut).translate(-0.15f, 0, -18);
    finishSurface(out, 1.0f);
}

}  // namespace velorin
