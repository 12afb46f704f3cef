/*
 * Turns a material recipe into its finished 8-bit maps. The generator is first evaluated at every
 * pixel into float planes; height is then scaled to texels, and occlusion is derived from blurred
 * copies of it. The last pass takes normals from height differences, darkens the colour with
 * occlusion and encodes everything to bytes. Each stage needs the previous one complete, while
 * rows within a stage are independent and run in parallel.
 */
#include "material.h"

#include <cmath>

#include "bake_parallel.h"

namespace velorin {

namespace bake {
namespace {

void evaluateSurface(MaterialGenerator generate, MaterialSurface& s) {
    int n = s.size;
    s.height.init(n, n);
    s.red.init(n, n);
    s.green.init(n, n);
    s.blue.init(n, n);
    s.rough.init(n, n);
    float texel = 1.0f / static_cast<float>(n);
    parallelFor(n, [&](int y0, int y1) {
        // Declared inside the lambda so that each worker call has its own buffer.
        float out[5];
        for (int y = y0; y < y1; ++y) {
            // Sampling at pixel centres keeps coordinates inside the tile: for n = 4 they are
            // 0.125, 0.375, 0.625 and 0.875.
            float v = (static_cast<float>(y) + 0.5f) * texel;
            for (int x = 0; x < n; ++x) {
                float u = (static_cast<float>(x) + 0.5f) * texel;
                generate(u, v, texel, out);
                s.height.at(x, y) = out[0];
                s.red.at(x, y) = out[1];
                s.green.at(x, y) = out[2];
                s.blue.at(x, y) = out[3];
                s.rough.at(x, y) = out[4];
            }
        }
    });
}

// Occlusion from how far the neighbourhood rises above each texel, at three scales: the height
// above divided by the distance approximates the tangent of the blocked horizon.
void occlusion(const Plane& heightTexels, float strength, int size, Plane& ao) {
    // Radii follow the size so that cavities look alike at any resolution: 2048 gives 4, 16 and
    // 51, while 256 gives 1, 2 and 6. The lower limits also keep the division by the radius below
    // from hitting zero.
    const int radii[3] = {size / 512 > 1 ? size / 512 : 1, size / 128 > 2 ? size / 128 : 2,
                          size / 40 > 3 ? size / 40 : 3};
    const float weights[3] = {0.5f, 0.3f, 0.2f};
    ao.init(size, size, 0.0f);
    Plane blurred;
    for (int i = 0; i < 3; ++i) {
        blurWrap(heightTexels, radii[i], blurred);
        float k = weights[i] / static_cast<float>(radii[i]);
        parallelFor(size, [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y)
                for (int x = 0; x < size; ++x) {
                    float rise = blurred.at(x, y) - heightTexels.at(x, y);
                    // `ao` serves as the running sum of blocked horizon until the last pass
                    // replaces it. Texels above their surroundings add nothing, so peaks are not
                    // brightened.
                    if (rise > 0.0f) ao.at(x, y) += rise * k;
                }
        });
    }
    parallelFor(size, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < size; ++x) {
                float occ = ao.at(x, y) * strength * 6.0f;
                // Maps the sum to (0, 1], with 1 for fully open. A sum of 0.1 at strength 1 gives
                // occ = 0.6 and 1 / 1.96, about 0.51.
                ao.at(x, y) = 1.0f / (1.0f + occ * occ + occ);
            }
    });
}

}  // namespace

void bakeMaterialMaps(const MaterialRecipe& recipe, int size, MaterialMaps& maps) {
    MaterialSurface s;
    s.size = size;
    evaluateSurface(recipe.generate, s);

    // Height measured in texels of the actual size keeps slopes equal at every resolution: a
    // bumpDepth of 16 becomes 4 at size 512.
    float depth = recipe.style.bumpDepth * static_cast<float>(size) / 2048.0f;
    Plane heightTexels;
    heightTexels.init(size, size);
    for (size_t i = 0; i < s.height.data.size(); ++i) heightTexels.data[i] = s.height.data[i] * depth;
    Plane ao;
    occlusion(heightTexels, recipe.style.aoStrength, size, ao);

    size_t pixels = static_cast<size_t>(size) * size;
    maps.size = size;
    maps.colour.assign(pixels * 3, 0);
    maps.normal.assign(pixels * 3, 0);
    maps.rough.assign(pixels, 0);
    maps.disp.assign(pixels, 0);
    maps.ao.assign(pixels, 0);
    parallelFor(size, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < size; ++x) {
                size_t i = static_cast<size_t>(y) * size + x;
                // Tangent space with +X to the right and +Y towards the top of the picture (rows run
                // downwards here), +Z out of the surface.
                float dhdx = 0.5f * (heightTexels.wrapped(x + 1, y) - heightTexels.wrapped(x - 1, y));
                float dhdup = 0.5f * (heightTexels.wrapped(x, y - 1) - heightTexels.wrapped(x, y + 1));
                float nx = -dhdx, ny = -dhdup, nz = 1.0f;
                float inv = 1.0f / std::sqrt(nx * nx + ny * ny + nz * nz);
                maps.normal[i * 3 + 0] = linearByte(nx * inv * 0.5f + 0.5f);
                maps.normal[i * 3 + 1] = linearByte(ny * inv * 0.5f + 0.5f);
                maps.normal[i * 3 + 2] = linearByte(nz * inv * 0.5f + 0.5f);
                // Blends between no darkening at albedoAo 0 and full occlusion at 1: occlusion 0.5
                // with albedoAo 0.4 gives 0.8.
                float shade = 1.0f + (ao.data[i] - 1.0f) * recipe.style.albedoAo;
                maps.colour[i * 3 + 0] = srgbByte(s.red.data[i] * shade);
                maps.colour[i * 3 + 1] = srgbByte(s.green.data[i] * shade);
                maps.colour[i * 3 + 2] = srgbByte(s.blue.data[i] * shade);
                maps.rough[i] = linearByte(s.rough.data[i]);
                // Uses the generator's own height, not the texel-scaled copy, so bumpDepth does
                // not affect this map.
                maps.disp[i] = linearByte(s.height.data[i]);
                maps.ao[i] = srgbByte(ao.data[i]);
            }
        }
    });
}

}  // namespace bake

}  // namespace velorin
