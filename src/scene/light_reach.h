#pragma once

// Which lights can add anything to an object's pixels, decided from its object-space box before it
// is drawn. The lit shaders loop over the lights they are given and the software rasteriser runs
// every iteration for every fragment, so a light that provably adds exactly zero is worth leaving
// out of the list. Leaving it out does not change a bit: the remaining lights are summed in the
// same order and the missing terms were +0.
//
// A spot light's profile is exactly zero
//   - behind its front distance (clip w <= front), for the profiles that multiply by the front
//     fade: cone, caustic and projector;
//   - outside the unit disc of its clip square (x^2 + y^2 >= w^2), for the disc-shaped profiles:
//     cone (where w > front), street light and parking light (on both sides of the lamp).
// A box is left out only when all eight corners lie on the zero side of one such plane pair with
// a margin far above the rounding of the shader's own transform of an interpolated position.

#include "math/mat4.h"
#include "math/vec.h"
#include "scene/lights.h"

namespace velorin {

// lcs_from_os: the light's clip space from the object's space, exactly as the shader receives it.
bool canLightReachBox(const Light& light, const Mat4& lcs_from_os, const Vec3& boxMin, const Vec3& boxMax);

}  // namespace velorin
