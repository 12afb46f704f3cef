#version 460
// Dilation of the foreground CoC along one axis: a neighbour raises this pixel's CoC only when
// its own blur radius reaches this far, so the gather behaves like scattering the blur outward.

in vec2 texCoord;

uniform sampler2D texture0;
uniform sampler2D reachTiles;  // per tile, the largest CoC that can reach into it
uniform int tileSize;          // pixels per tile side
uniform int size;        // largest blur radius in pixels
uniform vec2 direction;  // axis of this pass, (1, 0) or (0, 1)

layout(location = 0) out float fragmentColor;

void main() {
    // Every tap is a whole number of texels away, so the CoC is read texel by texel (clamped to
    // the edge like the sampler); the 8-bit image filtered at a texel's centre gives the same.
    ivec2 p = ivec2(gl_FragCoord.xy);
    ivec2 last = textureSize(texture0, 0) - 1;
    float c = texelFetch(texture0, p, 0).x;
    ivec2 dir = ivec2(normalize(direction));
    // A neighbour i away passes the test below only if size * its CoC >= |i|, and no CoC around
    // this tile exceeds the reach: the taps past it are left out (one more kept for rounding).
    float reach = texelFetch(reachTiles, ivec2(gl_FragCoord.xy) / tileSize, 0).x;
    int taps = min(size, int(float(size) * reach) + 1);
    // Tested at the bottom (taps >= 0, so the body runs at least once anyway): a software
    // rasteriser runs a top-tested body once more, masked off, before it sees every lane has left.
    int i = -taps;
    do {
        float x = texelFetch(texture0, clamp(p + i * dir, ivec2(0), last), 0).x;
        if (float(abs(i)) <= float(size) * x) c = max(c, x);
    } while (++i <= taps);
    fragmentColor = c;
}
