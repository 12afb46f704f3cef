#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "generated_mesh.h"
#include "geometry/generators/generators.h"

namespace velorin {

// Concrete block (24), grass (25), floor (31), street speaker (34) and the exit sign with its
// emissive windows (35, 36).

namespace {

constexpr float kEps = 1e-5f;

TEST(Floor, FlatGridFromMinusTenToTenAndMinusTwentyTo180) {
    const GeneratedMesh m(MeshRow::Floor);
    ASSERT_EQ(m.vertices(), 101 * 101);
    EXPECT_NEAR(m.bounds.min.x, -10.0f, kEps);
    EXPECT_NEAR(m.bounds.max.x, 10.0f, kEps);
    EXPECT_NEAR(m.bounds.min.z, -20.0f, 1e-4f);
    EXPECT_NEAR(m.bounds.max.z, 180.0f, 1e-4f);
    EXPECT_NEAR(m.bounds.min.y, 0.0f, 1e-5f);
    EXPECT_NEAR(m.bounds.max.y, 0.0f, 1e-5f);
    // Texture coordinates repeat about every three metres.
    const Vec3 p = m.position(101 * 50 + 100);
    EXPECT_NEAR(m.builder->texcoords[101 * 50 + 100].x, p.x * 0.333f, 1e-5f);
}

TEST(Grass, NoisyStripOverTenByOneHundredMetres) {
    const GeneratedMesh m(MeshRow::Grass);
    ASSERT_EQ(m.vertices(), 65 * 1025);
    EXPECT_NEAR(m.bounds.min.x, 0.0f, kEps);
    EXPECT_NEAR(m.bounds.max.x, 10.0f, kEps);
    EXPECT_NEAR(m.bounds.min.z, -100.0f, 1e-4f);
    EXPECT_NEAR(m.bounds.max.z, 0.0f, 1e-4f);
    // Two octave sums of gain 1 are averages of noise values: the relief stays within the weights.
    EXPECT_GT(m.bounds.min.y, -0.65f * 1.5f);
    EXPECT_LT(m.bounds.max.y, 0.65f * 1.5f);
    EXPECT_GT(m.bounds.max.y - m.bounds.min.y, 0.1f);
    // Grid vertex (0, 0) is at the lattice origin, where every octave vanishes.
    EXPECT_NEAR(m.position(0).y, 0.0f, 1e-6f);
}

TEST(ConcreteBlock, CapCentresStayOnTheAxisAndEveryRimVertexIsPushed) {
    const GeneratedMesh m(MeshRow::ConcreteBlock);
    ASSERT_EQ(m.vertices(), 37 * 17);
    const float onAxis = 1.52587890625e-05f * 0.02f;
    for (int32_t v = 0; v < m.vertices(); ++v) {
        const Vec3 p = m.position(v);
        const int32_t row = v / 37;
        if (row == 0 || row == 16) {  // the closed caps' centres
            EXPECT_LE(std::fabs(p.x), onAxis * 1.0001f) << v;
            EXPECT_LE(std::fabs(p.z), onAxis * 1.0001f) << v;
        } else {
            EXPECT_GE(std::fabs(p.x), 0.43f) << v;
            EXPECT_GE(std::fabs(p.z), 1.98f) << v;
        }
    }
    EXPECT_NEAR(m.bounds.max.x, 0.45f, 1e-3f);
    EXPECT_NEAR(m.bounds.min.x, -0.45f, 1e-3f);
    EXPECT_NEAR(m.bounds.max.z, 2.0f, 1e-3f);
    EXPECT_NEAR(m.bounds.min.z, -2.0f, 1e-3f);
    EXPECT_NEAR(m.bounds.min.y, 0.0f, 1e-2f);
    EXPECT_NEAR(m.bounds.max.y, 0.4f, 1e-2f);
}

TEST(StreetSpeaker, PlateAndHornInPlace) {
    const GeneratedMesh m(MeshRow::StreetSpeaker);
    ASSERT_EQ(m.vertices(), 5663);
    // Plate: a 12 x 5 drum laid along x, 0.41 tall and 0.25 deep around (0.005, 0.22, 0).
    const Box plate = m.partBounds(0, 78);
    EXPECT_NEAR(0.5f * (plate.min.y + plate.max.y), 0.22f, 1e-4f);
    EXPECT_NEAR(plate.max.y - plate.min.y, 0.42f, 1e-3f);
    EXPECT_NEAR(plate.max.z - plate.min.z, 0.26f, 1e-3f);
    EXPECT_LT(plate.max.x - plate.min.x, 0.012f);
    // Ears: 17 x 8 grids after plate (78), cone mount and clamp (143 each). Each is 0.01 thick,
    // turned to reach from its placement at z = +-0.11 towards -z.
    const Box ear1 = m.partBounds(364, 136);
    const Box ear2 = m.partBounds(500, 136);
    EXPECT_NEAR(ear1.max.z, 0.11f, 1e-4f);
    EXPECT_NEAR(ear1.min.z, 0.1f, 1e-4f);
    EXPECT_NEAR(ear2.max.z, -0.11f, 1e-4f);
    EXPECT_NEAR(ear2.min.z, -0.12f, 1e-4f);
    EXPECT_NEAR(ear1.max.x - ear1.min.x, 0.25f, 2e-3f);  // pushed out along x
    // The horn (the last 49 x 101 vertices) tilts by 0.4 about z before it moves: its base centre
    // sits at (0.3, -0.14, 0) and its mouth centre 0.44 further along the tilted axis.
    const int32_t horn = 5663 - 49 * 101;
    const Vec3 base = m.position(horn);
    const Vec3 mouth = m.position(5662);
    EXPECT_NEAR(base.x, 0.3f, 1e-5f);
    EXPECT_NEAR(base.y, -0.14f, 1e-5f);
    EXPECT_NEAR(mouth.x, 0.3f - 0.44f * std::sin(0.4f), 1e-5f);
    EXPECT_NEAR(mouth.y, -0.14f + 0.44f * std::cos(0.4f), 1e-5f);
    EXPECT_NEAR(mouth.z, 0.0f, 1e-5f);
}

// The exit sign's housing and windows come from one lathed puck split by the window test.
struct PuckSplit {
    int32_t faces = 0;
    int32_t windowFaces = 0;
    int32_t windowVertices = 0;  // distinct vertices of the window faces
};

PuckSplit splitPuck() {
    MeshBuilder puck(kScratchCapacity);
    makeExitSignPuck(puck);
    PuckSplit s;
    s.faces = puck.indices.count / 4;
    std::vector<bool> used(puck.positions.count, false);
    for (int32_t f = 0; f < puck.indices.count; f += 4) {
        if (!isExitSignWindowFace(puck, f)) continue;
        ++s.windowFaces;
        for (int32_t k = 0; k < 4; ++k) used[puck.indices[f + k]] = true;
    }
    for (bool u : used) s.windowVertices += u ? 1 : 0;
    return s;
}

TEST(ExitSign, PuckSpansMinusHalfToHalfWithWindowsInBothFaces) {
    MeshBuilder puck(kScratchCapacity);
    makeExitSignPuck(puck);
    ASSERT_EQ(puck.positions.count, 25 * 41);
    Box box{puck.positions[0], puck.positions[0]};
    int32_t upper = 0, lower = 0;
    for (int32_t v = 0; v < puck.positions.count; ++v) extend(box, puck.positions[v]);
    for (int32_t f = 0; f < puck.indices.count; f += 4) {
        if (!isExitSignWindowFace(puck, f)) continue;
        (puck.positions[puck.indices[f]].y > 0.0f ? upper : lower) += 1;
    }
    EXPECT_NEAR(box.min.y, -0.5f, 0.01f);
    EXPECT_NEAR(box.max.y, 0.5f, 0.01f);
    EXPECT_GT(lower, 0);
    EXPECT_EQ(upper, lower);  // the profile is symmetric about its middle
}

TEST(ExitSign, HousingAndWindowsSplitThePucksFaces) {
    const PuckSplit split = splitPuck();
    ASSERT_GT(split.windowFaces, 0);
    ASSERT_LT(split.windowFaces, split.faces);
    const GeneratedMesh housing(MeshRow::ExitSign);
    const GeneratedMesh windows(MeshRow::ExitSignEmissive);
    // Housing: the puck without its windows, two rings (36 x 20) and two brackets (16 x 4).
    EXPECT_EQ(housing.faces(), split.faces - split.windowFaces + 2 * 36 * 20 + 2 * 16 * 4);
    EXPECT_EQ(windows.faces(), split.windowFaces);
    // Compaction leaves exactly the vertices the window faces use.
    EXPECT_EQ(windows.vertices(), split.windowVertices);
    EXPECT_FALSE(windows.builder->facesRemoved);
    std::vector<bool> used(windows.vertices(), false);
    for (int32_t i = 0; i < windows.builder->indices.count; ++i) used[windows.builder->indices[i]] = true;
    for (int32_t v = 0; v < windows.vertices(); ++v) EXPECT_TRUE(used[v]) << v;
}

TEST(ExitSign, BoundsStillCoverTheVerticesCompactionRemoved) {
    const GeneratedMesh windows(MeshRow::ExitSignEmissive);
    // The housing pushed out into a box 0.41 by 0.86 stands on x = 0, centred at z = 0.65; the
    // windows alone reach less far in y and z.
    Box kept{windows.position(0), windows.position(0)};
    for (int32_t v = 0; v < windows.vertices(); ++v) extend(kept, windows.position(v));
    EXPECT_NEAR(windows.bounds.max.y, 0.205f, 2e-3f);
    EXPECT_NEAR(windows.bounds.min.y, -0.205f, 2e-3f);
    EXPECT_NEAR(windows.bounds.min.z, 0.65f - 0.43f, 2e-3f);
    EXPECT_NEAR(windows.bounds.max.z, 0.65f + 0.43f, 2e-3f);
    EXPECT_NEAR(windows.bounds.max.x, 0.06f, 2e-3f);
    EXPECT_LT(kept.max.y, windows.bounds.max.y - 0.01f);
    EXPECT_LT(kept.max.z, windows.bounds.max.z - 0.01f);
    // Windows face -x and +x: their floors lie at x = -0.054 and +0.054.
    EXPECT_NEAR(kept.max.x, 0.054f, 1e-3f);
    EXPECT_NEAR(kept.min.x, -0.054f, 1e-3f);
}

}  // namespace

namespace {

TEST(AppendDeletedFaces, ResultNeedsCompactionWhenAPartLostFaces) {
    MeshBuilder part(kSmallScratchCapacity);
    MeshBuilder out(kSmallScratchCapacity);
    part.makeCubeFaces(63);
    out.append(part);
    EXPECT_FALSE(out.facesRemoved);
    part.deleteFace(0);
    out.append(part);
    EXPECT_TRUE(out.facesRemoved);
    out.compact();
    EXPECT_EQ(out.positions.count, 24 + 20);
}

}  // namespace

}  // namespace velorin
