#include "scene/light_reach.h"

#include <cmath>
#include <initializer_list>

namespace velorin {

namespace {

// A corner must clear a plane by this fraction of the magnitudes that went into its clip
// coordinates. Single precision rounds at 6e-8 of them; interpolating a position inside a
// triangle adds a few more ulps: 1e-3 keeps every fragment of the box on the same side.
constexpr double kMargin = 1e-3;

struct ClipCorner {
    double p[4];     // x, y, z, w in the light's clip space
    double size[4];  // per coordinate, the sum of the magnitudes of the products that made it
};

constexpr int kX = 0;
constexpr int kY = 1;
constexpr int kW = 3;

void transformCorners(const Mat4& m, const Vec3& lo, const Vec3& hi, ClipCorner (&corners)[8]) {
    for (int c = 0; c < 8; ++c) {
        const double v[4] = {(c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z, 1.0};
        for (int r = 0; r < 4; ++r) {
            double sum = 0.0, size = 0.0;
            for (int k = 0; k < 4; ++k) {
                const double term = static_cast<double>(m.m[4 * k + r]) * v[k];
                sum += term;
                size += std::fabs(term);
            }
            corners[c].p[r] = sum;
            corners[c].size[r] = size;
        }
    }
}

// Every corner has  axisSign * p[axis] + wSign * w + constant  clearly above zero.
bool allAbove(const ClipCorner (&corners)[8], int axis, double axisSign, double wSign, double constant) {
    for (const ClipCorner& c : corners) {
        const double value = axisSign * c.p[axis] + wSign * c.p[kW] + constant;
        const double size = std::fabs(axisSign) * c.size[axis] + std::fabs(wSign) * c.size[kW] + std::fabs(constant);
        if (!(value > kMargin * size)) return false;
    }
    return true;
}

// Front fade at zero: w <= front distance everywhere.
bool behindFront(const ClipCorner (&corners)[8], float frontDistance) {
    return allAbove(corners, kX, 0.0, -1.0, static_cast<double>(frontDistance));
}

// Past one side of the clip square: x > w, -x > w, y > w or -y > w everywhere. Enough for a cone
// light with a front distance >= 0: where w > front the point is outside the disc, elsewhere the
// front fade is zero.
bool pastOneSide(const ClipCorner (&corners)[8]) {
    for (int axis : {kX, kY})
        for (double sign : {1.0, -1.0})
            if (allAbove(corners, axis, sign, -1.0, 0.0)) return true;
    return false;
}

// Outside the disc on both sides of the lamp: |x| > |w| or |y| > |w| everywhere, so that
// (x / w)^2 + (y / w)^2 > 1 whatever the sign of w.
bool outsideDisc(const ClipCorner (&corners)[8]) {
    for (int axis : {kX, kY})
        for (double sign : {1.0, -1.0})
            if (allAbove(corners, axis, sign, -1.0, 0.0) && allAbove(corners, axis, sign, 1.0, 0.0)) return true;
    return false;
}

}  // namespace

bool canLightReachBox(const Light& light, const Mat4& lcs_from_os, const Vec3& boxMin, const Vec3& boxMax) {
    if (light.profile == kProfileNone) return true;
    // An unset (all-zero) clip row makes the shader's profile 0 / 0: nothing is decided from it.
    const float* m = lcs_from_os.m;
    if (m[3] == 0.0f && m[7] == 0.0f && m[11] == 0.0f && m[15] == 0.0f) return true;

    ClipCorner corners[8];
    transformCorners(lcs_from_os, boxMin, boxMax, corners);
    switch (light.profile) {
    case kProfileCone:
        return !(behindFront(corners, light.frontDistance) || (light.frontDistance >= 0.0f && pastOneSide(corners)));
    case kProfileStreetLight:
    case kProfileParkingLight:
        return !outsideDisc(corners);
    default:
        return !behindFront(corners, light.frontDistance);  // caustic and projector
    }
}

}  // namespace velorin
