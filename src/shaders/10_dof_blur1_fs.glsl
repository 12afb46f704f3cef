#version 460
// Depth-of-field layer blur, horizontal complex pass at half size.
#define DOF_REAL_INPUT  // real and imaginary inputs are the same image
#include "lib/dof_kernel.glsl"

uniform sampler2D texture0;  // scene colour
uniform sampler2D texture1;  // CoC of this layer

layout(location = 0) out vec3 realPart;   // resampling: the colour
layout(location = 1) out vec3 imagPart;   // resampling: the CoC (into a one-channel image)
layout(location = 2) out float blurredCoC;

void main() {
    ComplexBlur b = convolution1D_complex(texture0, texture0, texture1, vec2(1.0, 0.0));
    realPart = resampling ? b.centreReal : b.real;
    imagPart = resampling ? vec3(b.centreCoC) : b.imag;
    blurredCoC = b.blurredCoC;
}
