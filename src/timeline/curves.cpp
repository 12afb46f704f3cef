/*
 * Binds the global curves to their rows in one shared constant pool. initCurves() walks the
 * descriptors in table order and sets each curve to a view of its slice, so no floats are copied.
 * constructParamCurves() empties the curves again and has to run before initCurves(), not after.
 */
#include "timeline/curves.h"

namespace velorin {

ParamCurve exposureCurve;
ParamCurve overlayOpacityCurve;
ParamCurve overlayShadowOffsetCurve;
ParamCurve overlayShadowColorCurve;
ParamCurve fadeCurve;
ParamCurve overlayFgColorCurve;
ParamCurve overlayBgColorCurve;
ParamCurve overlayImageCurve;
ParamCurve bloomColorCurve;
ParamCurve streetMediumCurve;
ParamCurve lampRowMediumCurve;
ParamCurve bridgeMediumCurve;
ParamCurve skateParkMediumCurve;
ParamCurve railwayMediumCurve;

void constructParamCurves() {
    for (const NamedCurve& named : kNamedCurves) *named.curve = ParamCurve{};
}

void initCurves() {
    int32_t offset = 0;
    for (int k = 0; k < kParamCurveCount; ++k) {
        ParamCurve& curve = *kNamedCurves[k].curve;
        const CurveDescriptor& d = kCurveDescriptors[k];
        // Offsets are running sums: if curve 0 has 20 floats, curve 1 starts at pool index 20. A
        // wrong floatCount would shift every later curve.
        curve.data = kCurvePool + offset;
        curve.floatCount = d.floatCount;
        curve.stride = d.stride;
        curve.mode = d.mode;
        offset += d.floatCount;
    }
}

}  // namespace velorin
