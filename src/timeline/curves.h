#pragma once

#include <cstdint>

#include "timeline/param_curve.h"

namespace velorin {

// The demo's global parameter curves. They start empty (static initialisation) and receive their
// rows from the constant pool when the loading sequence calls initCurves(), before any scene is
// built. Medium curves run on scene time (shot-local ms); every other curve on demo time.
extern ParamCurve exposureCurve;             // grading "exposure"
extern ParamCurve overlayOpacityCurve;       // overlay "opacity"; not drawn at 0 or below
extern ParamCurve overlayShadowOffsetCurve;  // overlay "shadowOffset" (2)
extern ParamCurve overlayShadowColorCurve;   // overlay "shadowColor" (3)
extern ParamCurve fadeCurve;                 // multiplies the grading gain; 0 is black
extern ParamCurve overlayFgColorCurve;       // overlay "fgColor" (4)
extern ParamCurve overlayBgColorCurve;       // overlay "bgColor" (4)
extern ParamCurve overlayImageCurve;         // overlay image index, rounded down
extern ParamCurve bloomColorCurve;           // read with evaluateScaledColor
extern ParamCurve streetMediumCurve;         // medium colour and density (4)
extern ParamCurve lampRowMediumCurve;
extern ParamCurve bridgeMediumCurve;
extern ParamCurve skateParkMediumCurve;
extern ParamCurve railwayMediumCurve;

constexpr int kParamCurveCount = 14;

// Shape of one curve in the pool.
struct CurveDescriptor {
    int32_t floatCount;
    int32_t stride;
    InterpolationMode mode;
};

enum class CurveTimeBase : int32_t { DemoTime, SceneTime };

// How the system reads a curve: its first `components` values, or (scaledColor) the first three
// times the fourth.
struct NamedCurve {
    const char* name;
    ParamCurve* curve;
    CurveTimeBase timeBase;
    int32_t components;
    bool scaledColor;
};

// All in table order: curve k's rows follow curve k - 1's in the pool.
extern const float kCurvePool[];
extern const int32_t kCurvePoolSize;
extern const CurveDescriptor kCurveDescriptors[kParamCurveCount];
extern const NamedCurve kNamedCurves[kParamCurveCount];

// Static initialiser: every curve empty (no rows, Smooth).
void constructParamCurves();
// Points every curve at its rows in the pool.
void initCurves();

}  // namespace velorin
