#ifndef LIB_DOF_KERNEL_GLSL
#define LIB_DOF_KERNEL_GLSL
// Separable circular lens blur from one complex Gaussian component (Garcia 2017, "Circular
// separable convolution depth of field"): the product of a horizontal and a vertical complex
// pass approximates a flat disc.
//
// A tap i pixels from p reads the inputs at (p + i direction) / resolution: the position the
// centre tap of the pixel i further on reads. With a large CoC, a stage therefore first draws its
// filtered inputs once per pixel into float images ("resampling": each pixel writes its centre
// tap), padded past both ends along the direction, and the blur's taps then read texels of those
// through a nearest sampler: the same values, without a filtered read per tap. tapOffset and
// tapScale say where the taps read:
//   blur of the inputs themselves:   0, resolution
//   resampling into padded images:   -padding, the blur's resolution
//   blur of the padded images:       +padding, the padded images' size

uniform float maxCocSize;  // largest CoC radius as a fraction of the image height
uniform vec2 resolution;   // size of the target drawn into, in pixels
uniform int tapOffset;     // pixels added to every tap's position along the direction
uniform vec2 tapScale;     // size the tap positions are divided by
uniform bool resampling;   // this draw writes each pixel's centre tap instead of blurring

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
    // The centre tap's reads, which resampling writes out.
    vec3 centreReal;
    vec3 centreImag;
    float centreCoC;
};

// One 1-D pass at this pixel; each tap is weighted by its own CoC so sharp pixels stay out of
// blurred ones, and the sums are renormalised by the kernel's complex magnitude. Resampling runs
// the centre tap alone. The inputs have no mip levels: every read names level 0, since most are
// taken after a pixel may have returned, where implicit derivatives are undefined.
ComplexBlur convolution1D_complex(sampler2D srcReal, sampler2D srcImag, sampler2D cocMap,
                                  vec2 direction) {
    ComplexBlur r;
    r.real = vec3(0.0);
    r.imag = vec3(0.0);
    r.blurredCoC = 0.0;
    r.centreReal = vec3(0.0);
    r.centreImag = vec3(0.0);
    r.centreCoC = 0.0;
    vec3 sum = vec3(0.0);
    vec2 p = gl_FragCoord.xy;
    float radius = maxCocSize * resolution.y * textureLod(cocMap, (p + float(tapOffset) * direction) / tapScale, 0.0).x;
    if (resampling) radius = 0.25;  // int(2 radius) = 0 taps either side
    if (radius <= 0.0) return r;
    int taps = int(2.0 * radius);
    for (int i = -taps; i <= taps; ++i) {
        float x = float(i) / radius;
        vec2 uv = (p + float(i + tapOffset) * direction) / tapScale;
        vec3 w = f_complex(x);
        sum += w;
        float o = textureLod(cocMap, uv, 0.0).x;
        vec3 re = textureLod(srcReal, uv, 0.0).rgb;
#ifdef DOF_REAL_INPUT
        vec3 im = re;
#else
        vec3 im = textureLod(srcImag, uv, 0.0).rgb;
#endif
        r.real += re * w.x * o;
        r.imag += im * w.y * o;
        r.blurredCoC += o * w.z;
        if (i == 0) {
            r.centreReal = re;
            r.centreImag = im;
            r.centreCoC = o;
        }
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
