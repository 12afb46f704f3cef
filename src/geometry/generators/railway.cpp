#include <cmath>

#include "geometry/generators/bevelled_patch.h"
#include "geometry/generators/generators.h"
#include "geometry/generators/shared_parts.h"
#include "math/hash.h"
#include "math/mat4.h"
#include "math/noise.h"
#include "math/scalar.h"

namespace velorin {

// Objects of the railway scene. The fence's irregularity and the embankment's relief come from
// hashes and noise with fixed inputs, so every run builds the same meshes.

namespace {

const ProfileKey kArmProfile[] = {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}};

constexpr int32_t kPickets = 120;

}  // namespace

float hashedUnit(int32_t n) { return static_cast<float>(hashInt(n)) * 0x1p-32f; }

float roadEmbankmentHeight(float x, float z) {
    // The bank rises between x = 1.5 and 3; its foot moves towards the track near the crests of a
    // sine wave along z.
    const float foot = 0.8f * smoothstep(0.95f, 1.0f, scalar::sinf(0.5f * z - 10.0f));
    const float bank = 0.8f * smootherstep(1.5f, 3.0f, x - foot);
    const float across = x * 0.6666667f;
    const float rise = 0.2f * lerp(across, 1.0f, clamp01(across * across));
    // A 5 cm step at the track's edge (reversed bounds: a falling edge) and its counterpart.
    const float edge = -0.05f * (smoothstep(0.05f, 0.0f, x) - 0.5f);
    const float shoulder = 0.05f * (smoothstep(0.1f, 0.3f, x) - 0.5f);
    // No relief at the track's edge.
    const float e = smootherstep(0.0f, 1.0f, x);
    const float relief = 0.5f * e * fractalNoise(Vec2{0.05f * x, 0.05f * z}, 4, 10.0f, 0.5f, 0.5f);
    const float stones = 0.05f * e * smoothstep(0.0f, 0.05f, cellValue(Vec2{0.06f * x, 0.06f * z}) - 0.3f);
    return bank + rise + edge + shoulder + relief + stones;
}

void generateCatenaryMast(MeshBuilder& out) {
    MeshBuilder arm(kSmallScratchCapacity);
    out.makeCubeFaces(255).scale(0.3f, 6, 0.3f);
    // Two arms across the track (towards -z) and two along it (towards +x), at two heights.
    arm.makeGrid(24, 6).lathe(kArmProfile).scale(0.05f, 10, 0.05f).rotate(-kHalfPi, kAxisX);
    out.append(arm, translation(0.2f, 5, -0.2f));
    out.append(arm, translation(0.2f, 4.2f, -0.2f));
    arm.rotate(-kHalfPi, kAxisY);
    out.append(arm, translation(0.2f, 5, -0.2f));
    out.append(arm, translation(0.2f, 4.2f, -0.2f));
    finishSurface(out, 1.0f);
}

void generatePedestrianFigure(MeshBuilder& out) {
    MeshBuilder part(kScratchCapacity);
    out.clear();
    part.makeCube().translate(-0.5f, -0.1f, -0.5f).scale(0.6f, 0.8f, 0.35f).subdivide();
    out.append(part, translation(0, 0.8f, 0));
    part.makeCube().translate(-0.5f, 0, -0.5f).scale(0.2f, 0.25f, 0.25f).subdivide().subdivide();
    out.append(part, translation(0, 1.5f, 0));
    // The bottom and top faces extruded in place give the limb square ends after subdivision.
    part.makeCube().translate(-0.5f, 0, -0.5f).scale(0.2f, 0.8f, 0.2f).extrudeFace(8).extrudeFace(12).subdivide();
    out.append(part, translation(0.1f, 0, 0));
    out.append(part, translation(-0.1f, 0, 0));
    part.scaleUniform(0.5f);
    out.append(part, translation(0.26f, 0.58f, 0));
    finishSurface(out, 1.0f);
}

void generateFence(MeshBuilder& out) {
    MeshBuilder picket(kScratchCapacity);
    out.clear();
    for (int32_t i = 0; i < kPickets; ++i) {
        const float a = hashedUnit(i) - 0.5f;
        const float c = hashedUnit(i + kPickets) - 0.5f;
        const float along = (static_cast<float>(i) * 0.008403362f - 0.5f) * 60.0f + 0.1f * a;
        picket.makeCube()
            .translate(-0.5f, 0, -0.5f)
            .scale(0.1f, 1.7f + 0.2f * a, 0.3f)
            .rotate(0.2792527f * a, kAxisY)
            .rotate(0.1047198f * c, kAxisZ)
            .translate(0.16f * c, 0, along);
        out.append(picket);
    }
    finishSurface(out, 1.0f);
}

void generateRoadEmbankment(MeshBuilder& out) {
    out.makeGrid(100, 1500).rotate(-kHalfPi, kAxisX).scale(6, 1, 100).displaceHeights(roadEmbankmentHeight);
    // The bank wanders sideways.
    out.forEachVertex([](VertexArrays& a, int32_t v) {
        Vec3& p = a.positions[v];
        p.x = p.x + 0.2f * fractalNoise(Vec2{0.015f * p.x, 0.015f * p.z}, 3, 100.0f, 0.5f, 0.5f);
    });
    finishSurface(out, 1.0f);
}

void generateDirtPatch(MeshBuilder& out) {
    makeBevelledPatch(out, 10.0f, 50.0f).forEachVertex(addDirtRelief);
    finishSurface(out, 0.5f);
}

}  // namespace velorin
