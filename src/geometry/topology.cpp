/*
 * Edits a quad mesh in place, where a face is four consecutive entries of the index array, named
 * by the position of the first. extrudeFace and deleteFace change one face, while subdivide
 * rebuilds the whole mesh from a copy, using findOrAddEdge to give neighbouring faces a shared
 * edge point. A position held across deleteFace or subdivide may name a different face afterwards.
 */
#include "geometry/topology.h"

#include "platform/runtime.h"

namespace velorin {

// The face keeps its place in the index array but moves to four new vertices, which coincide with
// the old ones until the caller moves them.
MeshBuilder& MeshBuilder::extrudeFace(int32_t first) {
    const int32_t base = positions.count;
    int32_t c[4];
    for (int32_t k = 0; k < 4; ++k) c[k] = indices.data[first + k];
    for (int32_t k = 0; k < 4; ++k) {
        // Read before pushing: the source element may not be relocated, but keep it a plain copy.
        const Vec3 p = positions.data[c[k]];
        const Vec3 n = normals.data[c[k]];
        const Vec2 uv = texcoords.data[c[k]];
        const Vec4 t = tangents.data[c[k]];
        positions.push(p);
        normals.push(n);
        texcoords.push(uv);
        tangents.push(t);
    }
    for (int32_t j = 0; j < 4; ++j) {
        const int32_t next = (j + 1) & 3;
        addQuad(c[j], c[next], base + next, base + j);
    }
    for (int32_t k = 0; k < 4; ++k) indices.data[first + k] = base + k;
    return *this;
}

MeshBuilder& MeshBuilder::deleteFace(int32_t first) {
    // Working downwards drops the last quad into the hole with its corner order intact: with 12
    // indices and first = 0, entries 11, 10, 9, 8 fill 3, 2, 1, 0.
    for (int32_t pos = first + 3; pos >= first; --pos) {
        indices.data[pos] = indices.data[indices.count - 1];
        --indices.count;
    }
    facesRemoved = true;
    return *this;
}

namespace {

struct EdgeEntry {
    int32_t key;
    int32_t faceCount;
};

// Edge numbers follow first appearance; the cages are small, so a linear scan is enough.
int32_t findOrAddEdge(EdgeEntry* edges, int32_t& edgeCount, int32_t key) {
    for (int32_t e = 0; e < edgeCount; ++e) {
        if (edges[e].key == key) return e;
    }
    edges[edgeCount] = {key, 0};
    return edgeCount++;
}

}  // namespace

// One Catmull-Clark step. New vertices are laid out as face points, then moved corners, then edge
// points; normals, tangents and texcoords are left zero. Every vertex must belong to a face,
// because its valence is a divisor.
MeshBuilder& MeshBuilder::subdivide() {
    const int32_t indexTotal = indices.count;
    const int32_t vertexTotal = positions.count;
    const int32_t faceTotal = indexTotal / 4;

    MeshBuilder cage(indexTotal);
    copyBytes(cage.positions.data, positions.data, sizeof(Vec3) * static_cast<std::size_t>(vertexTotal));
    copyBytes(cage.indices.data, indices.data, sizeof(int32_t) * static_cast<std::size_t>(indexTotal));
    cage.positions.count = vertexTotal;
    cage.indices.count = indexTotal;
    clear();

    EdgeEntry* edges = static_cast<EdgeEntry*>(memAlloc(sizeof(EdgeEntry) * 6 * static_cast<std::size_t>(indexTotal)));
    int32_t* valence = static_cast<int32_t*>(memAllocZeroed(3 * static_cast<std::size_t>(indexTotal), sizeof(int32_t)));
    int32_t edgeCount = 0;

    // Working size, cut to the real total at the end: a cube zeroes 72 slots and keeps 6 + 8 + 12
    // = 26. These writes bypass push, so the arrays must already have the room.
    const int32_t working = 3 * indexTotal;
    for (int32_t v = 0; v < working; ++v) {
        positions.data[v] = Vec3{};
        normals.data[v] = Vec3{};
        tangents.data[v] = Vec4{};
        texcoords.data[v] = Vec2{};
    }
    positions.count = normals.count = tangents.count = texcoords.count = working;

    const Vec3* p = cage.positions.data;
    Vec3* out = positions.data;
    const int32_t vertexBase = faceTotal;
    const int32_t edgeBase = faceTotal + vertexTotal;
    for (int32_t f = 0; f < faceTotal; ++f) {
        const int32_t* c = cage.indices.data + 4 * f;
        int32_t e[4];
        for (int32_t k = 0; k < 4; ++k) {
            const int32_t m = c[k], nx = c[(k + 1) & 3], op = c[(k + 2) & 3], pv = c[(k + 3) & 3];
            e[k] = findOrAddEdge(edges, edgeCount, edgeKey(m, nx));
            edges[e[k]].faceCount += 1;
            valence[m] += 1;
            out[f] += p[m] * 0.25f;
            // Over four faces these add up to 36, 6 and 1 parts of 64 for the corner, its edge
            // neighbours and the diagonals.
            out[vertexBase + m] += p[m] * 9.0f + p[nx] * 3.0f + p[op] * 1.0f + p[pv] * 3.0f;
            out[edgeBase + e[k]] += p[m] * 3.0f + p[nx] * 3.0f + p[op] * 1.0f + p[pv] * 1.0f;
        }
        for (int32_t j = 0; j < 4; ++j) {
            // Face point, incoming edge, corner, outgoing edge: this order keeps the winding of
            // the original face.
            addQuad(f, edgeBase + e[(j + 3) & 3], vertexBase + c[j], edgeBase + e[j]);
        }
    }

    for (int32_t v = 0; v < vertexTotal; ++v) out[vertexBase + v] *= 0.0625f / static_cast<float>(valence[v]);
    for (int32_t e = 0; e < edgeCount; ++e) out[edgeBase + e] *= 0.125f / static_cast<float>(edges[e].faceCount);

    const int32_t total = faceTotal + vertexTotal + edgeCount;
    positions.count = normals.count = tangents.count = texcoords.count = total;

    memFree(edges);
    memFree(valence);
    return *this;
}

}  // namespace velorin
