#include "geometry/generators/generators.h"
#include "geometry/generators/shared_parts.h"
#include "math/mat4.h"
#include "math/scalar.h"

namespace velorin {

// Ramps are boxes plus a dense grid bent by a height function; fences, rails and posts are thin open
// tubes placed by matrices (T * R * S: scale, then rotate, then translate); bodies of revolution are
// lathed.

namespace {

// A closed bottom with a rounded edge and an open top: trash-can body and bench leg.
const ProfileKey kCupProfile[] = {{0, 0, 0}, {0, 0, 0.9f}, {0, 0.1f, 1}, {0, 1, 1}};
// A closed disc with a rounded rim.
const ProfileKey kLidProfile[] = {{0, 0, 0}, {0, 0, 0.85f}, {0, 0.2f, 1}, {0, 0.8f, 1}, {0, 1, 0.85f}, {0, 1, 0}};

// A c x r grid lying in the y = 0 plane over x in [0, 1] and z in [-1, 0], facing +y.
MeshBuilder& makeRampSheet(MeshBuilder& b, int32_t cols, int32_t rows) {
    return b.makeGrid(cols, rows).rotate(-kHalfPi, kAxisX);
}

// A part of unit length along +y laid along +x at `origin` with the given radius and length.
Mat4 alongX(Vec3 origin, float radius, float length) {
    return translation(origin) * axisRotation(-kHalfPi, kAxisZ) * scaling(radius, length, radius);
}

}  // namespace

float halfPipeRampHeight(float x, float z) {
    const float c = x - 2.5f;
    if (c < 0.0f || c > 4.0f || z >= 1.25f) return 0.0f;
    const float t = 1.0f - c / 4.0f;
    const float t2 = t * t;
    return 1.8f * (t2 * t2);
}

float rampComplexRampHeight(float x, float z) {
    const float c = x - 1.25f;
    if (c < 0.0f || c > 3.6f || z >= 0.65f) return 0.0f;
    // At the far edge the base rounds to a hair below zero; the power treats that as 0.
    return 1.5f * scalar::powf(1.0f - c * 0.2777778f, 2.0f);
}

void generateHalfPipePlatform(MeshBuilder& out) {
    MeshBuilder part(kScratchCapacity);
    out.clear();
    makeBox(part).scale(1.6f, 1.8f, 2.5f).translate(0.9f, 0, -1.25f);
    out.append(part);
    makeRampSheet(part, 48, 48).scale(4, 1, 2.5f).translate(1.6f, 0, 1.25f).displaceHeights(halfPipeRampHeight);
    out.append(part);
    finishSurface(out, 1.0f);
}

void generateRampComplex(MeshBuilder& out) {
    MeshBuilder part(kScratchCapacity);
    out.clear();
    makeBox(part).scale(2.5f, 1.5f, 1.3f).translate(-1.25f, 0, -0.65f);
    out.append(part);
    // The wedge: the block's top falls in a straight line from 1.5 at z = 0.65 to 0 at z = 4.25.
    makeBox(part).scale(2.5f, 1.5f, 3.6f).translate(-1.25f, 0, 0.65f).forEachVertex([](VertexArrays& a, int32_t v) {
        Vec3& p = a.positions[v];
        if (p.y > 0.0f) p.y = (1.0f - (p.z - 0.65f) * 0.2777778f) * 1.5f;
    });
    out.append(part);
    makeRampSheet(part, 32, 16).scale(3.6f, 1, 1.3f).translate(1.25f, 0, 0.65f).displaceHeights(rampComplexRampHeight);
    out.append(part);
    finishSurface(out, 1.0f);
}

void generateHalfPipeFence(MeshBuilder& out) {
    MeshBuilder tube(kScratchCapacity);
    out.clear();
    for (int32_t i = 0; i <= 4; ++i) {
        makeOpenTube(tube).scale(0.015f, 1, 0.015f);
        if (i == 0 || i == 4) tube.scale(2, 1, 2);  // the end posts are twice as thick
        out.append(tube, translation(0.35f * static_cast<float>(i), 0, 0));
    }
    makeOpenTube(tube);
    out.append(tube, alongX(Vec3{0, 1, 0}, 0.015f, 1.4f));
    finishSurface(out, 1.0f);
}

void generateTrashCan(MeshBuilder& out) {
    MeshBuilder part(kScratchCapacity);
    out.clear();
    for (int32_t k = -1; k <= 1; k += 2) {
        makeOpenTube(part).scale(0.025f, 1.1f, 0.025f);
        out.append(part, translation(0.26f * static_cast<float>(k), 0, 0));
    }
    part.makeGrid(24, 6).lathe(kCupProfile).scale(0.19f, 0.62f, 0.19f).translate(0, 0.28f, 0);
    out.append(part);
    part.makeGrid(24, 4).lathe(kLidProfile).scale(0.21f, 0.06f, 0.21f).translate(0, 1.07f, 0);
    out.append(part);
    finishSurface(out, 1.0f);
}

void generateBench(MeshBuilder& out) {
    MeshBuilder part(kSmallScratchCapacity);
    out.clear();
    part.makeGrid(24, 6).lathe(kCupProfile).scale(0.04f, 0.35f, 0.04f).translate(-0.75f, 0, 0);
    out.append(part);
    part.translate(1.5f, 0, 0);
    out.append(part);
    // Two planks tilted in opposite directions about the x axis.
    makeBox(part).scale(2, 0.04f, 0.4f).translate(-1, 0.35f, -0.2f).translate(0, 0, -0.3f);
    out.append(part, axisRotation(0.1f, kAxisX));
    part.translate(0, 0, 0.6f);
    out.append(part, axisRotation(-0.1f, kAxisX));
    finishSurface(out, 0.5f);
}

void generateSkateParkGuardRail(MeshBuilder& out) {
    MeshBuilder part(kScratchCapacity);
    out.clear();
    makeOpenTube(part);
    out.append(part, alongX(Vec3{1, 0, 0}, 0.0225f, 2));
    makeClosedDrum(part);
    out.append(part, alongX(Vec3{1, 0, 0}, 0.08f, 0.04f));
    finishSurface(out, 1.0f);
}

}  // namespace velorin
