#include "timeline/curves.h"

namespace velorin {

// Rows: time (ms), then the key's components. Curves follow one another in the order of the
// descriptor table below.
// clang-format off
const float kCurvePool[] = {
    // exposureCurve: 10 until the skate park, then per scene.
    53000, 10,
    91500, 1.8f,
    109500, 8,
    131500, 2,
    // overlayOpacityCurve: description, title, credits.
    2000, 0,
    15000, 1,
    20000, 0,
    24000, 0,
    24200, 1,
    31000, 1,
    36000, 0,
    158500, 0,
    160500, 1,
    163000, 1,
    170000, 0,
    // overlayShadowOffsetCurve
    2000, -0.002f, -0.002f,
    20001, 0, 0,
    // overlayShadowColorCurve
    7000, 0, 0, 0,
    // fadeCurve: black at every cut.
    6000, 0,
    19000, 1,
    24000, 0,
    30000, 1,
    48000, 1,
    53000, 0,
    54500, 1,
    68000, 1,
    73000, 0,
    80000, 1,
    88500, 1,
    91500, 0,
    92500, 1,
    104500, 1,
    109500, 0,
    114500, 1,
    126500, 1,
    131500, 0,
    136500, 1,
    152000, 1,
    157000, 0,
    // overlayFgColorCurve
    24500, 1, 1, 1, 1,
    30000, 1, 1, 1, 0,
    36000, 1, 1, 1, 0,
    36000, 1, 1, 1, 1,
    // overlayBgColorCurve
    20000, 0, 0, 0, 0,
    20000, 0, 0, 0, 1,
    36000, 0, 0, 0, 1,
    36000, 0, 0, 0, 0,
    // overlayImageCurve: 0 description, 1 title, 2 credits.
    0, 0,
    20000, 1,
    150000, 2,
    // bloomColorCurve: colour, intensity.
    53000, 0.8f, 0.95f, 1, 0.15f,
    53001, 1, 0.75f, 0.6f, 0.1f,
    130000, 1, 0.75f, 0.6f, 0.1f,
    // streetMediumCurve, lampRowMediumCurve, bridgeMediumCurve, skateParkMediumCurve,
    // railwayMediumCurve: colour, density before squaring.
    0, 0.93f, 0.94f, 0.95f, 0.5f,
    0, 0.93f, 0.94f, 0.95f, 0.5f,
    0, 0.93f, 0.94f, 0.95f, 0.5f,
    0, 0.93f, 0.94f, 0.95f, 0.5f,
    0, 0.93f, 0.94f, 0.95f, 0.5f,
};
// clang-format on
const int32_t kCurvePoolSize = sizeof(kCurvePool) / sizeof(kCurvePool[0]);

const CurveDescriptor kCurveDescriptors[kParamCurveCount] = {
    {8, 2, InterpolationMode::Step},     // exposureCurve
    {22, 2, InterpolationMode::Smooth},  // overlayOpacityCurve
    {6, 3, InterpolationMode::Step},     // overlayShadowOffsetCurve
    {4, 4, InterpolationMode::Smooth},   // overlayShadowColorCurve
    {42, 2, InterpolationMode::Smooth},  // fadeCurve
    {20, 5, InterpolationMode::Smooth},  // overlayFgColorCurve
    {20, 5, InterpolationMode::Smooth},  // overlayBgColorCurve
    {6, 2, InterpolationMode::Step},     // overlayImageCurve
    {15, 5, InterpolationMode::Step},    // bloomColorCurve
    {5, 5, InterpolationMode::Linear},   // streetMediumCurve
    {5, 5, InterpolationMode::Linear},   // lampRowMediumCurve
    {5, 5, InterpolationMode::Linear},   // bridgeMediumCurve
    {5, 5, InterpolationMode::Linear},   // skateParkMediumCurve
    {5, 5, InterpolationMode::Linear},   // railwayMediumCurve
};

const NamedCurve kNamedCurves[kParamCurveCount] = {
    {"exposureCurve", &exposureCurve, CurveTimeBase::DemoTime, 1, false},
    {"overlayOpacityCurve", &overlayOpacityCurve, CurveTimeBase::DemoTime, 1, false},
    {"overlayShadowOffsetCurve", &overlayShadowOffsetCurve, CurveTimeBase::DemoTime, 2, false},
    {"overlayShadowColorCurve", &overlayShadowColorCurve, CurveTimeBase::DemoTime, 3, false},
    {"fadeCurve", &fadeCurve, CurveTimeBase::DemoTime, 1, false},
    {"overlayFgColorCurve", &overlayFgColorCurve, CurveTimeBase::DemoTime, 4, false},
    {"overlayBgColorCurve", &overlayBgColorCurve, CurveTimeBase::DemoTime, 4, false},
    {"overlayImageCurve", &overlayImageCurve, CurveTimeBase::DemoTime, 1, false},
    {"bloomColorCurve", &bloomColorCurve, CurveTimeBase::DemoTime, 3, true},
    {"streetMediumCurve", &streetMediumCurve, CurveTimeBase::SceneTime, 4, false},
    {"lampRowMediumCurve", &lampRowMediumCurve, CurveTimeBase::SceneTime, 4, false},
    {"bridgeMediumCurve", &bridgeMediumCurve, CurveTimeBase::SceneTime, 4, false},
    {"skateParkMediumCurve", &skateParkMediumCurve, CurveTimeBase::SceneTime, 4, false},
    {"railwayMediumCurve", &railwayMediumCurve, CurveTimeBase::SceneTime, 4, false},
};

}  // namespace velorin
