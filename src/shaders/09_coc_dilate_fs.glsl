#version 460
// Dilation of the foreground CoC along one axis: a neighbour raises this pixel's CoC only when
// its own blur radius reaches this far, so the gather behaves like scattering the blur outward.

in vec2 texCoord;

uniform sampler2D texture0;
uniform sampler2D reachTiles;  // per tile, the largest CoC that can reach into it
uniform int tileSize;          // pixels per tile side
uniform vec2 invResolution;
uniform int size;        // largest blur radius in pixels
uniform vec2 direction;  // axis of this pass, (1, 0) or (0, 1)

layout(location = 0) out float fragmentColor;

void main() {
    float c = texture(texture0, texCoord).x;
    vec2 dir = normalize(direction);
    // A neighbour i away passes the test below only if size * its CoC >= |i|, and no CoC around
    // this tile exceeds the reach: the taps past it are left out (one more kept for rounding).
    float reach = texelFetch(reachTiles, ivec2(gl_FragCoord.xy) / tileSize, 0).x;
    int taps = min(size, int(float(size) * reach) + 1);
    // Tested at the bottom (taps >= 0, so the body runs at least once anyway): a software
    // rasteriser runs a top-tested body once more, masked off, before it sees every lane has left.
    int i = -taps;
    do {
        float x = texture(texture0, texCoord + float(i) * dir * invResolution).x;
        if (float(abs(i)) <= float(size) * x) c = max(c, x);
    } while (++i <= taps);
    fragmentColor = c;
}
