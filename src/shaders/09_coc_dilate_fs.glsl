#version 460
// Dilation of the foreground CoC along one axis: a neighbour raises this pixel's CoC only when
// its own blur radius reaches this far, so the gather behaves like scattering the blur outward.
// The same program draws the reach tiles the dilation reads, as plain maxima over runs of texels
// ("mode"): the largest CoC of each tile's pixel column, then of each tile, then the largest of
// those within `size` tiles, along x and then along y. Every mode runs the one loop below, so the
// dilation's pixels pay for no other mode's code.

in vec2 texCoord;

uniform int mode;              // 0: dilation, 1: column maxima, 2: tile maxima, 3: spread
uniform sampler2D texture0;    // 0, 1: the CoC; 2: the column maxima; 3: the tile maxima
uniform sampler2D reachTiles;  // per tile, the largest CoC that can reach into it
uniform int tileSize;          // pixels per tile side
uniform int size;        // largest blur radius in pixels; in mode 3 the spread in tiles
uniform vec2 direction;  // axis of this pass, (1, 0) or (0, 1)

layout(location = 0) out float fragmentColor;

void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    ivec2 dir = ivec2(normalize(direction));
    // The run of texels read: i = first..final steps along dir from p scaled to texture0's texels.
    ivec2 origin = p * (mode == 1 ? ivec2(1, tileSize) : mode == 2 ? ivec2(tileSize, 1) : ivec2(1));
    int first = mode == 3 ? -size : 0;
    int final = mode == 3 ? size : tileSize - 1;
    // A maximum takes every texel; the dilation a neighbour i away only if size * its CoC >= |i|.
    float limit = 1e6;
    if (mode == 0) {
        // No CoC around this tile exceeds the reach: the taps past it are left out (one more kept
        // for rounding). Without any CoC within reach the pixel keeps its own.
        float reach = texelFetch(reachTiles, p / tileSize, 0).x;
        int taps = reach > 0.0 ? min(size, int(float(size) * reach) + 1) : 0;
        first = -taps;
        final = taps;
        limit = float(size);
    }
    // Every tap is a whole number of texels away, so the texels are read one by one, clamped to
    // the edge like the sampler (a clamped tap of a maximum repeats a texel of its own run); the
    // 8-bit image filtered at a texel's centre gives the same. The tap at i = 0 always counts.
    // Tested at the bottom (first <= final, so the body runs at least once anyway): a software
    // rasteriser runs a top-tested body once more, masked off, before it sees every lane has left.
    ivec2 last = textureSize(texture0, 0) - 1;
    float c = 0.0;
    int i = first;
    do {
        float x = texelFetch(texture0, clamp(origin + i * dir, ivec2(0), last), 0).x;
        if (float(abs(i)) <= limit * x) c = max(c, x);
    } while (++i <= final);
    fragmentColor = c;
}
