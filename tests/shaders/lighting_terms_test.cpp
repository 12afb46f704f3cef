// The lighting terms of the shared GLSL snippets, evaluated on the GPU and compared with a CPU
// evaluation of the same formulas written independently here.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cpu_lighting.h"
#include "glsl_probe.h"

namespace velorin {

namespace {

using namespace cpu;

// Tolerance relative to the magnitude, with an absolute floor for values near zero.
void expectNear(float expected, float actual, const std::string& what) {
    EXPECT_NEAR(actual, expected, 2e-4f * std::max(1.0f, std::fabs(expected))) << what;
}

// ---- BRDF -------------------------------------------------------------------------------------

struct BrdfCase {
    V3 V, L, N, albedo;
    float f0, roughness;
};

const BrdfCase kBrdfCases[] = {
    {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0.8f, 0.5f, 0.2f}, 0.04f, 0.5f},  // head-on
    {{0.3f, 0.1f, 1}, {-0.5f, 0.2f, 1}, {0, 0, 1}, {0.7f, 0.7f, 0.7f}, 0.04f, 0.3f},
    {{1, 0, 0.2f}, {-1, 0.1f, 0.3f}, {0, 0, 1}, {0.5f, 0.6f, 0.9f}, 0.04f, 0.8f},  // grazing
    {{0.2f, 0.9f, 0.4f}, {0.1f, -0.3f, 1}, {0.1f, 0.2f, 1}, {0.9f, 0.1f, 0.1f}, 0.9f, 0.15f},
    {{0, 1, 1}, {0, -1, 1}, {0, 0, 1}, {0.3f, 0.3f, 0.3f}, 0.04f, 1.0f},  // mirror pair, rough
    {{0, 0, 1}, {0, 0, -1}, {0, 0, 1}, {0.6f, 0.6f, 0.6f}, 0.04f, 0.5f},  // light below
};

TEST_F(GlslProbeTest, BrdfTermsMatchTheirFormulas) {
    std::vector<ProbeInputs> cases;
    for (const BrdfCase& c : kBrdfCases)
        cases.push_back({c.V.x, c.V.y, c.V.z, c.f0, c.L.x, c.L.y, c.L.z, 0, c.N.x, c.N.y, c.N.z, 0, c.albedo.x,
                         c.albedo.y, c.albedo.z, c.roughness});
    const std::string setup =
        "vec3 V = normalize(in0.xyz); vec3 L = normalize(in1.xyz); vec3 N = normalize(in2.xyz);\n"
        "float alpha = in3.w * in3.w;\n"
        "CommonFactors c = computeCommonFactors(V, L, N);\n";
    auto terms = run("#include \"lib/brdf.glsl\"\n",
                     setup +
                         "result = vec4(NDF_TrowbridgeReitz(c, alpha), GSF_Smith_GGX(c, alpha),\n"
                         "    F_Schlick_trichromatic(c, vec3(in0.w)).g, BRDF_d_Hammon(c, in3.xyz, alpha).r);",
                     cases);
    auto totals = run("#include \"lib/brdf.glsl\"\n",
                      setup + "result = vec4(f(V, L, N, in3.xyz, vec3(in0.w), in3.w), 0.0);", cases);
    ASSERT_EQ(terms.size(), cases.size());
    ASSERT_EQ(totals.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const BrdfCase& c = kBrdfCases[i];
        BrdfTerms e = cpuBrdf(normalized(c.V), normalized(c.L), normalized(c.N), c.albedo, c.f0, c.roughness);
        std::string at = "case " + std::to_string(i);
        expectNear(e.D, terms[i][0], at + " D");
        expectNear(e.G, terms[i][1], at + " G");
        expectNear(e.F, terms[i][2], at + " F");
        expectNear(e.diffuse, terms[i][3], at + " diffuse");
        expectNear(e.total.x, totals[i][0], at + " f.r");
        expectNear(e.total.y, totals[i][1], at + " f.g");
        expectNear(e.total.z, totals[i][2], at + " f.b");
    }
    // Light straight behind the surface, opposite the eye, reflects nothing (and is no NaN);
    // roughness 1 spreads D evenly to 1/pi.
    EXPECT_EQ(totals[5][0], 0.0f);
    expectNear(1.0f / kPi, terms[4][0], "rough D");
}

// ---- Light profiles ---------------------------------------------------------------------------

float cpuProfile(const float p[4], const float prof[4], float time) {
    if (prof[0] == -1.0f) return 1.0f;
    float cx = p[0] / p[3], cy = p[1] / p[3];
    float d2 = cx * cx + cy * cy;
    float front = clampf((p[3] - prof[2]) / std::max(1e-8f, 2 * prof[2] / (p[3] - p[2]) - 1), 0, 1);
    if (prof[0] == 0.0f) return front * (1 - smoothstepf(0.8f, 1, d2));
    if (prof[0] == 4.0f) return mixf(0.005f, 1, front) * (d2 >= 1 ? 0 : 2 * std::cos(std::sqrt(d2) * kPi / 2));
    if (prof[0] == 3.0f) {
        float shape = 0;
        if (d2 < 1) {
            float d = std::sqrt(d2);
            float outer = std::cos(d * kPi / 2);
            float mainLobe = std::cos(clampf(1.3f * d, 0, 1) * kPi / 2);
            float f = 10 * d2;
            float splash = 1.5f / (1 + f * f * f * f);
            float split = smoothstepf(mixf(0.02f, 0, cx * cx), mixf(0.1f, 4, cx * cx), std::fabs(cy));
            shape = mixf(mixf(mainLobe, splash, 0.4f) * split, outer, 0.25f);
        }
        return mixf(0.07f, 1, front) * shape;
    }
    if (prof[0] == 2.0f) {
        float ux = 20 * cx, uy = 20 * cy, t = 1.5f * time;
        float qx = ux + std::cos(t - ux) + std::sin(t + uy);
        float qy = uy + std::sin(t - uy) + std::cos(t + ux);
        float a = 1 / std::sin(qx + t), b = 1 / std::cos(qy + t);
        float c = 1 / std::sqrt(a * a + b * b);
        return front * mixf(1.5f, 0.2f, smoothstepf(0, 1, c));
    }
    float e = clampf(d2, 0, 0.25f) / 0.25f;
    e = std::pow(e, 8.0f);
    float inner = mixf(1, 4, e);
    float outer = mixf(0.01f, 0.25f, 1 - smoothstepf(0.5f, 1, d2));
    return front * mixf(outer, inner, 1 - smoothstepf(0.2f, 0.3f, d2));
}

TEST_F(GlslProbeTest, LightProfilesMatchTheirFormulas) {
    // Points in a light's clip space for an infinite projection with near 0.1 (w - z = 0.2), at
    // distance w along the axis and normalised offset (x, y).
    const float kNear = 0.1f;
    struct Point {
        float x, y, w;
    };
    const Point points[] = {{0, 0, 5},       {0.3f, 0.1f, 5},  {0.05f, 0.5f, 3}, {0.6f, 0.5f, 8},    {0.85f, 0.3f, 4},
                            {1.1f, 0.2f, 6}, {0.2f, 0.02f, 2}, {0.1f, 0.1f, -3}, {0.2f, 0.1f, 0.15f}};
    const float ids[] = {-1, 0, 1, 2, 3, 4};
    const float fronts[] = {0.0f, 0.3f};  // 0.3 with near 0.1: dark before 0.3, full from 2.3 on
    std::vector<ProbeInputs> cases;
    for (float id : ids)
        for (float front : fronts)
            for (const Point& pt : points)
                cases.push_back({pt.x * pt.w, pt.y * pt.w, pt.w - 2 * kNear, pt.w, id, 0.9f, front, 0, 1.7f});
    auto results = run("#include \"lib/light_profiles.glsl\"\n",
                       "result = vec4(getLightProfile(in0, in1, in2.x), 0.0, 0.0, 0.0);", cases);
    ASSERT_EQ(results.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const ProbeInputs& c = cases[i];
        float expected = cpuProfile(&c[0], &c[4], c[8]);
        expectNear(expected, results[i][0],
                   "profile " + std::to_string(c[4]) + " front " + std::to_string(c[6]) + " point " +
                       std::to_string(i % (sizeof points / sizeof points[0])));
    }
}

// A program built for a narrower profile set gives its own profiles bit for bit what the full
// dispatch gives, and every other profile none at all.
TEST_F(GlslProbeTest, ANarrowedProfileSetKeepsItsShapesExactAndDarkensTheRest) {
    const float ids[] = {-1, 0, 1, 2, 3, 4, 7};
    std::vector<ProbeInputs> cases;
    for (float id : ids)
        for (float x : {0.0f, 0.3f, 0.7f}) cases.push_back({x * 4, 0.1f * 4, 4 - 0.2f, 4, id, 0.9f, 0.3f, 0, 1.7f});
    const std::string body = "result = vec4(getLightProfile(in0, in1, in2.x), 0.0, 0.0, 0.0);";
    const auto full = run("#include \"lib/light_profiles.glsl\"\n", body, cases);
    // Street light (16) and parking light (32), as the demo's scenes use.
    const auto narrowed = run("#define LIGHT_PROFILES 48\n#include \"lib/light_profiles.glsl\"\n", body, cases);
    ASSERT_EQ(full.size(), cases.size());
    ASSERT_EQ(narrowed.size(), cases.size());
    int lit = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        const float id = cases[i][4];
        if (id == 3 || id == 4) {
            EXPECT_EQ(narrowed[i][0], full[i][0]) << "profile " << id << " case " << i;
            lit += full[i][0] > 0.0f;
        } else {
            EXPECT_EQ(narrowed[i][0], 0.0f) << "profile " << id << " is not in the set";
            EXPECT_NE(full[i][0], 0.0f) << "profile " << id << " case " << i << " should light in the full set";
        }
    }
    EXPECT_GT(lit, 0);
}

// ---- Shadows, absorption, phase ---------------------------------------------------------------

TEST_F(GlslProbeTest, ChebyshevBoundLightsInFrontAndCutsBleeding) {
    struct Case {
        float m1, m2, t, expected;
    };
    auto bound = [](float m1, float m2, float t) {
        float variance = std::max(m2 - m1 * m1, 0.000001f);
        float d = t - m1;
        float p = variance / (variance + d * d);
        return t <= m1 ? 1.0f : clampf((p - 0.3f) / 0.7f, 0, 1);
    };
    const Case cases[] = {
        {0.5f, 0.25f, 0.4f, 1.0f},                            // in front of the occluder
        {0.5f, 0.25f, 0.5f, 1.0f},                            // on it
        {0.5f, 0.25f, 0.6f, 0.0f},                            // behind, no variance: dark
        {0.5f, 0.2504f, 0.51f, bound(0.5f, 0.2504f, 0.51f)},  // soft edge
        {0.5f, 0.26f, 0.55f, bound(0.5f, 0.26f, 0.55f)},
        {0.5f, 0.26f, 0.7f, bound(0.5f, 0.26f, 0.7f)},  // below the 0.3 cut: 0
    };
    std::vector<ProbeInputs> inputs;
    for (const Case& c : cases) inputs.push_back({c.m1, c.m2, c.t});
    auto results = run("#include \"lib/shadow.glsl\"\n",
                       "result = vec4(ChebyshevUpperBound(in0.xy, in0.z), 0.0, 0.0, 0.0);", inputs);
    ASSERT_EQ(results.size(), inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i)
        expectNear(cases[i].expected, results[i][0], "case " + std::to_string(i));
    EXPECT_GT(results[3][0], 0.0f);
    EXPECT_LT(results[3][0], 1.0f);
    EXPECT_EQ(results[5][0], 0.0f);
}

TEST_F(GlslProbeTest, AbsorptionAndPhaseFunction) {
    std::vector<ProbeInputs> inputs = {
        {0.5f, 0.9f, 1.0f, 2.5f, 1.0f, 0.0f},    // c^d per channel; HG(cos 1, g 0)
        {0.5f, 0.9f, 0.0f, 0.0f, 1.0f, 0.5f},    // d = 0: no absorption; HG forward peak
        {0.5f, 0.9f, 0.2f, -1.0f, -1.0f, 0.5f},  // d < 0: no absorption; HG backwards
        {0.8f, 0.8f, 0.8f, 10.0f, 0.3f, 0.7f},
    };
    auto results = run("#include \"lib/absorption.glsl\"\n#include \"lib/phase.glsl\"\n",
                       "result = vec4(getDistanceAbsorption(in0.xyz, in0.w), HenyeyGreenstein(in1.x, in1.y));", inputs);
    ASSERT_EQ(results.size(), inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i) {
        const ProbeInputs& c = inputs[i];
        for (int ch = 0; ch < 3; ++ch) {
            float expected = c[3] <= 0 ? 1.0f : std::pow(c[ch], c[3]);
            expectNear(expected, results[i][ch], "absorption case " + std::to_string(i));
        }
        float g = c[5];
        float hg = 0.25f * (1 - g * g) / std::pow(1 + g * g - 2 * g * c[4], 1.5f);
        expectNear(hg, results[i][3], "phase case " + std::to_string(i));
    }
    expectNear(0.25f, results[0][3], "isotropic phase");
    expectNear(1.5f, results[1][3], "forward peak at g 0.5");
}

// ---- Cone intersection ------------------------------------------------------------------------

TEST_F(GlslProbeTest, ConeIntersectionCoversTheLitPartOfARay) {
    // A light at the origin shining down (-y) with a 45 degree half angle: at depth h below the
    // apex the lit disc has radius h.
    const float k = std::sqrt(0.5f);
    struct Case {
        const char* what;
        V3 o, d;
        bool hit;
        float start, end;  // interval ends, smaller first
    };
    const float steepEntry = 2.0f * std::sqrt(5.0f) / 3.0f;
    const Case cases[] = {
        {"crossing in front", {-5, -1, 0}, {1, 0, 0}, true, 4, 6},
        {"origin inside, crossing", {0, -1, 0}, {1, 0, 0}, true, -1, 1},
        {"cone behind the origin", {5, -1, 0}, {1, 0, 0}, false, 0, 0},
        {"only the backward cone", {-5, 1, 0}, {1, 0, 0}, false, 0, 0},
        {"passing beside", {-5, -1, 5}, {1, 0, 0}, false, 0, 0},
        {"entering, never leaving", {-3, -1, 0}, {1, -2, 0}, true, steepEntry, 1000000},
        {"down the axis through the apex", {0, 1, 0}, {0, -1, 0}, true, 1, 1000000},
        {"inside, leaving away from the apex", {0, -1, 0}, {0, -1, 0}, true, 0, 1000000},
    };
    std::vector<ProbeInputs> inputs;
    for (const Case& c : cases)
        inputs.push_back({c.o.x, c.o.y, c.o.z, 0, c.d.x, c.d.y, c.d.z, 0, 0, 0, 0, k, 0, -1, 0, 0});
    auto results = run("#include \"lib/cone.glsl\"\n",
                       "Ray r; r.o = in0.xyz; r.d = normalize(in1.xyz);\n"
                       "Cone s; s.c = in2.xyz; s.cosa = in2.w; s.v = normalize(in3.xyz);\n"
                       "vec2 hit;\n"
                       "bool h = intersectCone(r, s, hit);\n"
                       "result = vec4(h ? 1.0 : 0.0, min(hit.x, hit.y), max(hit.x, hit.y), 0.0);",
                       inputs);
    ASSERT_EQ(results.size(), inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(results[i][0], c.hit ? 1.0f : 0.0f) << c.what;
        if (!c.hit) continue;
        EXPECT_NEAR(results[i][1], c.start, 1e-3f * std::max(1.0f, std::fabs(c.start))) << c.what;
        EXPECT_NEAR(results[i][2], c.end, 1e-3f * std::max(1.0f, std::fabs(c.end))) << c.what;
    }
}

}  // namespace

namespace {

TEST_F(GlslProbeTest, ParallaxSearchOverAFlatHeightLandsOnTheHeightPlane) {
    // Over a flat height h the ray through layer i meets the surface where i = h, so the search
    // returns uv0 + h x scale x E.xy / E.z exactly (the interpolation between layers is linear).
    struct Case {
        float height, scale, ex, ey, ez;
    };
    const Case cases[] = {{0.5f, 0.04f, 0.3f, 0.2f, 0.9f},
                          {0.8f, 0.1f, -0.5f, 0.1f, 0.6f},
                          {0.25f, 0.02f, 0.0f, -0.7f, 0.7f},
                          {0.97f, 0.05f, 0.6f, 0.6f, 0.5f},
                          // The top layer itself: the search starts below it and interpolates back.
                          {1.0f, 0.05f, 0.4f, -0.3f, 0.8f}};
    for (const Case& c : cases) {
        const TextureHandle heightMap = makeFlatTexture(4, 4, 0.5f, 0.5f, 1.0f, c.height);
        auto results = run("uniform sampler2D heightMap;\n#include \"lib/parallax.glsl\"\n",
                           "result = vec4(getUVLinearSearch(heightMap, in0.xy, in1.xyz, in0.z), 0.0, 0.0);",
                           {{0.4f, 0.6f, c.scale, 0, c.ex, c.ey, c.ez}}, {makeUniformTexture("heightMap", heightMap)});
        ASSERT_EQ(results.size(), 1u);
        EXPECT_NEAR(results[0][0], 0.4f + c.height * c.scale * c.ex / c.ez, 1e-4f) << "height " << c.height;
        EXPECT_NEAR(results[0][1], 0.6f + c.height * c.scale * c.ey / c.ez, 1e-4f) << "height " << c.height;
    }
}

TEST_F(GlslProbeTest, VarianceShadowLookupReadsTheMapOnlyInsideTheLightView) {
    // Layer 1 of the maps holds moments that say "occluder at depth 0.4, no variance": points behind
    // it are dark inside the light's view and lit outside it or behind the light. Layers 0 and 2
    // say "occluder at 0.1", which would shadow every case inside the view. Without a layer (-1)
    // every point is lit.
    std::vector<float> moments;
    for (int layer = 0; layer < 3; ++layer)
        for (int i = 0; i < 16; ++i) {
            const float z = layer == 1 ? 0.4f : 0.1f;
            moments.insert(moments.end(), {z, z * z, 0, 1});
        }
    const TextureHandle maps = makeArrayTexture(4, 4, 3, moments);
    std::vector<ProbeInputs> cases = {
        {0.2f, -0.3f, 0.0f, 1.0f},   // window depth 0.5, inside: shadowed
        {0.2f, -0.3f, -0.4f, 1.0f},  // window depth 0.3, in front of the occluder: lit
        {1.5f, 0.0f, 0.0f, 1.0f},    // x outside the view: lit
        {0.1f, 0.1f, 0.0f, -1.0f},   // behind the light: lit
        {1.0f, -1.0f, 0.0f, 1.0f},   // on the border of the view (inclusive): shadowed
    };
    auto results =
        run("uniform sampler2DArray shadowMaps;\n#include \"lib/shadow.glsl\"\n",
            "result = vec4(getLightVisibility(shadowMaps, 1.0, in0), getShadowAttenuation(shadowMaps, 1.0, in0),"
            " getLightVisibility(shadowMaps, -1.0, in0), getShadowAttenuation(shadowMaps, -1.0, in0));",
            cases, {makeUniformTexture("shadowMaps", maps)});
    ASSERT_EQ(results.size(), cases.size());
    const float expected[] = {0, 1, 1, 1, 0};
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(results[i][0], expected[i]) << "soft, case " << i;
        EXPECT_EQ(results[i][1], expected[i]) << "hard, case " << i;
        EXPECT_EQ(results[i][2], 1.0f) << "soft without a layer, case " << i;
        EXPECT_EQ(results[i][3], 1.0f) << "hard without a layer, case " << i;
    }
}

}  // namespace

}  // namespace velorin
