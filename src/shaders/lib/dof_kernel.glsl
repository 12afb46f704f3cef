#ifndef LIB_DOF_KERNEL_GLSL
#define LIB_DOF_KERNEL_GLSL
// Separable circular lens blur from one complex Gaussian component (Garcia 2017, "Circular
// separable convolution depth of field"): the product of a horizontal and a vertical complex
// pass approximates a flat disc.

uniform float maxCocSize;  // largest CoC radius as a fraction of the image height
uniform vec2 resolution;   // size of the target drawn into, in pixels

// Kernel sample at normalised distance x: xy = (A + iB) e^((a + ib) x^2), z = its Gaussian envelope.
vec3 f_complex(float x) {
    const float a = -2.0126256644;
    const float b = 1.0462519386;
    const float A = 1.7772360464;
    const float B = -1.5705215513;
    float x2 = x * x;
    float m = exp(a * x2);
    float phi = b * x2;
    return vec3((A * cos(phi) - B * sin(phi)) * m, (A * sin(phi) + B * cos(phi)) * m, m);
}

struct ComplexBlur {
    vec3 real;
    vec3 imag;
    float blurredCoC;
};

// One 1-D pass at this pixel; each tap is weighted by its own CoC so sharp pixels stay out of
// blurred ones, and the sums are renormalised by the kernel's complex magnitude.
ComplexBlur convolution1D_complex(sampler2D srcReal, sampler2D srcImag, sampler2D cocMap,
                                  vec2 direction) {
    ComplexBlur r;
    r.real = vec3(0.0);
    r.imag = vec3(0.0);
    r.blurredCoC = 0.0;
    vec3 sum = vec3(0.0);
    vec2 p = gl_FragCoord.xy;
    float radius = maxCocSize * resolution.y * texture(cocMap, p / resolution).x;
    if (radius <= 0.0) return r;
    int taps = int(2.0 * radius);
    for (int i = -taps; i <= taps; ++i) {
        float x = float(i) / radius;
        vec2 uv = (p + float(i) * direction) / resolution;
        vec3 w = f_complex(x);
        sum += w;
        float o = texture(cocMap, uv).x;
#ifdef DOF_REAL_INPUT
        vec3 c = texture(srcReal, uv).rgb;
        r.real += c * w.x * o;
        r.imag += c * w.y * o;
#else
        r.real += texture(srcReal, uv).rgb * w.x * o;
        r.imag += texture(srcImag, uv).rgb * w.y * o;
#endif
        r.blurredCoC += o * w.z;
    }
    if (sum.z > 0.0) {
        r.blurredCoC /= sum.z;
        float norm2 = sum.x * sum.x - sum.y * sum.y;
        if (norm2 > 0.0 && r.blurredCoC > 0.0) {
            float norm = sqrt(norm2) * r.blurredCoC;
            r.real /= norm;
            r.imag /= norm;
        }
    }
    return r;
}

#endif
