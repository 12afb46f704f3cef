#pragma once

#include <cstdint>

namespace velorin {

// The facts several passes of a frame must agree on, each kept here once: the scenes project with
// the near plane and the circle of confusion and the scattering blur turn window depth back into
// view distance with it; every light's shadow map has the same size.
struct FrameFacts {
    float nearPlane;        // view distance of the near clip plane
    int32_t shadowMapSize;  // texels per side of a shadow map
};

inline constexpr FrameFacts kFrameFacts{0.1f, 512};

}  // namespace velorin
