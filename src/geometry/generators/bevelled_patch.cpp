#include "geometry/generators/bevelled_patch.h"

#include "math/noise.h"
#include "math/scalar.h"

namespace velorin {

namespace {

// Maps a grid fraction c to a patch coordinate: the inner range [c0, c1] spreads over [0, size],
// the border below c0 and above c1 over the bevel; `lift` collects the border's rounded fall.
float mapPatchCoordinate(float c, float c0, float c1, float size, float& lift) {
    if (c < c0) {
        const float d = c / c0;
        lift = lift * (1.0f - (1.0f - d) * (1.0f - d));
        return -kPatchBevel * (1.0f - d);
    }
    if (c > c1) {
        const float d = (c - 1.0f) / (c1 - 1.0f);
        lift = lift * (1.0f - (1.0f - d) * (1.0f - d));
        return size + kPatchBevel * (1.0f - d);
    }
    return size * (c - c0) / (c1 - c0);
}

}  // namespace

int32_t bevelledPatchCells(float size) {
    const float tenths = 10.0f * size;  // rounded to single precision before the floor
    return floorToInt(tenths) + 1;
}

MeshBuilder& makeBevelledPatch(MeshBuilder& b, float width, float length) {
    const int32_t nx = bevelledPatchCells(width);
    const int32_t nz = bevelledPatchCells(length);
    const int32_t border = kPatchBorderCells;
    const float cols = static_cast<float>(nx + 2 * border);
    const float rows = static_cast<float>(nz + 2 * border);
    const float ax0 = static_cast<float>(border) / cols;
    const float ax1 = static_cast<float>(nx + border) / cols;
    const float az0 = static_cast<float>(border) / rows;
    const float az1 = static_cast<float>(nz + border) / rows;
    b.makeGrid(nx + 2 * border, nz + 2 * border).rotate(-kHalfPi, kAxisX).translate(0, 0, 1);
    return b.forEachVertex([=](VertexArrays& a, int32_t v) {
        Vec3& p = a.positions[v];
        float lift = 1.0f;
        p.x = mapPatchCoordinate(p.x, ax0, ax1, width, lift);
        p.z = mapPatchCoordinate(p.z, az0, az1, length, lift);
        p.y = -kPatchBevel + kPatchBevel * lift;
    });
}

void addDirtRelief(VertexArrays& a, int32_t v) {
    Vec3& p = a.positions[v];
    p.y = p.y + 0.15f * fractalNoise(Vec2{0.1f * p.x, 0.1f * p.z}, 4, 5.0f, 0.4f, 0.6f);
}

}  // namespace velorin
