#include "bake_hash.h"
#include "bake_noise.h"
#include "material_generators.h"
#include "material_math.h"

namespace velorin {

namespace bake {
namespace {

// The tile holds two by two form panels; each panel has four tie holes.
constexpr float kPanel = 0.5f;
constexpr float kJointHalfWidth = 2.5f / 2048.0f;
constexpr float kTieRadius = 13.0f / 2048.0f;

}  // namespace

// Cast-in-place concrete: form-panel joints, tie holes with run-off stains, bug-hole pores,
// slight tone differences between pours and water streaks.
void concretePixel(float u, float v, float texel, float out[5]) {
    // Joints run a quarter tile in from the edges, so none of them sits on the wrap-around seam.
    int px = static_cast<int>(fractf(u + 0.25f) / kPanel);
    int py = static_cast<int>(fractf(v + 0.25f) / kPanel);
    uint32_t panelId = hash2(static_cast<uint32_t>(px), static_cast<uint32_t>(py) + 100u);
    float panelTone = unitFloat(panelId) - 0.5f;

    float surface = 0.55f + 0.06f * tileFbm(u, v, 6, 6, 0.55f, 21u) + 0.04f * panelTone;
    // Board imprint: faint horizontal bands from the formwork.
    surface += 0.012f * tileNoise2(u, v, 3, 96, 22u);

    float joint = gridDistance(u - 0.25f, kPanel);
    float jointV = gridDistance(v - 0.25f, kPanel);
    if (jointV < joint) joint = jointV;
    float aa = texel;
    float groove = 1.0f - smoothstep(kJointHalfWidth, kJointHalfWidth + 1.5f * aa, joint);
    float lip = smoothstep(kJointHalfWidth + 6.0f * aa, kJointHalfWidth + 1.5f * aa, joint) * (1.0f - groove);

    // Tie holes sit on a quarter grid of each panel.
    float hu = (std::floor(u / (kPanel * 0.5f)) + 0.5f) * kPanel * 0.5f;
    float hv = (std::floor(v / (kPanel * 0.5f)) + 0.5f) * kPanel * 0.5f;
    float du = u - hu, dv = v - hv;
    float holeDist = std::sqrt(du * du + dv * dv);
    float hole = smoothstep(kTieRadius + aa, kTieRadius - aa, holeDist);
    float cone = clamp01(1.0f - holeDist / kTieRadius);
    float patch = smoothstep(kTieRadius * 2.2f, kTieRadius * 1.2f, holeDist);
    // Run-off below each hole (rows go down the picture, so below means larger v).
    float below = dv > 0.0f ? dv : 0.0f;
    float streakWidth = kTieRadius * (1.0f + 30.0f * below);
    float runoff =
        (dv > 0.0f ? 1.0f : 0.0f) * smoothstep(streakWidth, 0.0f, std::fabs(du)) * clamp01(1.0f - below / 0.18f);
    runoff *= 0.6f + 0.4f * tileNoise2(u, v, 64, 8, 23u);

    // Bug holes: small round pits where air was trapped against the form.
    CellSample p = tileCells(u, v, 110, 0.9f, 24u);
    float poreRadius = 0.06f + 0.16f * unitFloat(p.id);
    bool porePresent = unitFloat(hashU32(p.id)) < 0.35f;
    float pore = porePresent ? clamp01(1.0f - p.f1 / poreRadius) : 0.0f;
    CellSample fine = tileCells(u, v, 380, 0.9f, 25u);
    float finePore = unitFloat(fine.id) < 0.3f ? clamp01(1.0f - fine.f1 / 0.18f) : 0.0f;

    float height = surface + 0.02f * lip - 0.5f * groove - 0.45f * hole * (0.4f + 0.6f * cone) -
                   0.25f * std::sqrt(pore) - 0.08f * finePore;

    float streaks = smoothstep(0.1f, 0.7f, tileFbm2(u, v, 40, 3, 4, 0.5f, 26u)) *
                    smoothstep(0.2f, 0.6f, 0.5f + 0.5f * tileFbm(u, v, 2, 2, 0.5f, 27u));
    float mottling = tileFbm(u, v, 16, 5, 0.6f, 28u);

    Rgb base = {0.33f, 0.32f, 0.30f};
    base = scaleRgb(base, 1.0f + 0.18f * panelTone + 0.10f * mottling);
    base = mixRgb(base, {0.26f, 0.25f, 0.23f}, 0.5f * streaks);
    base = mixRgb(base, {0.22f, 0.17f, 0.12f}, 0.55f * runoff);
    base = mixRgb(base, {0.40f, 0.39f, 0.37f}, 0.6f * patch * (1.0f - hole));
    base = scaleRgb(base, 1.0f - 0.6f * hole - 0.5f * groove - 0.35f * pore - 0.15f * finePore);
    base = scaleRgb(base, 1.0f + 0.08f * lip);

    float rough = 0.88f + 0.05f * mottling - 0.12f * streaks - 0.1f * runoff + 0.1f * hole;

    storeTexel(out, height, base, rough);
}

}  // namespace bake

}  // namespace velorin
