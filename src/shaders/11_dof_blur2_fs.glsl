#version 460
// Depth-of-field layer blur, vertical complex pass: finishes the disc kernel and premultiplies
// the layer colour by its CoC.
#include "lib/dof_kernel.glsl"

uniform sampler2D texture0;  // real part of the horizontal pass
uniform sampler2D texture1;  // imaginary part of the horizontal pass
uniform sampler2D texture2;  // blurred CoC of the horizontal pass

layout(location = 0) out vec3 fragmentColor;  // resampling: the real part
layout(location = 1) out float fragmentCoC;   // resampling: the blurred CoC
layout(location = 2) out vec3 imagPart;       // resampling only: the imaginary part

void main() {
    ComplexBlur b = convolution1D_complex(texture0, texture1, texture2, vec2(0.0, 1.0));
    // Real part of (horizontal response) x (vertical response).
    vec3 color = max(vec3(0.0), b.real - b.imag);
    float c = clamp(b.blurredCoC, 0.0, 1.0);
    fragmentColor = resampling ? b.centreReal : color * c;
    fragmentCoC = resampling ? b.centreCoC : c;
    imagPart = b.centreImag;
}
