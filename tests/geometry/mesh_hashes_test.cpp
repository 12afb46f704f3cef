#include <gtest/gtest.h>

#include <cstring>

#include "geometry/mesh_digest.h"
#include "geometry/mesh_table.h"

// Pinned fingerprints of the meshes whose every stated fact the other tests check. Any change to
// their geometry, however small, fails here on purpose: compare `velorin-inspect meshes` before and
// after, and update a row only when the change is meant.

namespace {

struct PinnedMesh {
    int32_t index;
    int32_t vertices;
    int32_t quads;
    uint64_t vertexHash;
    uint64_t indexHash;
};

const PinnedMesh kPinned[] = {
    {0, 4, 1, 0xa54cdb491e044b85ull, 0x30d77e22c5da0365ull},        // fullScreenQuad
    {1, 1683, 1512, 0x663be9f59da46d20ull, 0xaa4110ca3be45423ull},  // parkStreetLamp
    {15, 500, 384, 0xf750207790ef1643ull, 0xfc860b970b17b15eull},   // horizontalGuardRail
    {16, 2000, 1536, 0xe9201e620d85a078ull, 0xe843ffe4577db895ull}, // inclinedGuardRail
    {17, 24, 6, 0x96f8a8adf809fe01ull, 0x49684e18280b7d65ull},      // bridgeWingWall
    {18, 24, 6, 0x7e4db9b9758690adull, 0x49684e18280b7d65ull},      // bridgeEmbankmentSlope
    {19, 24, 6, 0x4dce1907eede12b5ull, 0x49684e18280b7d65ull},      // bridgeDeck
    {20, 125, 96, 0x65f79ac62b002bb8ull, 0x1c3280b709416ba5ull},    // bridgePillar
    {21, 425, 360, 0x5b3b66ab4068bc07ull, 0x654730e216f9acaeull},   // tallStreetLamp
    {22, 629, 576, 0x623e29ab706b3fdcull, 0xf978f9a660b04901ull},   // parkStreetLampEmissive
    {23, 325, 288, 0xf8f800ad68b55769ull, 0xcb277558ddc0f4f5ull},   // distantLight
    {32, 6241, 5640, 0x5f0badb60cb54af9ull, 0xa2eb8c0becbb511bull}, // cloverStreetLamp
    {33, 4116, 3840, 0x6e0e918e476907e9ull, 0x3503b88b1bc5b409ull}, // cloverStreetLampEmissive
};

TEST(MeshDigest, FnvOneA64KnownValues) {
    EXPECT_EQ(fnv1a64("", 0), 0xcbf29ce484222325ull);
    EXPECT_EQ(fnv1a64("a", 1), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(fnv1a64("foobar", 6), 0x85944171f73967e8ull);
}

TEST(MeshDigest, PinnedMeshesAreUnchanged) {
    MeshBuilder builder(kRecipeCapacity);
    for (const PinnedMesh& pin : kPinned) {
        const MeshDigest d = digestMesh(pin.index, builder);
        EXPECT_EQ(d.vertices, pin.vertices) << d.name;
        EXPECT_EQ(d.quads, pin.quads) << d.name;
        EXPECT_EQ(d.vertexHash, pin.vertexHash) << d.name;
        EXPECT_EQ(d.indexHash, pin.indexHash) << d.name;
    }
}

TEST(MeshDigest, InspectorLineIsOneJsonObject) {
    MeshBuilder builder(kRecipeCapacity);
    char line[512];
    const int n = formatMeshDigest(digestMesh(0, builder), line, sizeof line);
    EXPECT_STREQ(line,
                 "{\"index\":0,\"name\":\"fullScreenQuad\",\"vertices\":4,\"quads\":1,\"min\":[0,0,0],"
                 "\"max\":[1,1,0],\"vertexHash\":\"a54cdb491e044b85\",\"indexHash\":\"30d77e22c5da0365\"}");
    EXPECT_EQ(n, static_cast<int>(std::strlen(line)));
    // Floats keep every digit a float needs.
    const int m = formatMeshDigest(digestMesh(20, builder), line, sizeof line);
    EXPECT_NE(std::strstr(line, "\"min\":[-0.300000012,0,-36]"), nullptr) << line;
    // A short buffer is cut, never overrun.
    char small[16];
    EXPECT_EQ(formatMeshDigest(digestMesh(0, builder), small, sizeof small), 15);
    EXPECT_GT(m, 0);
}

TEST(MeshDigest, BuildingIsRepeatableInAReusedBuilder) {
    // The recipe builder's storage is never cleared: a second build over the first one's leftovers
    // must give the same bytes.
    MeshBuilder builder(kRecipeCapacity);
    const MeshDigest first = digestMesh(32, builder);
    digestMesh(23, builder);
    const MeshDigest second = digestMesh(32, builder);
    EXPECT_EQ(first.vertexHash, second.vertexHash);
    EXPECT_EQ(first.indexHash, second.indexHash);
    EXPECT_EQ(first.stride, 48);
}

}  // namespace
