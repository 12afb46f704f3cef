#include "geometry/generators/rounded_wall.h"

#include <cmath>

#include "math/scalar.h"

namespace velorin {

namespace {

constexpr int32_t kPathPoints = kRoundedWallPathPoints;

// Path point of a wall grid column; the last column wraps round to point 0.
int32_t pathIndex(float gridX) { return floorToInt(28.0f * gridX) % kPathPoints; }

// A grid laid along a counter-clockwise footprint (seen with x right and z up, that is from below)
// faces into the wall: its side, its bottom and its top would all point inwards and be culled from
// outside. Reversing every face's corner order (a, b, c, d) -> (a, d, c, b) turns the wall outwards
// and keeps every vertex where it is.
void faceOutwards(MeshBuilder& part) {
    for (int32_t f = 0; f < part.indices.count; f += 4) swapInts(part.indices[f + 1], part.indices[f + 3]);
}

}  // namespace

RoundedWallPath roundedWallPath(const Vec2 (&corners)[4]) {
    const float r = kRoundedWallEdgeRadius;
    RoundedWallPath path;
    for (int32_t k = 0; k < 4; ++k) {
        const Vec2 a = corners[(k + 3) % 4];
        const Vec2 b = corners[k];
        const Vec2 c = corners[(k + 1) % 4];
        const Vec2 u = normalize(b - a);
        const Vec2 w = normalize(c - b);
        // The arc turns from the direction back to the previous corner to the direction on to the
        // next one.
        const float a1 = scalar::atan2f(-u.y, -u.x);
        const float a2 = scalar::atan2f(w.y, w.x);
        float sweep = a1 - a2;
        if (sweep < 0.0f) sweep += 2.0f * kPi;
        for (int32_t j = 0; j < kRoundedWallPointsPerCorner; ++j) {
            const float theta = a1 - (static_cast<float>(j) / 6.0f) * sweep;
            path.points[kRoundedWallPointsPerCorner * k + j] = b + r * Vec2{scalar::cosf(theta), scalar::sinf(theta)};
        }
    }
    Vec2 sum;
    for (int32_t i = 0; i < kPathPoints; ++i) {
        const Vec2 next = path.points[(i + 1) % kPathPoints];
        const Vec2 prev = path.points[(i + kPathPoints - 1) % kPathPoints];
        const Vec2 t = normalize(next - prev);
        path.normals[i] = Vec2{-t.y, t.x};
        path.inset[i] = path.points[i] + r * path.normals[i];
        sum += path.inset[i];
    }
    path.centre = sum * 0.03571429f;
    return path;
}

void roundedWallSideProfile(float v, float* offset, float* height) {
    const float r = kRoundedWallEdgeRadius;
    const float arc = r * kPi / 2.0f;
    const float face = kRoundedWallHeight - 2.0f * r;
    const float s = v * (2.0f * arc + face);
    if (s <= arc) {
        *offset = r * scalar::cosf(s / r);
        *height = r * scalar::sinf(s / r);
    } else if (s <= arc + face) {
        *offset = 0.0f;
        *height = r + (s - arc);
    } else {
        const float phi = (s - arc - face) / r;
        *offset = r * scalar::sinf(phi);
        *height = kRoundedWallHeight - r * scalar::cosf(phi);
    }
}

void appendRoundedWall(MeshBuilder& out, MeshBuilder& scratch, const Vec2 (&corners)[4]) {
    const RoundedWallPath path = roundedWallPath(corners);

    scratch.makeGrid(28, 7).forEachVertex([&path](VertexArrays& a, int32_t v) {
        Vec3& p = a.positions[v];
        const int32_t i = pathIndex(p.x);
        float offset, height;
        roundedWallSideProfile(p.y, &offset, &height);
        const Vec2 q = path.points[i] + offset * path.normals[i];
        p = Vec3{q.x, height, q.y};
    });
    faceOutwards(scratch);
    out.append(scratch);

    // Bottom and top fan from the centre (row 0) out to the inset path (row 1); the top walks the
    // path backwards so that it faces the other way from the bottom.
    scratch.makeGrid(28, 1).forEachVertex([&path](VertexArrays& a, int32_t v) {
        Vec3& p = a.positions[v];
        const Vec2 q = path.centre + p.y * (path.inset[pathIndex(p.x)] - path.centre);
        p = Vec3{q.x, 0.0f, q.y};
    });
    faceOutwards(scratch);
    out.append(scratch);

    scratch.makeGrid(28, 1).forEachVertex([&path](VertexArrays& a, int32_t v) {
        Vec3& p = a.positions[v];
        const int32_t i = kPathPoints - 1 - pathIndex(p.x);
        const Vec2 q = path.centre + p.y * (path.inset[i] - path.centre);
        p = Vec3{q.x, kRoundedWallHeight, q.y};
    });
    faceOutwards(scratch);
    out.append(scratch);
}

}  // namespace velorin
