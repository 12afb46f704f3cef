#include <cmath>

#include "geometry/generators/generators.h"
#include "geometry/generators/shared_parts.h"
#include "math/mat4.h"
#include "math/noise.h"
#include "math/scalar.h"

namespace velorin {

// Objects of the street and the lamp row. Boxes with rounded edges start as a small lathed solid,
// turned by half a grid column so that no rim vertex sits on the x or z axis, whose vertices are
// then pushed away from the axis by a fixed amount per direction: the small solid's rounded rim
// becomes the rounded edges of a large box.

namespace {

const ProfileKey kRoundedDrum[] = {{0, 0, 0},    {0, 0, 0.8f}, {0, 0, 0.9f}, {0, 0.1f, 1}, {0, 0.5f, 1},
                                   {0, 0.9f, 1}, {0, 1, 0.9f}, {0, 1, 0.8f}, {0, 1, 0}};
const ProfileKey kBlockDrum[] = {{0, 0, 0},    {0, 0, 0.8f}, {0, 0, 0.9f}, {0, 0.1f, 1},
                                 {0, 0.9f, 1}, {0, 1, 0.9f}, {0, 1, 0.8f}, {0, 1, 0}};
const ProfileKey kCapsuleRod[] = {{0, 0, 0}, {0, 0, 0.9f}, {0, 0.05f, 1}, {0, 0.95f, 1}, {0, 1, 0.9f}, {0, 1, 0}};
const ProfileKey kHorn[] = {
    {0, 0, 0},         {0, 0, 0.2f},     {0, 0.05f, 0.25f}, {0, 0.5f, 0.4f},   {0, 0.5f, 0.6f},  {0, 0.15f, 0.78f},
    {0, 0, 0.95f},     {0, 0, 1},        {0, 0.02f, 1},     {0, 0.02f, 0.95f}, {0, 0.17f, 0.8f}, {0, 0.5f, 0.65f},
    {0, 0.5f, 0.65f},  {0, 0.5f, 0.7f},  {0, 0.55f, 0.7f},  {0, 0.55f, 0.55f}, {0, 0.91f, 0.5f}, {0, 0.91f, 0.42f},
    {0, 0.95f, 0.42f}, {0, 0.95f, 0.5f}, {0, 1, 0.42f},     {0, 1, 0},
};
const ProfileKey kSignPuck[] = {
    {0, 0.05f, 0}, {0, 0.05f, 0.2f},  {0, 0.06f, 0.25f}, {0, 0, 0.25f}, {0, 0, 0.9f}, {0, 0.1f, 1},
    {0, 0.2f, 1},  {0, 0.25f, 0.7f},  {0, 0.75f, 0.7f},  {0, 0.8f, 1},  {0, 0.9f, 1}, {0, 1, 0.9f},
    {0, 1, 0.25f}, {0, 0.94f, 0.25f}, {0, 0.95f, 0.2f},  {0, 0.95f, 0},
};
const ProfileKey kLippedRing[] = {{0, 0, 0.9f}, {0, 0, 0.95f}, {0, 0.05f, 1}, {0, 0.2f, 1},
                                  {0, 0.8f, 1}, {0, 0.95f, 1}, {0, 1, 0.95f}, {0, 1, 0.9f}};
const ProfileKey kPlainTube[] = {{0, 0, 1}, {0, 1, 1}};

// Moves every vertex away from the axis planes by a fixed amount per axis. Axes without an amount
// are left alone (not even a -0 becomes +0).
struct PushOut {
    float dx, dy, dz;

    void operator()(VertexArrays& a, int32_t v) const {
        Vec3& p = a.positions[v];
        if (dx != 0.0f) p.x = p.x + dx * pushSign(p.x);
        if (dy != 0.0f) p.y = p.y + dy * pushSign(p.y);
        if (dz != 0.0f) p.z = p.z + dz * pushSign(p.z);
    }
};

constexpr PushOut kSpeakerPlate{0.2f, 0, 0.12f};
constexpr PushOut kSpeakerConeMount{0.06f, 0, 0.06f};
constexpr PushOut kSpeakerClamp{0.03f, 0, 0.102f};
constexpr PushOut kSpeakerEar{0.1f, 0, 0};
constexpr PushOut kSignBracket{0.012f, 0.015f, 0};
constexpr PushOut kSignBox{0.175f, 0, 0.4f};
constexpr PushOut kBlock{0.43f, 0, 1.98f};

// Half the angle between two grid columns of the parts below.
constexpr float kHalfColumn12 = 0.2617994f;   // 15 degrees
constexpr float kHalfColumn16 = 0.1963495f;   // 11.25 degrees
constexpr float kHalfColumn24 = 0.1308997f;   // 7.5 degrees
constexpr float kHalfColumn36 = 0.08726647f;  // 5 degrees

// A rounded box from a 12-column drum, turned to lie along x and moved into place.
void appendSpeakerBlock(MeshBuilder& out, MeshBuilder& part, int32_t rows, Vec3 size, const PushOut& push,
                        Vec3 offset) {
    part.makeGrid(12, rows).lathe(kRoundedDrum).rotate(kHalfColumn12, kAxisY).scale(size).forEachVertex(push);
    part.rotate(-kHalfPi, kAxisZ).translate(offset);
    out.append(part);
}

}  // namespace

void generateFloor(MeshBuilder& out) {
    out.makeGrid(100, 100).rotate(-kHalfPi, kAxisX).translate(-0.5f, 0, 0.9f).scale(20, 1, 200);
    finishSurface(out, 0.333f);
}

void generateGrass(MeshBuilder& out) {
    out.makeGrid(64, 1024).rotate(-kHalfPi, kAxisX).scale(10, 1, 100).displaceHeights([](float x, float z) {
        const Vec2 p{x, z};
        return 0.15f * fractalNoise(p, 4, 4.0f, 2.0f, 1.0f) + 0.5f * fractalNoise(p, 2, 0.1f, 2.0f, 1.0f);
    });
    finishSurface(out, 1.0f);
}

void generateConcreteBlock(MeshBuilder& out) {
    MeshBuilder part(kScratchCapacity);
    out.clear();
    part.makeGrid(36, 16)
        .lathe(kBlockDrum)
        .rotate(kHalfColumn36, kAxisY)
        .scale(0.02f, 0.4f, 0.02f)
        .forEachVertex(kBlock);
    out.append(part);
    finishSurface(out, 1.0f);
}

void generateStreetSpeaker(MeshBuilder& out) {
    MeshBuilder part(kScratchCapacity);
    out.clear();
    // Plate, cone mount and clamp: rounded boxes lying along x.
    appendSpeakerBlock(out, part, 5, Vec3{0.01f, 0.01f, 0.01f}, kSpeakerPlate, Vec3{0, 0.22f, 0});
    appendSpeakerBlock(out, part, 10, Vec3{0.02f, 0.06f, 0.02f}, kSpeakerConeMount, Vec3{0.01f, 0.28f, 0});
    appendSpeakerBlock(out, part, 10, Vec3{0.01f, 0.02f, 0.01f}, kSpeakerClamp, Vec3{0.01f, 0.07f, 0});
    part.makeGrid(16, 7)
        .lathe(kRoundedDrum)
        .rotate(kHalfColumn16, kAxisY)
        .scale(0.025f, 0.01f, 0.025f)
        .forEachVertex(kSpeakerEar)
        .rotate(-kHalfPi, kAxisX);
    out.append(part, translation(0.125f, 0.07f, 0.11f));
    out.append(part, translation(0.125f, 0.07f, -0.11f));
    part.makeGrid(12, 5).lathe(kCapsuleRod).translate(0, -0.5f, 0).scale(0.012f, 0.23f, 0.012f).rotate(kHalfPi, kAxisX);
    out.append(part, translation(0.22f, 0.07f, 0));
    part.makeGrid(48, 100).lathe(kHorn).scale(0.13f, 0.44f, 0.13f);
    out.append(part, translation(0.3f, -0.14f, 0) * axisRotation(0.4f, kAxisZ));
    finishSurface(out, 1.0f);
}

MeshBuilder& makeExitSignPuck(MeshBuilder& b) {
    return b.makeGrid(24, 40).lathe(kSignPuck).rotate(kHalfColumn24, kAxisY).translate(0, -0.5f, 0);
}

bool isExitSignWindowFace(const MeshBuilder& puck, int32_t first) {
    for (int32_t k = 0; k < 4; ++k) {
        const Vec3 p = puck.positions[puck.indices[first + k]];
        if (absf(p.y) < 0.46f && std::sqrt(p.x * p.x + p.z * p.z) < 0.22f) return true;
    }
    return false;
}

void generateExitSign(MeshBuilder& out, bool emissive) {
    MeshBuilder part(kScratchCapacity);
    out.clear();
    // The housing keeps every face but the windows; the emissive variant keeps only the windows.
    // Walking backwards means each face moved into a freed place has already been tested.
    makeExitSignPuck(part);
    for (int32_t first = part.indices.count - 4; first >= 0; first -= 4) {
        if (isExitSignWindowFace(part, first) != emissive) part.deleteFace(first);
    }
    part.scale(0.03f, 0.12f, 0.03f).forEachVertex(kSignBox).rotate(-kHalfPi, kAxisZ).translate(0, 0, 0.65f);
    out.append(part);
    if (!emissive) {
        part.makeGrid(36, 20).lathe(kLippedRing).translate(0, -0.5f, 0).scale(0.1f, 0.04f, 0.1f);
        out.append(part, translation(0, -0.07f, 0));
        out.append(part, translation(0, 0.07f, 0));
        part.makeGrid(16, 4)
            .lathe(kPlainTube)
            .rotate(kHalfColumn16, kAxisY)
            .translate(0, -0.5f, 0)
            .scale(0.002f, 0.2f, 0.002f)
            .rotate(kHalfPi, kAxisX)
            .forEachVertex(kSignBracket);
        out.append(part, translation(0, -0.07f, 0.15f));
        out.append(part, translation(0, 0.07f, 0.15f));
    }
    out.computeNormals().projectBoxUVs(2.0f).forEachVertex([](VertexArrays& a, int32_t v) {
        Vec2& uv = a.texcoords[v];
        uv = Vec2{uv.x * 0.6f - 0.25f, uv.y * 1.3f + 0.5f};
    });
    out.computeTangents();
}

void generateExitSign(MeshBuilder& out) { generateExitSign(out, false); }

void generateExitSignEmissive(MeshBuilder& out) { generateExitSign(out, true); }

}  // namespace velorin
