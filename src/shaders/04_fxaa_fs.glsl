#version 460
// Edge anti-aliasing of the graded image (FXAA 3.11 "quality", Lottes 2011, with the 12-step
// end-of-edge search), followed by a time-varying dither that doubles as film grain.
// The input carries luma in alpha, so every luma tap is one fetch.
#include "lib/common.glsl"

in vec2 texCoord;

uniform sampler2D texture0;       // graded image, luma in alpha
uniform sampler2D randomTexture;  // 256 x 256, read texel by texel
uniform vec2 resolution;
uniform vec2 invResolution;
uniform float time;  // demo time in seconds

layout(location = 0) out vec4 fragmentColor;

const int kSearchSteps = 12;
const float kSearchStep[kSearchSteps] =
    float[kSearchSteps](1.0, 1.5, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 2.0, 4.0, 8.0);
// The search's step count adds a uniform that nothing sets (uniforms start at zero) to the constant:
// with a bound it can count, the compiler unrolls the search, and unrolled its early exit only masks
// pixels off, so every pixel would take all the steps. Kept a loop, a vector of pixels leaves it once
// every one of them has found both ends (at once where none is on an edge). (A uniform's own initial
// value would do the same, but OpenGL ES has none.)
uniform int edgeSearchStepsAdded;

float lumaAt(sampler2D tex, vec2 uv) {
    return textureLod(tex, uv, 0.0).a;
}

// The 3x3 neighbourhood lies on texel centres, where the 8-bit image filtered gives its texels:
// those are read directly, clamped to the edge like the sampler.
vec4 texelAt(sampler2D tex, ivec2 offset) {
    return texelClamped(tex, ivec2(gl_FragCoord.xy) + offset);
}

// subpix: amount of sub-pixel aliasing removal; edgeThreshold: minimum local contrast relative to
// the brightest neighbour; edgeThresholdMin: absolute contrast floor for dark areas.
vec4 FXAA_WM(vec2 uv, sampler2D tex, vec2 rcpFrame, float subpix, float edgeThreshold,
             float edgeThresholdMin) {
    vec4 rgbyM = texelAt(tex, ivec2(0));
    float lumaM = rgbyM.a;
    float lumaS = texelAt(tex, ivec2(0, 1)).a;
    float lumaE = texelAt(tex, ivec2(1, 0)).a;
    float lumaN = texelAt(tex, ivec2(0, -1)).a;
    float lumaW = texelAt(tex, ivec2(-1, 0)).a;

    // Local contrast of the plus-shaped neighbourhood; flat areas leave unchanged.
    float rangeMax = max(max(lumaN, lumaW), max(lumaE, max(lumaS, lumaM)));
    float rangeMin = min(min(lumaN, lumaW), min(lumaE, min(lumaS, lumaM)));
    float range = rangeMax - rangeMin;
    if (range < max(edgeThresholdMin, rangeMax * edgeThreshold)) return rgbyM;

    float lumaNW = texelAt(tex, ivec2(-1, -1)).a;
    float lumaSE = texelAt(tex, ivec2(1, 1)).a;
    float lumaNE = texelAt(tex, ivec2(1, -1)).a;
    float lumaSW = texelAt(tex, ivec2(-1, 1)).a;

    // Edge orientation from weighted second differences over the 3x3 block (centre row or
    // column counted twice).
    float lumaNS = lumaN + lumaS;
    float lumaWE = lumaW + lumaE;
    float lumaNESE = lumaNE + lumaSE;
    float lumaNWNE = lumaNW + lumaNE;
    float lumaNWSW = lumaNW + lumaSW;
    float lumaSWSE = lumaSW + lumaSE;
    float edgeHorz = abs(-2.0 * lumaW + lumaNWSW) + 2.0 * abs(-2.0 * lumaM + lumaNS) +
                     abs(-2.0 * lumaE + lumaNESE);
    float edgeVert = abs(-2.0 * lumaS + lumaSWSE) + 2.0 * abs(-2.0 * lumaM + lumaWE) +
                     abs(-2.0 * lumaN + lumaNWNE);
    bool horzSpan = edgeHorz >= edgeVert;

    // Sub-pixel blend amount from the lowpassed neighbourhood (direct taps weight 2, diagonal 1).
    float lowpass = (2.0 * (lumaNS + lumaWE) + lumaNWSW + lumaNESE) / 12.0;
    float subpixC = clamp(abs(lowpass - lumaM) / range, 0.0, 1.0);
    float subpixF = (-2.0 * subpixC + 3.0) * subpixC * subpixC;
    float subpixH = subpixF * subpixF * subpix;

    // Pick the steeper side across the edge; lengthSign steps one pixel towards it.
    float lengthSign = horzSpan ? rcpFrame.y : rcpFrame.x;
    if (!horzSpan) {
        lumaN = lumaW;
        lumaS = lumaE;
    }
    float gradientN = lumaN - lumaM;
    float gradientS = lumaS - lumaM;
    bool pairN = abs(gradientN) >= abs(gradientS);
    float gradient = max(abs(gradientN), abs(gradientS));
    if (pairN) lengthSign = -lengthSign;
    float lumaLocalAverage = 0.5 * (pairN ? lumaN + lumaM : lumaS + lumaM);

    // Walk both ways along the edge, starting half a pixel towards the steeper side, until the
    // luma leaves the local average by a quarter of the gradient.
    vec2 posB = uv;
    vec2 offNP = horzSpan ? vec2(rcpFrame.x, 0.0) : vec2(0.0, rcpFrame.y);
    if (horzSpan) posB.y += 0.5 * lengthSign;
    else posB.x += 0.5 * lengthSign;
    float gradientScaled = 0.25 * gradient;

    vec2 posN = posB - offNP * kSearchStep[0];
    vec2 posP = posB + offNP * kSearchStep[0];
    float lumaEndN = lumaAt(tex, posN) - lumaLocalAverage;
    float lumaEndP = lumaAt(tex, posP) - lumaLocalAverage;
    bool doneN = abs(lumaEndN) >= gradientScaled;
    bool doneP = abs(lumaEndP) >= gradientScaled;
    int edgeSearchSteps = kSearchSteps + edgeSearchStepsAdded;
    for (int k = 1; k < edgeSearchSteps && !(doneN && doneP); ++k) {
        if (!doneN) posN -= offNP * kSearchStep[k];
        if (!doneP) posP += offNP * kSearchStep[k];
        if (k == edgeSearchSteps - 1) break;
        if (!doneN) {
            lumaEndN = lumaAt(tex, posN) - lumaLocalAverage;
            doneN = abs(lumaEndN) >= gradientScaled;
        }
        if (!doneP) {
            lumaEndP = lumaAt(tex, posP) - lumaLocalAverage;
            doneP = abs(lumaEndP) >= gradientScaled;
        }
    }

    // Distance to the nearer end; blend only when that end turns the right way.
    float dstN = horzSpan ? uv.x - posN.x : uv.y - posN.y;
    float dstP = horzSpan ? posP.x - uv.x : posP.y - uv.y;
    bool lumaMLTZero = lumaM - lumaLocalAverage < 0.0;
    bool goodSpanN = (lumaEndN < 0.0) != lumaMLTZero;
    bool goodSpanP = (lumaEndP < 0.0) != lumaMLTZero;
    bool directionN = dstN < dstP;
    float dst = min(dstN, dstP);
    bool goodSpan = directionN ? goodSpanN : goodSpanP;
    float pixelOffset = -dst / (dstP + dstN) + 0.5;
    float pixelOffsetGood = goodSpan ? pixelOffset : 0.0;
    float pixelOffsetSubpix = max(pixelOffsetGood, subpixH);

    vec2 posM = uv;
    if (horzSpan) posM.y += pixelOffsetSubpix * lengthSign;
    else posM.x += pixelOffsetSubpix * lengthSign;
    return vec4(textureLod(tex, posM, 0.0).rgb, lumaM);
}

// Dither noise from three exact texel reads: a per-frame row, a per-pixel column, then the
// noise value itself.
float blueNoise(vec2 uv) {
    vec2 p = resolution * uv;
    float t = 120.0 * time;
    int tt = int(255.0 * t) & 255;
    float h1 = texelFetch(randomTexture, ivec2(tt, tt), 0).r;
    float h2 = texelFetch(randomTexture, ivec2(255.0 * p) & 255, 0).g;
    return texelFetch(randomTexture, ivec2(int(255.0 * h1), int(255.0 * h2)), 0).a;
}

void main() {
    vec2 uv = texCoord;
    vec4 color = FXAA_WM(uv, texture0, invResolution, 0.75, 0.166, 0.0625);
    float n = blueNoise(uv);
    color += 10.0 * mix(-1.0 / 255.0, 1.0 / 255.0, n);
    fragmentColor = color;
}
