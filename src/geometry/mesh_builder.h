#pragma once

#include <cstdint>

#include "geometry/vertex_layout.h"
#include "math/mat4.h"
#include "math/transform.h"
#include "math/vec.h"

namespace velorin {

// A quad mesh under construction: an index list (four entries per face) over parallel vertex
// attribute arrays, all sized once at creation. Nothing grows or checks bounds: whoever creates a
// builder sizes it for the largest mesh it will hold.
//
// The member operations are grouped by file:
//   mesh_builder.cpp  storage, appending and the finishing computations
//   primitives.cpp    primitives, shape transforms, append, box UV projection
//   topology.cpp      face extrusion, face deletion, subdivision
// Shape operations return the builder so that generators can chain them.

template <typename T>
struct BuilderArray {
    int32_t count = 0;
    T* data = nullptr;

    void push(const T& value) { data[count++] = value; }
    T& operator[](int32_t i) { return data[i]; }
    const T& operator[](int32_t i) const { return data[i]; }
};

// What a per-vertex callback sees: the four allocated attribute arrays of the builder.
struct VertexArrays {
    Vec3* positions;
    Vec3* normals;
    Vec4* tangents;
    Vec2* texcoords;
};

// A lathe profile key. The lathe assigns the parameters itself (evenly over [0, 1]), so tables may
// leave them 0 and share one profile between several lathes.
struct ProfileKey {
    float parameter;
    float height;
    float radius;
};

// Vertex data in one of the upload layouts. Owned by the caller; give it back with release().
struct InterleavedVertices {
    float* data = nullptr;
    int32_t byteCount = 0;
    int32_t stride = 0;

    void release();
};

struct MeshBuilder {
    BuilderArray<int32_t> indices;
    BuilderArray<Vec3> positions;
    BuilderArray<Vec3> normals;
    BuilderArray<Vec4> tangents;
    BuilderArray<Vec2> texcoords;
    BuilderArray<float> extra;  // never allocated; its count stays 0
    bool facesRemoved = false;
    int32_t capacity = 0;

    MeshBuilder() = default;
    explicit MeshBuilder(int32_t capacityEntries) { create(capacityEntries); }
    ~MeshBuilder() { destroy(); }
    MeshBuilder(const MeshBuilder&) = delete;
    MeshBuilder& operator=(const MeshBuilder&) = delete;

    // ---- storage (mesh_builder.cpp)
    // Reserves `capacity` entries for the indices and each allocated attribute array. The storage is
    // not initialised: only what the operations write is ever touched.
    void create(int32_t capacityEntries);
    void destroy();
    // Empties every array; keeps the storage and `facesRemoved`.
    void clear();

    int32_t vertexCount() const { return positions.count; }
    int32_t faceCount() const { return indices.count / 4; }
    VertexArrays arrays() { return {positions.data, normals.data, tangents.data, texcoords.data}; }

    void addIndex(int32_t index) { indices.push(index); }
    void addQuad(int32_t a, int32_t b, int32_t c, int32_t d) {
        indices.push(a);
        indices.push(b);
        indices.push(c);
        indices.push(d);
    }
    void addPosition(Vec3 p) { positions.push(p); }
    // Sets the normal, tangent and texcoord counts to the position count without writing elements.
    void matchAttributeCounts();

    // ---- finishing (mesh_builder.cpp)
    // Area-weighted vertex normals by Newell's formula; zero-length sums stay (0, 0, 0).
    MeshBuilder& computeNormals();
    // Per-vertex tangents from the face diagonals, with handedness in w; needs final normals and
    // texture coordinates.
    MeshBuilder& computeTangents();
    // Minimum and maximum over every stored position, used by a face or not.
    Box computeBounds() const;
    // Drops the vertices no face refers to, filling each hole with the last vertex still in use.
    MeshBuilder& compact();
    // The vertex data of the slots selected by `mask`, in slot order, each with the component count
    // of the next row of `layout`.
    InterleavedVertices interleave(int32_t mask, const VertexLayout& layout) const;

    // ---- primitives (primitives.cpp); each discards what the builder held
    // Faces of the unit cube picked by the low six bits (x=0, x=1, y=0, y=1, z=0, z=1), four
    // vertices of their own each.
    MeshBuilder& makeCubeFaces(int32_t mask);
    // The unit cube as eight shared corners and six faces.
    MeshBuilder& makeCube();
    // (cols + 1)(rows + 1) vertices over the unit square at z = 0, faces row by row facing +z.
    MeshBuilder& makeGrid(int32_t cols, int32_t rows);

    // ---- shape operations (primitives.cpp); positions only
    // Grid y runs along the profile spline (height into y, radius into z), then `revolve`.
    MeshBuilder& lathe(const float* profile, int32_t floatCount);
    MeshBuilder& lathe(const ProfileKey* keys, int32_t keyCount);
    template <int32_t N>
    MeshBuilder& lathe(const ProfileKey (&keys)[N]) {
        return lathe(keys, N);
    }
    // Wraps the grid around +Y: x is the turn (from +X towards -Z), z the radius (2^-16 for 0).
    MeshBuilder& revolve();
    MeshBuilder& scale(float x, float y, float z);
    MeshBuilder& scale(Vec3 s) { return scale(s.x, s.y, s.z); }
    MeshBuilder& scaleUniform(float s) { return scale(s, s, s); }
    MeshBuilder& translate(float x, float y, float z);
    MeshBuilder& translate(Vec3 offset) { return translate(offset.x, offset.y, offset.z); }
    // Right-handed rotation by `angle` radians about the unit vector `axis`, through a quaternion.
    MeshBuilder& rotate(float angle, Vec3 axis);
    MeshBuilder& transform(const Transform& t);
    // Calls f(VertexArrays&, int32_t vertex) for every vertex in order.
    template <typename F>
    MeshBuilder& forEachVertex(F&& f) {
        VertexArrays a = arrays();
        for (int32_t v = 0; v < positions.count; ++v) f(a, v);
        return *this;
    }
    // y += h(x, z) for every position.
    template <typename H>
    MeshBuilder& displaceHeights(H&& h) {
        for (int32_t v = 0; v < positions.count; ++v) {
            Vec3& p = positions.data[v];
            p.y = p.y + h(p.x, p.z);
        }
        return *this;
    }
    // Appends all faces and vertices of `source`; positions (and normals by the upper 3x3) go
    // through `matrix` unless it is exactly the identity.
    MeshBuilder& append(const MeshBuilder& source, const Mat4& matrix);
    MeshBuilder& append(const MeshBuilder& source);

    // ---- texture coordinates (primitives.cpp)
    // Planar projection along the dominant axis of each vertex normal; repeats every 1 / scale.
    MeshBuilder& projectBoxUVs(float scale);

    // ---- topology (topology.cpp); faces are addressed by their first index-list position
    // Duplicates the face's corners as vertices V..V+3 (not moved), gives the face to the copies and
    // appends four side faces.
    MeshBuilder& extrudeFace(int32_t first);
    // Removes the face by moving the last face into its place; sets `facesRemoved`.
    MeshBuilder& deleteFace(int32_t first);
    // One step of quad subdivision; afterwards normals, tangents and texcoords are all zero.
    MeshBuilder& subdivide();
};

// The canonical axes the generators rotate about.
constexpr Vec3 kAxisX{1.0f, 0.0f, 0.0f};
constexpr Vec3 kAxisY{0.0f, 1.0f, 0.0f};
constexpr Vec3 kAxisZ{0.0f, 0.0f, 1.0f};

// Capacities the generators use for scratch builders.
constexpr int32_t kScratchCapacity = 64536;
constexpr int32_t kSmallScratchCapacity = 2048;

}  // namespace velorin
