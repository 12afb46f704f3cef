#include <cmath>

#include "geometry/generators/bevelled_patch.h"
#include "geometry/generators/generators.h"
#include "geometry/generators/rounded_wall.h"
#include "geometry/generators/shared_parts.h"
#include "math/mat4.h"
#include "math/noise.h"
#include "math/scalar.h"

namespace velorin {

// The flat and low parts of the skate park: the sunken ground, rounded walls on quadrilateral
// footprints, bevelled ground patches and a painted strip.

namespace {

struct GroundBox {
    Vec3 size;
    Vec3 offset;
};

// A pit 30 m square and 1 m deep inside a 2.5 m rim at ground level.
const GroundBox kGroundBoxes[] = {
    {{30, 0.001f, 30}, {-15, -1.001f, -15}},          // pit floor
    {{0.001f, 1, 30}, {-15, -1, -15}},                // pit wall x = -15
    {{0.001f, 1, 30}, {14.999f, -1, -15}},            // pit wall x = 15
    {{30, 1, 0.001f}, {-15, -1, -15}},                // pit wall z = -15
    {{30, 1, 0.001f}, {-15, -1, 14.999f}},            // pit wall z = 15
    {{2.5f, 0.001f, 35}, {-17.5f, -0.001f, -17.5f}},  // rim x -17.5 .. -15
    {{2.5f, 0.001f, 35}, {15, -0.001f, -17.5f}},      // rim x 15 .. 17.5
    {{30, 0.001f, 2.5f}, {-15, -0.001f, -17.5f}},     // rim z -17.5 .. -15
    {{30, 0.001f, 2.5f}, {-15, -0.001f, 15}},         // rim z 15 .. 17.5
};

struct TrapezoidWall {
    Vec2 corners[4];
    Vec3 offset;
    bool turned;  // a quarter turn about +y before it is placed
};

const TrapezoidWall kTrapezoidWalls[] = {
    {{{-1.5f, 0}, {1.7f, 0}, {2, 6}, {-2.8f, 6}}, {-11, 0, 0}, false},
    {{{-1.5f, 0}, {1.7f, 0}, {2, 6}, {-2.8f, 6}}, {-5.5f, 0, 0}, false},
    {{{-2, 0}, {3, 0}, {1.8f, 6}, {-1.7f, 6}}, {0, 0, 0}, false},
    {{{-1.5f, 0}, {3, 0}, {1.8f, 6}, {-2.8f, 6}}, {9, 0, 0}, false},
    {{{-2, 0}, {2, 0}, {2, 1.7f}, {-2, 1.7f}}, {0, 0, 2}, true},
};

constexpr float kPatchLength = 30.0f;

// Asphalt: a 2 cm crown along the middle, worn down in noisy patches.
void asphaltRelief(VertexArrays& a, int32_t v) {
    Vec3& p = a.positions[v];
    const float across = p.x * 0.6666667f - 1.0f;
    p.y = p.y + 0.02f * (1.0f - across * across);
    const float n = gradientNoise(Vec2{0.1f * p.x, 0.5f * p.z}, 200.0f);
    p.y = p.y - 0.1f * (n * n);
}

void generateDirtGroundPatch(MeshBuilder& out, float width) {
    makeBevelledPatch(out, width, kPatchLength).forEachVertex(addDirtRelief);
    finishSurface(out, 0.5f);
}

}  // namespace

void generateSkateParkGround(MeshBuilder& out) {
    MeshBuilder part(kScratchCapacity);
    out.clear();
    for (const GroundBox& box : kGroundBoxes) {
        part.makeCube().scale(box.size).translate(box.offset);
        out.append(part);
    }
    finishSurface(out, 0.2f);
}

void generateSkateParkWall(MeshBuilder& out) {
    MeshBuilder part(kScratchCapacity);
    const Vec2 footprint[4] = {{-2.5f, 0}, {2.5f, 0}, {2.5f, 3}, {-2.5f, 3}};
    out.clear();
    appendRoundedWall(out, part, footprint);
    finishSurface(out, 1.0f);
}

void generateTrapezoidWall(MeshBuilder& out) {
    MeshBuilder part(kScratchCapacity);
    MeshBuilder wall(kScratchCapacity);
    out.clear();
    for (const TrapezoidWall& w : kTrapezoidWalls) {
        wall.clear();
        appendRoundedWall(wall, part, w.corners);
        if (w.turned) wall.rotate(kHalfPi, kAxisY);
        // A zero offset is the identity, which append copies unchanged.
        out.append(wall, translation(w.offset));
    }
    finishSurface(out, 0.5f);
}

void generateAsphaltGroundPatch(MeshBuilder& out) {
    makeBevelledPatch(out, 3.0f, kPatchLength).forEachVertex(asphaltRelief);
    finishSurface(out, 0.5f);
}

void generateLeftDirtGroundPatch(MeshBuilder& out) { generateDirtGroundPatch(out, 6.7f); }

void generateRightDirtGroundPatch(MeshBuilder& out) { generateDirtGroundPatch(out, 3.5f); }

void generateWhiteStrip(MeshBuilder& out) {
    MeshBuilder part(kSmallScratchCapacity);
    out.clear();
    part.makeGrid(1, 64)
        .rotate(-kHalfPi, kAxisX)
        .scale(0.15f, 1, 20)
        .translate(-0.075f, 0, -10)
        .forEachVertex([](VertexArrays& a, int32_t v) {
            Vec3& p = a.positions[v];
            p.y = p.y + 0.008f * scalar::sinf(2.0f * p.z);
        });
    out.append(part);
    finishSurface(out, 1.0f);
}

}  // namespace velorin
