#ifndef LIB_PARALLAX_GLSL
#define LIB_PARALLAX_GLSL
// Parallax mapping by linear search through 16 height layers (steep parallax mapping, McGuire &
// McGuire 2005); the height lives in the normal map's alpha channel.

// The layer count adds a uniform that nothing sets (uniforms start at zero) to the constant: with a
// bound it can count, the compiler unrolls the search, and unrolled its early exit only masks pixels
// off, so every pixel pays for all 16 layers. Kept a loop, a vector of pixels leaves it once all of
// them have crossed. (A uniform's own initial value would do the same, but OpenGL ES has none.)
uniform int parallaxLayersAdded;

// Marches from the top layer down along the tangent-space view E and returns the texture
// coordinate where the ray first dips below the height field, interpolated between the two
// straddling layers. The gradients of the start coordinate are used for every fetch: the loop
// leaves early per pixel, so implicit derivatives would be undefined inside it.
vec2 getUVLinearSearch(sampler2D n, vec2 uv0, vec3 E, float s) {
    const int steps = 16;
    const float inc = 1.0 / float(steps);
    vec2 gx = dFdx(uv0);
    vec2 gy = dFdy(uv0);
    vec2 duv = s * E.xy / E.z;
    vec2 uv = uv0 + duv;
    float h = textureGrad(n, uv, gx, gy).a;
    // Layer 0 lies at the top, height 1, which no 8-bit height exceeds, and reads the texel just
    // read: the search starts below it.
    int layers = steps + parallaxLayersAdded;
    for (int k = 1; k <= layers; ++k) {
        float i = 1.0 - float(k) * inc;
        vec2 uvi = uv0 + i * duv;
        float hi = textureGrad(n, uvi, gx, gy).a;
        if (hi > i) {
            float w = (hi - i) / (hi - h + inc);
            return mix(uvi, uv, w);
        }
        uv = uvi;
        h = hi;
    }
    return uv;
}

#endif
