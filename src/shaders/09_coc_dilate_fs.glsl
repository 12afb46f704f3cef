#version 460
// Dilation of the foreground CoC along one axis: a neighbour raises this pixel's CoC only when
// its own blur radius reaches this far, so the gather behaves like scattering the blur outward.
// The same program draws the reach tiles the dilation reads ("mode"): the largest CoC of each
// tile's column of pixels, then of each tile, then the largest of those within `size` tiles.

in vec2 texCoord;

uniform int mode;              // 0: dilation along `direction`, 1: column maximum, 2: tile maximum, 3: spread
uniform sampler2D texture0;    // 0, 1: the CoC; 2: the column maxima; 3: the tile maxima
uniform sampler2D reachTiles;  // per tile, the largest CoC that can reach into it
uniform int tileSize;          // pixels per tile side
uniform int size;        // largest blur radius in pixels; in mode 2 the spread in tiles
uniform vec2 direction;  // axis of this pass, (1, 0) or (0, 1)

layout(location = 0) out float fragmentColor;

// The largest texel of texture0 in [first, first + extent), clipped to the image.
float largestTexel(ivec2 first, ivec2 extent) {
    ivec2 end = min(first + extent, textureSize(texture0, 0));
    first = max(first, ivec2(0));
    float largest = 0.0;
    for (int y = first.y; y < end.y; ++y)
        for (int x = first.x; x < end.x; ++x) largest = max(largest, texelFetch(texture0, ivec2(x, y), 0).x);
    return largest;
}

void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    // In two steps, so that the first one spreads over as many pixels as the image is wide.
    if (mode == 1) {
        fragmentColor = largestTexel(ivec2(p.x, p.y * tileSize), ivec2(1, tileSize));
        return;
    }
    if (mode == 2) {
        fragmentColor = largestTexel(ivec2(p.x * tileSize, p.y), ivec2(tileSize, 1));
        return;
    }
    if (mode == 3) {
        fragmentColor = largestTexel(p - size, ivec2(2 * size + 1));
        return;
    }
    // Every tap is a whole number of texels away, so the CoC is read texel by texel (clamped to
    // the edge like the sampler); the 8-bit image filtered at a texel's centre gives the same.
    ivec2 last = textureSize(texture0, 0) - 1;
    float c = texelFetch(texture0, p, 0).x;
    ivec2 dir = ivec2(normalize(direction));
    // A neighbour i away passes the test below only if size * its CoC >= |i|, and no CoC around
    // this tile exceeds the reach: the taps past it are left out (one more kept for rounding).
    // Without any CoC within reach the pixel keeps its own.
    float reach = texelFetch(reachTiles, p / tileSize, 0).x;
    int taps = reach > 0.0 ? min(size, int(float(size) * reach) + 1) : 0;
    // Tested at the bottom (taps >= 0, so the body runs at least once anyway): a software
    // rasteriser runs a top-tested body once more, masked off, before it sees every lane has left.
    int i = -taps;
    do {
        float x = texelFetch(texture0, clamp(p + i * dir, ivec2(0), last), 0).x;
        if (float(abs(i)) <= float(size) * x) c = max(c, x);
    } while (++i <= taps);
    fragmentColor = c;
}
