/*
 * Builds pinned meshes through one shared recipe builder, digests their vertex and index data, and
 * compares counts and hashes with recorded values. The hash function is first checked on known
 * inputs, so a wrong pin can be told from a wrong hash. Further tests fix the one-line JSON text
 * made from a digest, its behaviour in a short buffer, and the rule that storage left over from an
 * earlier build must not change a later one.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "geometry/mesh_digest.h"
#include "geometry/mesh_table.h"

namespace velorin {

// Pinned fingerprints of every mesh of the table, each checked against its stated facts by the
// generator tests before it was pinned. Any change to
// their geometry, however small, fails here on purpose: compare `velorin-inspect meshes` before and
// after, and update a row only when the change is meant.

namespace {

// Counts stand beside the hashes so that a failure tells its kind: equal counts with a different
// vertex hash mean moved or altered vertices, while different counts mean another tessellation or
// part list.
struct PinnedMesh {
    MeshRow row;
    int32_t vertices;
    int32_t quads;
    uint64_t vertexHash;
    uint64_t indexHash;
};

// Rows are looked up by their enum value, so the order here does not matter, but a new mesh is
// covered once it gets its own entry. Equal index hashes are expected where meshes share a face
// list: the wing wall, embankment slope and deck are each 24 vertices and 6 quads, differing in
// vertex data alone.
const PinnedMesh kPinned[] = {
    {MeshRow::FullScreenQuad, 4, 1, 0xa54cdb491e044b85ull, 0x30d77e22c5da0365ull},
    {MeshRow::ParkStreetLamp, 1683, 1512, 0x663be9f59da46d20ull, 0xaa4110ca3be45423ull},
    {MeshRow::HalfPipePlatform, 2425, 2310, 0x1d1ad1c68f62c6fdull, 0x1fc16817f068ee4dull},
    {MeshRow::HalfPipeFence, 750, 576, 0x2d3f0e7a1228bdf0ull, 0x5bdedccc921fcb8bull},
    {MeshRow::SkateParkGround, 72, 54, 0x4c6bcd07aeab4585ull, 0xc62825114e329145ull},
    {MeshRow::SkateParkWall, 348, 252, 0x254cbac1806dcff2ull, 0xca08f9496c7253a2ull},
    {MeshRow::TrapezoidWall, 1740, 1260, 0x13c19fa6549f1148ull, 0x76dcb8c56126f1e8ull},
    {MeshRow::RampComplex, 609, 524, 0xed5da33a7942d550ull, 0xe76e5e04e7255a85ull},
    {MeshRow::TrashCan, 550, 432, 0x19520cce9ad95019ull, 0x8954f419a0aa15c2ull},
    {MeshRow::Bench, 398, 300, 0x3904b82489aea2edull, 0xf3158f6bab7ba2a5ull},
    {MeshRow::AsphaltGroundPatch, 20584, 20191, 0x1bfed4036e4e67a2ull, 0xfebe3a64d47e6009ull},
    {MeshRow::LeftDirtGroundPatch, 32868, 32438, 0xead152ded87add09ull, 0xcf529a69620f61f5ull},
    {MeshRow::RightDirtGroundPatch, 22244, 21846, 0xc19502fc1e78ec37ull, 0xcd67b73d64a758adull},
    {MeshRow::WhiteStrip, 130, 64, 0x9567ea5546755a9dull, 0xd4c52f9570a5ce25ull},
    {MeshRow::SkateParkGuardRail, 250, 192, 0x4718ddbf748295edull, 0xc02309d551510335ull},
    {MeshRow::HorizontalGuardRail, 500, 384, 0xf750207790ef1643ull, 0xfc860b970b17b15eull},
    {MeshRow::InclinedGuardRail, 2000, 1536, 0xe9201e620d85a078ull, 0xe843ffe4577db895ull},
    {MeshRow::BridgeWingWall, 24, 6, 0x96f8a8adf809fe01ull, 0x49684e18280b7d65ull},
    {MeshRow::BridgeEmbankmentSlope, 24, 6, 0x7e4db9b9758690adull, 0x49684e18280b7d65ull},
    {MeshRow::BridgeDeck, 24, 6, 0x4dce1907eede12b5ull, 0x49684e18280b7d65ull},
    {MeshRow::BridgePillar, 125, 96, 0x65f79ac62b002bb8ull, 0x1c3280b709416ba5ull},
    {MeshRow::TallStreetLamp, 425, 360, 0x5b3b66ab4068bc07ull, 0x654730e216f9acaeull},
    {MeshRow::ParkStreetLampEmissive, 629, 576, 0x623e29ab706b3fdcull, 0xf978f9a660b04901ull},
    {MeshRow::DistantLight, 325, 288, 0xf8f800ad68b55769ull, 0xcb277558ddc0f4f5ull},
    {MeshRow::ConcreteBlock, 629, 576, 0x7639d22a4a369605ull, 0xf978f9a660b04901ull},
    {MeshRow::Grass, 66625, 65536, 0x42d3c82f5aed9853ull, 0x82715a2cb22bc8adull},
    {MeshRow::Fence, 960, 720, 0x2ff0d99457b11847ull, 0x18de3db03cffdee5ull},
    {MeshRow::RoadEmbankment, 151601, 150000, 0x441a9f5f135727a8ull, 0x41e57d5ef7650e60ull},
    {MeshRow::PedestrianFigure, 298, 288, 0xa610079429b73e5bull, 0x19338c80ec5fd795ull},
    {MeshRow::DirtPatch, 70224, 69561, 0x159a35565fb59309ull, 0x6f5a6932bdcfd68cull},
    {MeshRow::CatenaryMast, 724, 582, 0x1a334734f723aeebull, 0x84aa5b0fa2c2c00dull},
    {MeshRow::Floor, 10201, 10000, 0x6b993a0a7b044248ull, 0x2ce0e768dda6efedull},
    {MeshRow::CloverStreetLamp, 6241, 5640, 0x5f0badb60cb54af9ull, 0xa2eb8c0becbb511bull},
    {MeshRow::CloverStreetLampEmissive, 4116, 3840, 0x6e0e918e476907e9ull, 0x3503b88b1bc5b409ull},
    {MeshRow::StreetSpeaker, 5663, 5384, 0xecfebfe40884a8cfull, 0xb6bac06c5396e06dull},
    {MeshRow::ExitSign, 2549, 2336, 0xc30851690502593aull, 0x79f1823df9fd6a07ull},
    {MeshRow::ExitSignEmissive, 250, 192, 0x327d4436cb3ef21full, 0x98ab06f411c105b5ull},
};

// A length of 0 reads no bytes and must return the FNV-1a starting value. The other two are the
// standard results for one byte and for six.
TEST(MeshDigest, FnvOneA64KnownValues) {
    EXPECT_EQ(fnv1a64("", 0), 0xcbf29ce484222325ull);
    EXPECT_EQ(fnv1a64("a", 1), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(fnv1a64("foobar", 6), 0x85944171f73967e8ull);
}

TEST(MeshDigest, PinnedMeshesAreUnchanged) {
    // One builder has to hold the largest row: the road embankment needs 151601 vertices and
    // 150000 * 4 = 600000 indices.
    MeshBuilder builder(kRecipeCapacity);
    for (const PinnedMesh& pin : kPinned) {
        const MeshDigest d = digestMesh(pin.row, builder);
        // Expectations do not stop the loop, so a single run reports each changed mesh by name.
        EXPECT_EQ(d.vertices, pin.vertices) << d.name;
        EXPECT_EQ(d.quads, pin.quads) << d.name;
        EXPECT_EQ(d.vertexHash, pin.vertexHash) << d.name;
        EXPECT_EQ(d.indexHash, pin.indexHash) << d.name;
    }
}

TEST(MeshDigest, InspectorLineIsOneJsonObject) {
    MeshBuilder builder(kRecipeCapacity);
    char line[512];
    const int n = formatMeshDigest(digestMesh(MeshRow::FullScreenQuad, builder), line, sizeof line);
    EXPECT_STREQ(line,
                 "{\"index\":0,\"name\":\"fullScreenQuad\",\"vertices\":4,\"quads\":1,\"min\":[0,0,0],"
                 "\"max\":[1,1,0],\"vertexHash\":\"a54cdb491e044b85\",\"indexHash\":\"30d77e22c5da0365\"}");
    // The returned length leaves out the terminating null.
    EXPECT_EQ(n, static_cast<int>(std::strlen(line)));
    // Floats keep every digit a float needs.
    const int m = formatMeshDigest(digestMesh(MeshRow::BridgePillar, builder), line, sizeof line);
    // The stored float nearest -0.3 prints as -0.300000012: nine significant digits are enough to
    // read the same float back.
    EXPECT_NE(std::strstr(line, "\"min\":[-0.300000012,0,-36]"), nullptr) << line;
    // A short buffer is cut, never overrun.
    char small[16];
    // Sixteen bytes hold 15 characters and the terminator. The result is the length written, not
    // the length the full text would need as with snprintf.
    EXPECT_EQ(formatMeshDigest(digestMesh(MeshRow::FullScreenQuad, builder), small, sizeof small), 15);
    EXPECT_GT(m, 0);
}

TEST(MeshDigest, BuildingIsRepeatableInAReusedBuilder) {
    // The recipe builder's storage is never cleared: a second build over the first one's leftovers
    // must give the same bytes.
    MeshBuilder builder(kRecipeCapacity);
    const MeshDigest first = digestMesh(MeshRow::CloverStreetLamp, builder);
    // A small mesh in between (325 vertices against 6241) overwrites the start of the storage and
    // leaves the lamp's tail behind, so the second build meets mixed leftovers.
    digestMesh(MeshRow::DistantLight, builder);
    const MeshDigest second = digestMesh(MeshRow::CloverStreetLamp, builder);
    EXPECT_EQ(first.vertexHash, second.vertexHash);
    EXPECT_EQ(first.indexHash, second.indexHash);
    // Position 12, normal 12, tangent 16 and texture coordinate 8 bytes add up to 48.
    EXPECT_EQ(first.stride, 48);
}

}  // namespace

}  // namespace velorin
