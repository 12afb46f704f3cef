/*
 * Creates cubes and grids in a builder, then bends, moves, merges and texture-maps them. A lathe
 * starts from a grid: the profile spline turns grid y into height and radius, and revolve wraps
 * the result around the y axis. The shape operations rewrite positions in place and leave existing
 * normals alone, so normals are computed after them; projectBoxUVs in turn reads those normals.
 */
#include "geometry/primitives.h"

#include <cmath>

#include "math/catmull_rom.h"
#include "math/quat.h"
#include "math/scalar.h"

namespace velorin {

namespace {

// Corners of the six unit-cube faces, counter-clockwise seen from outside, in face-bit order.
constexpr float kCubeFaceCorners[6][4][3] = {
    {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}},  // x = 0
    {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}},  // x = 1
    {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}},  // y = 0
    {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}},  // y = 1
    {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}},  // z = 0
    {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},  // z = 1
};

// Shared by three faces each, so normals computed on makeCube's result blend across the edges,
// unlike those of makeCubeFaces.
constexpr float kCubeCorners[8][3] = {
    {0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1},
};

// The same faces as kCubeFaceCorners, over the shared corners above.
constexpr int32_t kCubeFaces[6][4] = {
    {0, 1, 2, 3}, {4, 5, 6, 7}, {0, 4, 7, 1}, {3, 2, 6, 5}, {0, 3, 5, 4}, {1, 7, 6, 2},
};

// Key n of a k-key profile sits at parameter n / (k - 1), whatever the table stores.
float keyParameter(int32_t n, int32_t keyCount) { return static_cast<float>(n) / static_cast<float>(keyCount - 1); }

// The profile spline over keys fetched by `keyAt(n)`, so that key tables and flat float profiles
// share it.
template <typename KeyAt>
void evaluateProfileKeys(KeyAt keyAt, int32_t keyCount, float s, float* height, float* radius) {
    // Parameters come from the key's position in the table, so the stored parameter is ignored. At
    // least two keys are needed, since the spacing divides by keyCount - 1.
    const auto parameterAt = [keyCount](int32_t n) { return keyParameter(n, keyCount); };
    const auto valueAt = [&keyAt](int32_t n, int32_t k) {
        const ProfileKey key = keyAt(n);
        return k == 0 ? key.height : key.radius;
    };
    float out[2];
    // Two components are evaluated per key: component 0 is height, component 1 is radius.
    evaluateCatmullRomRows(keyCount, s, 2, parameterAt, valueAt, out);
    *height = out[0];
    *radius = out[1];
}

template <typename KeyAt>
void latheKeys(MeshBuilder& b, KeyAt keyAt, int32_t keyCount) {
    for (int32_t v = 0; v < b.positions.count; ++v) {
        Vec3& p = b.positions.data[v];
        float height, radius;
        // p.y is the spline parameter here and is overwritten just below, so a second pass over
        // the same grid would treat heights as parameters. Vertices of one grid row share p.y and
        // so get the same height and radius.
        evaluateProfileKeys(keyAt, keyCount, p.y, &height, &radius);
        p.y = height;
        p.z = radius;
    }
}

}  // namespace

// Gives callers the same curve that lathe follows, at a single parameter s.
void evaluateProfile(const ProfileKey* keys, int32_t keyCount, float s, float* height, float* radius) {
    evaluateProfileKeys([keys](int32_t n) { return keys[n]; }, keyCount, s, height, radius);
}

MeshBuilder& MeshBuilder::makeCubeFaces(int32_t mask) {
    clear();
    for (int32_t bit = 0; bit < 6; ++bit) {
        // Bits above the sixth are ignored. Mask 3 yields the x = 0 and x = 1 faces with indices 0
        // to 3 and 4 to 7.
        if (!(mask & (1 << bit))) continue;
        for (int32_t k = 0; k < 4; ++k) {
            const float* c = kCubeFaceCorners[bit][k];
            // Pushed before the position, so the current count is the index of the vertex about to
            // be added.
            indices.push(positions.count);
            positions.push(Vec3{c[0], c[1], c[2]});
        }
    }
    matchAttributeCounts();
    return *this;
}

MeshBuilder& MeshBuilder::makeCube() {
    clear();
    for (const auto& c : kCubeCorners) positions.push(Vec3{c[0], c[1], c[2]});
    for (const auto& f : kCubeFaces) addQuad(f[0], f[1], f[2], f[3]);
    matchAttributeCounts();
    return *this;
}

// cols and rows must be at least 1, because the coordinates divide by them. The builder needs room
// for the larger of the vertex count and 4 * cols * rows indices.
MeshBuilder& MeshBuilder::makeGrid(int32_t cols, int32_t rows) {
    const int32_t count = (cols + 1) * (rows + 1);
    positions.count = count;
    // Normals and tangents are counted here but not written; they hold no usable values until a
    // later step computes them.
    matchAttributeCounts();
    indices.count = 0;
    for (int32_t i = 0; i <= rows; ++i) {
        const float v = static_cast<float>(i) / static_cast<float>(rows);
        for (int32_t j = 0; j <= cols; ++j) {
            const float u = static_cast<float>(j) / static_cast<float>(cols);
            const int32_t e = i * (cols + 1) + j;
            positions.data[e] = Vec3{u, v, 0.0f};
            texcoords.data[e] = Vec2{u, v};
        }
    }
    for (int32_t i = 0; i < rows; ++i) {
        for (int32_t j = 0; j < cols; ++j) {
            const int32_t e = i * (cols + 1) + j;
            // Counter-clockwise seen from +z. With cols = 2 the first face is 0, 1, 4, 3: two
            // vertices of the lower row, then the two above them in reverse.
            addQuad(e, e + 1, e + cols + 2, e + cols + 1);
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::lathe(const ProfileKey* keys, int32_t keyCount) {
    latheKeys(
        *this, [keys](int32_t n) { return keys[n]; }, keyCount);
    return revolve();
}

MeshBuilder& MeshBuilder::lathe(const float* profile, int32_t floatCount) {
    const auto keyAt = [profile](int32_t n) {
        // Three floats make one key, in the order parameter, height, radius; floats left over
        // after the last full triple are dropped by the division below.
        return ProfileKey{profile[3 * n], profile[3 * n + 1], profile[3 * n + 2]};
    };
    latheKeys(*this, keyAt, floatCount / 3);
    return revolve();
}

MeshBuilder& MeshBuilder::revolve() {
    const float turn = 2.0f * kPi;
    for (int32_t v = 0; v < positions.count; ++v) {
        Vec3& p = positions.data[v];
        const float angle = turn * p.x;
        // A radius of 0 would put a whole ring on one point; the tiny radius keeps its vertices
        // apart around the axis.
        const float radius = p.z == 0.0f ? kRevolveMinRadius : p.z;
        // x = 0.25 with radius 2 gives a quarter turn and lands at about (0, y, -2). The columns x
        // = 0 and x = 1 meet in space but stay separate vertices, so texture coordinates can
        // differ across the seam.
        p = Vec3{radius * scalar::cosf(angle), p.y, -radius * scalar::sinf(angle)};
    }
    return *this;
}

// An odd number of negative factors mirrors the shape and turns its faces inside out, as the index
// order stays the same.
MeshBuilder& MeshBuilder::scale(float x, float y, float z) {
    for (int32_t v = 0; v < positions.count; ++v) {
        Vec3& p = positions.data[v];
        p = Vec3{p.x * x, p.y * y, p.z * z};
    }
    return *this;
}

MeshBuilder& MeshBuilder::translate(float x, float y, float z) {
    for (int32_t v = 0; v < positions.count; ++v) positions.data[v] += Vec3{x, y, z};
    return *this;
}

MeshBuilder& MeshBuilder::rotate(float angle, Vec3 axis) {
    Transform t;
    t.position = Vec3{0.0f, 0.0f, 0.0f};
    t.rotation = fromAxisAngle(angle, axis.x, axis.y, axis.z);
    return transform(t);
}

MeshBuilder& MeshBuilder::transform(const Transform& t) {
    for (int32_t v = 0; v < positions.count; ++v) {
        // Rotation comes first and is about the origin; the offset is added afterwards and is not
        // rotated.
        positions.data[v] = rotateVector(t.rotation, positions.data[v]) + t.position;
    }
    return *this;
}

MeshBuilder& MeshBuilder::append(const MeshBuilder& source) { return append(source, identity()); }

MeshBuilder& MeshBuilder::append(const MeshBuilder& source, const Mat4& matrix) {
    // Taken before any position is pushed: with 8 vertices present, source index 3 becomes 11.
    // source must be another builder, since the loops reread its counts while this one grows.
    const int32_t base = positions.count;
    for (int32_t i = 0; i < source.indices.count; ++i) indices.push(source.indices.data[i] + base);

    const bool moved = !isIdentity(matrix);
    const float* m = matrix.m;
    for (int32_t v = 0; v < source.positions.count; ++v) {
        Vec3 p = source.positions.data[v];
        Vec3 n = source.normals.data[v];
        if (moved) {
            p = transformPoint(matrix, p);
            // Column-major upper 3x3 without the translation. The result is not renormalised: a
            // uniform scale of 2 doubles the normal's length.
            n = Vec3{m[0] * n.x + m[4] * n.y + m[8] * n.z, m[1] * n.x + m[5] * n.y + m[9] * n.z,
                     m[2] * n.x + m[6] * n.y + m[10] * n.z};
        }
        positions.push(p);
        normals.push(n);
        texcoords.push(source.texcoords.data[v]);
        tangents.push(source.tangents.data[v]);
    }
    // Faces deleted in a part still leave vertices to compact once the part is in the result.
    if (source.facesRemoved) facesRemoved = true;
    return *this;
}

MeshBuilder& MeshBuilder::projectBoxUVs(float scale) {
    for (int32_t v = 0; v < positions.count; ++v) {
        const Vec3 p = positions.data[v];
        const Vec3 n = normals.data[v];
        const float ax = absf(n.x), ay = absf(n.y), az = absf(n.z);
        Vec2 uv;
        // Ties go to x, then y, so a zero normal takes the x branch with its negative-side
        // mapping. The sign choices keep the texture unmirrored when a face is seen from outside.
        if (ax >= ay && ax >= az) {
            uv = n.x > 0.0f ? Vec2{-p.z, p.y} : Vec2{p.z, p.y};
        } else if (ay >= az) {
            uv = n.y > 0.0f ? Vec2{p.x, -p.z} : Vec2{p.x, p.z};
        } else {
            uv = n.z > 0.0f ? Vec2{p.x, p.y} : Vec2{-p.x, p.y};
        }
        // For p = (2, 3, 4), normal (0, 0, -1) and scale 0.5 the result is (-1, 1.5).
        texcoords.data[v] = uv * scale;
    }
    return *this;
}

}  // namespace velorin
