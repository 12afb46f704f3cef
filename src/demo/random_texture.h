#pragma once

namespace velorin {

struct PixelContext;

// Pixel function of texture set 0, the four-channel random texture that dithers the volumetric
// and anti-aliasing passes: white noise, a second independent white noise, tileable gradient noise
// (period 8 across the texture) and the mean of sixteen hashes.
void randomTexturePixel(float* out, const PixelContext& context);

}  // namespace velorin
