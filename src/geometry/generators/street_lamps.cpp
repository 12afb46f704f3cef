#include "geometry/generators/generators.h"
#include "geometry/generators/shared_parts.h"
#include "math/mat4.h"
#include "math/scalar.h"

namespace velorin {

// Lamps are lathed solids standing at the origin: a tapered pole, a rounded cap and a head or
// shades from profiles. Profiles are (parameter, height, radius); the lathe sets the parameters.

namespace {

const ProfileKey kParkPole[] = {{0, 0, 1}, {0, 1, 0.9f}};
const ProfileKey kParkPoleCap[] = {{0, 0, 0.9f}, {0, 0.05f, 0.89f}, {0, 0.06f, 0.8f}, {0, 0.12f, 0}};
const ProfileKey kRoundedCylinder[] = {
    {0, 0, 0},    {0, 0, 0.9f},  {0, 0, 0.99f}, {0, 0.05f, 1}, {0, 0.2f, 1},
    {0, 0.8f, 1}, {0, 0.95f, 1}, {0, 1, 0.99f}, {0, 1, 0.9f},  {0, 1, 0},
};
const ProfileKey kTaperedPole[] = {{0, 0, 1}, {0, 0.5f, 0.9f}, {0, 1, 0.8f}};
const ProfileKey kPoleCap[] = {{0, 0, 1}, {0, 0.1f, 1}, {0, 0.2f, 0.85f}, {0, 0.2f, 0}};
const ProfileKey kCloverShade[] = {{0, 0, 1},         {0, 0.55f, 1}, {0, 0.85f, 0.98f},
                                   {0, 0.98f, 0.85f}, {0, 1, 0.5f},  {0, 1, 0}};
const ProfileKey kCloverDiffuser[] = {{0, 0.9f, 0},      {0, 0.9f, 0.5f},   {0, 0.88f, 0.85f}, {0, 0.8f, 0.93f},
                                      {0, 0.55f, 0.95f}, {0, 0.07f, 0.95f}, {0, 0, 1}};

// The pole-cap scale of the tall and clover lamps: the float just above 0.08, as the lamps use it.
constexpr float kPoleCapScale = 0.080000006f;
// The head's offset from the pole axis: the float just below 0.1.
constexpr float kHeadOffset = 0.099999994f;

}  // namespace

void generateParkStreetLamp(MeshBuilder& out, bool emissive) {
    MeshBuilder part(kScratchCapacity);
    out.clear();
    if (!emissive) {
        part.makeGrid(24, 10).lathe(kParkPole).scale(1, 1.5f, 1).translate(0, -0.5f, 0).scale(0.06f, 4.8f, 0.06f);
        out.append(part);
        part.makeGrid(24, 5).lathe(kParkPoleCap).scaleUniform(0.06f).translate(0, 4.8f, 0);
        out.append(part);
    }

    part.makeGrid(36, 16).lathe(kRoundedCylinder);
    if (emissive) {
        // The lamp panel: a flattened copy of the head that sits under it.
        part.scale(1.1f, 0.55f, 0.95f).translate(0.2f, 0.3f, 0);
    }
    part.scale(0.06f, 0.5f, 0.15f).rotate(-kHalfPi, kAxisZ).translate(kHeadOffset, 3.5f, 0);
    out.append(part);

    if (!emissive) {
        part.makeGrid(36, 16)
            .lathe(kRoundedCylinder)
            .translate(0, -0.5f, 0)
            .rotate(0.08726647f, kAxisY)
            .scale(0.064f, 0.084f, 0.064f)
            .forEachVertex([](VertexArrays& a, int32_t v) {
                // Stretch the half facing the head so the bracket reaches it.
                if (a.positions[v].x > 0.0f) a.positions[v].x = a.positions[v].x + 0.1f;
            })
            .translate(0, 3.5f, 0);
        out.append(part);
    }
    finishSurface(out, 1.0f);
}

void generateParkStreetLamp(MeshBuilder& out) { generateParkStreetLamp(out, false); }
void generateParkStreetLampEmissive(MeshBuilder& out) { generateParkStreetLamp(out, true); }

void generateTallStreetLamp(MeshBuilder& out) {
    MeshBuilder part(kScratchCapacity);
    out.clear();
    part.makeGrid(24, 10).lathe(kTaperedPole).scale(0.1f, 6, 0.1f);
    out.append(part);
    part.makeGrid(24, 5).lathe(kPoleCap).scaleUniform(kPoleCapScale).translate(0, 6, 0);
    out.append(part);
    finishSurface(out, 1.0f);
}

void generateCloverStreetLamp(MeshBuilder& out, bool emissive) {
    MeshBuilder part(kScratchCapacity);
    out.clear();
    if (!emissive) {
        part.makeGrid(24, 10).lathe(kTaperedPole).scale(0.1f, 10, 0.1f);
        out.append(part);
        part.makeGrid(24, 5).lathe(kPoleCap).scaleUniform(kPoleCapScale).translate(0, 10, 0);
        out.append(part);

        MeshBuilder arm(kScratchCapacity);
        arm.makeGrid(12, 24).translate(0, 0, 0.03f).revolve().scale(1, 0.5f, 1);
        part.makeGrid(24, 3).lathe(kPoleCap).scaleUniform(0.03f);
        arm.append(part, translation(0, 0.5f, 0));
        // Outward and down at 45 degrees towards +x, from the top of the pole.
        arm.rotate(-2.3561945f, kAxisZ).translate(0, 9.65f, 0);
        const float turns[4] = {0.7853982f, 2.3561945f, 3.926991f, 5.4977875f};
        for (float turn : turns) out.append(arm, axisRotation(turn, kAxisY));
    }

    if (emissive) {
        part.makeGrid(48, 20).lathe(kCloverDiffuser);
    } else {
        part.makeGrid(48, 20).lathe(kCloverShade);
    }
    part.scale(0.4f, 0.32f, 0.4f);
    const Vec3 shades[4] = {{0.5f, 9, 0.5f}, {-0.5f, 9, -0.5f}, {-0.5f, 9, 0.5f}, {0.5f, 9, -0.5f}};
    for (const Vec3& at : shades) out.append(part, translation(at));
    finishSurface(out, 1.0f);
}

void generateCloverStreetLamp(MeshBuilder& out) { generateCloverStreetLamp(out, false); }
void generateCloverStreetLampEmissive(MeshBuilder& out) { generateCloverStreetLamp(out, true); }

void generateDistantLight(MeshBuilder& out) {
    // A tube revolved a second time about the axis it was laid along: a sphere traced twice.
    out.makeGrid(24, 12).translate(0, 0, 0.5f).revolve().rotate(kHalfPi, kAxisZ).revolve();
    finishSurface(out, 1.0f);
}

}  // namespace velorin
