/*
 * Keeps a quad mesh as parallel vertex arrays plus an index list read four entries at a time, and
 * packs it into one vertex buffer. The arrays share one capacity and are reused by resetting their
 * counts. Tangents depend on normals and texture coordinates, so those must be filled in first.
 * Compacting renumbers vertices in place, while interleaving copies the chosen attributes into
 * separately allocated memory.
 */
#include "geometry/mesh_builder.h"

#include "platform/runtime.h"

namespace velorin {

namespace {

template <typename T>
void reserve(BuilderArray<T>& array, int32_t capacity) {
    // Deliberately uninitialised: a recipe builder reserves millions of entries and a generator
    // writes only a small part of them.
    array.count = 0;
    array.data = static_cast<T*>(memAlloc(sizeof(T) * static_cast<std::size_t>(capacity)));
}

template <typename T>
void release(BuilderArray<T>& array) {
    if (array.data) memFree(array.data);
    array.data = nullptr;
    array.count = 0;
}

}  // namespace

// Frees the memory interleave allocated; nulling the pointer makes a second call harmless.
void InterleavedVertices::release() {
    if (data) memFree(data);
    data = nullptr;
    byteCount = 0;
    stride = 0;
}

// Frees earlier arrays first, so calling this again changes the capacity but discards the
// contents.
void MeshBuilder::create(int32_t capacityEntries) {
    destroy();
    capacity = capacityEntries;
    reserve(indices, capacity);
    reserve(positions, capacity);
    reserve(normals, capacity);
    reserve(tangents, capacity);
    reserve(texcoords, capacity);
    extra = {};
    facesRemoved = false;
}

void MeshBuilder::destroy() {
    release(indices);
    release(positions);
    release(normals);
    release(tangents);
    release(texcoords);
    capacity = 0;
}

// Keeps the allocations and the capacity, so a scratch builder can be refilled cheaply.
void MeshBuilder::clear() {
    indices.count = 0;
    positions.count = 0;
    normals.count = 0;
    tangents.count = 0;
    texcoords.count = 0;
    extra.count = 0;
}

// Adjusts counts without writing values: entries for new vertices hold leftover memory until they
// are computed or assigned.
void MeshBuilder::matchAttributeCounts() {
    normals.count = positions.count;
    tangents.count = positions.count;
    texcoords.count = positions.count;
}

MeshBuilder& MeshBuilder::computeNormals() {
    for (int32_t v = 0; v < normals.count; ++v) normals.data[v] = Vec3{0.0f, 0.0f, 0.0f};
    for (int32_t f = 0; f + 3 < indices.count; f += 4) {
        const int32_t* c = indices.data + f;
        Vec3 a = positions.data[c[0]], b = positions.data[c[1]];
        Vec3 cc = positions.data[c[2]], d = positions.data[c[3]];
        // Newell: twice the vector area, so larger faces weigh more in the vertex sum.
        Vec3 n = cross(a, b) + cross(b, cc) + cross(cc, d) + cross(d, a);
        for (int k = 0; k < 4; ++k) normals.data[c[k]] += n;
    }
    for (int32_t v = 0; v < normals.count; ++v) {
        Vec3& n = normals.data[v];
        // A vertex without faces, or whose face normals cancel out, keeps a zero normal instead of
        // being divided by zero.
        if (length(n) > 0.0f) n.normalize();
    }
    return *this;
}

MeshBuilder& MeshBuilder::computeTangents() {
    const int32_t count = positions.count;
    Vec3* tangentSum = static_cast<Vec3*>(memAllocZeroed(static_cast<std::size_t>(count), sizeof(Vec3)));
    Vec3* bitangentSum = static_cast<Vec3*>(memAllocZeroed(static_cast<std::size_t>(count), sizeof(Vec3)));
    for (int32_t f = 0; f + 3 < indices.count; f += 4) {
        const int32_t* c = indices.data + f;
        Vec3 e1 = positions.data[c[2]] - positions.data[c[0]];
        Vec3 e2 = positions.data[c[3]] - positions.data[c[1]];
        Vec2 d1 = texcoords.data[c[2]] - texcoords.data[c[0]];
        Vec2 d2 = texcoords.data[c[3]] - texcoords.data[c[1]];
        // Solves for the directions of growing u and v from the two diagonals. For a unit square
        // with uv = (x, y), d1 = (1, 1) and d2 = (-1, 1), so det = 2, t = (1, 0, 0) and b = (0, 1,
        // 0).
        float det = d1.x * d2.y - d2.x * d1.y;
        // A face whose uv diagonals are parallel or zero has no solution and adds nothing to its
        // corners.
        if (det == 0.0f) continue;
        Vec3 t = (e1 * d2.y - e2 * d1.y) * (1.0f / det);
        Vec3 b = (e2 * d1.x - e1 * d2.x) * (1.0f / det);
        for (int k = 0; k < 4; ++k) {
            tangentSum[c[k]] += t;
            bitangentSum[c[k]] += b;
        }
    }
    for (int32_t v = 0; v < count; ++v) {
        Vec3 n = normals.data[v];
        Vec3 ts = tangentSum[v];
        // Removes the part along the normal, so the tangent lies in the surface even after summing
        // over faces.
        Vec3 t = ts - n * dot(n, ts);
        if (length(t) > 0.0f) t.normalize();
        // The sign records whether the texture is mirrored, letting the bitangent be rebuilt from
        // normal and tangent; a zero sum gives +1.
        float w = dot(cross(n, ts), bitangentSum[v]) < 0.0f ? -1.0f : 1.0f;
        tangents.data[v] = Vec4{t.x, t.y, t.z, w};
    }
    memFree(tangentSum);
    memFree(bitangentSum);
    return *this;
}

Box MeshBuilder::computeBounds() const {
    // An empty mesh (a table row without a generator) gets an empty box at the origin instead of
    // reading an element that was never written.
    if (positions.count == 0) return Box{};
    // Starting from the first vertex keeps the origin out of the box unless the mesh reaches it.
    Box box{positions.data[0], positions.data[0]};
    for (int32_t v = 0; v < positions.count; ++v) extend(box, positions.data[v]);
    return box;
}

// Drops unreferenced vertices by moving the last used one into each hole, so vertex order is not
// preserved. With vertices 1 and 4 of five unused, 4 is dropped, 3 moves to 1, and three remain.
MeshBuilder& MeshBuilder::compact() {
    const int32_t vertexTotal = positions.count;
    int32_t* mark = static_cast<int32_t*>(memAlloc(sizeof(int32_t) * static_cast<std::size_t>(vertexTotal)));
    for (int32_t v = 0; v < vertexTotal; ++v) mark[v] = -1;
    for (int32_t i = 0; i < indices.count; ++i) mark[indices.data[i]] = indices.data[i];

    int32_t n = vertexTotal;
    for (int32_t j = 0; j < n; ++j) {
        if (mark[j] != -1) continue;
        // Unused vertices at the end are simply dropped; the last one still in use fills the hole.
        while (j < n - 1 && mark[n - 1] == -1) --n;
        // Takes the last vertex off the end. If that is the hole itself, n now equals j and
        // nothing needs moving.
        --n;
        if (j < n) {
            // Indices must follow the moved vertex; this scans the whole list once per filled
            // hole.
            for (int32_t i = 0; i < indices.count; ++i) {
                if (indices.data[i] == n) indices.data[i] = j;
            }
            positions.data[j] = positions.data[n];
            normals.data[j] = normals.data[n];
            texcoords.data[j] = texcoords.data[n];
            tangents.data[j] = tangents.data[n];
        }
    }
    positions.count = n;
    normals.count = n;
    tangents.count = n;
    texcoords.count = n;
    facesRemoved = false;
    memFree(mark);
    return *this;
}

// Bits 0 to 4 of the mask select positions, normals, tangents, texture coordinates and extra,
// written in that order for each vertex.
InterleavedVertices MeshBuilder::interleave(int32_t mask, const VertexLayout& layout) const {
    const float* sources[5] = {
        reinterpret_cast<const float*>(positions.data), reinterpret_cast<const float*>(normals.data),
        reinterpret_cast<const float*>(tangents.data), reinterpret_cast<const float*>(texcoords.data), extra.data};
    // The zero width makes every vertex read the same values from the start of extra.
    const int32_t sourceWidth[5] = {3, 3, 4, 2, 0};

    int32_t selected[5];
    int32_t components[5];
    int32_t slotCount = 0;
    int32_t floatsPerVertex = 0;
    for (int32_t slot = 0; slot < 5; ++slot) {
        if (!(mask & (1 << slot))) continue;
        selected[slotCount] = slot;
        // Layout rows are matched to the selected attributes in sequence, not to slot numbers.
        // Mask 9 uses row 0 for positions and row 1 for texture coordinates; with 3 and 2
        // components the stride is 20 bytes.
        components[slotCount] = layout.rows[slotCount].componentCount;
        floatsPerVertex += components[slotCount];
        ++slotCount;
    }

    InterleavedVertices out;
    out.stride = floatsPerVertex * 4;
    out.byteCount = positions.count * out.stride;
    // An empty mesh still gets a small allocation, so the requested size is never zero.
    out.data = static_cast<float*>(memAlloc(static_cast<std::size_t>(out.byteCount > 0 ? out.byteCount : 4)));
    float* dst = out.data;
    for (int32_t v = 0; v < positions.count; ++v) {
        for (int32_t s = 0; s < slotCount; ++s) {
            const float* src = sources[selected[s]] + static_cast<std::size_t>(v) * sourceWidth[selected[s]];
            for (int32_t k = 0; k < components[s]; ++k) *dst++ = src[k];
        }
    }
    return out;
}

}  // namespace velorin
