#include "synth_effects.h"

#include <cmath>
#include <deque>

#include "synth.h"

namespace velorin {

namespace bake {

void addPingPongDelay(const std::vector<float>& send, float seconds, float feedback, float damping,
                      std::vector<float>& left, std::vector<float>& right) {
    size_t len = static_cast<size_t>(seconds * kSynthRate);
    std::vector<float> lineL(len, 0.0f), lineR(len, 0.0f);
    float lpL = 0.0f, lpR = 0.0f;
    size_t pos = 0;
    for (size_t i = 0; i < send.size(); ++i) {
        float outL = lineL[pos];
        float outR = lineR[pos];
        lpL += (outL - lpL) * (1.0f - damping);
        lpR += (outR - lpR) * (1.0f - damping);
        // The input enters on the left; each repeat crosses to the other side.
        lineL[pos] = send[i] + lpR * feedback;
        lineR[pos] = lpL * feedback;
        left[i] += outL;
        right[i] += outR;
        if (++pos == len) pos = 0;
    }
}

void addReverb(const std::vector<float>& send, float decaySeconds, float damping, std::vector<float>& left,
               std::vector<float>& right) {
    // Mutually prime line lengths around 30-90 ms spread the echoes evenly.
    const int lengths[8] = {1327, 1601, 1867, 2129, 2467, 2803, 3163, 3541};
    const int diffusers[4] = {142, 107, 379, 277};
    std::vector<float> lines[8];
    float gains[8], lp[8];
    int pos[8];
    for (int k = 0; k < 8; ++k) {
        lines[k].assign(static_cast<size_t>(lengths[k]), 0.0f);
        gains[k] = std::pow(10.0f, -3.0f * static_cast<float>(lengths[k]) / (decaySeconds * kSynthRate));
        lp[k] = 0.0f;
        pos[k] = 0;
    }
    std::vector<float> ap[4];
    int apPos[4];
    for (int k = 0; k < 4; ++k) {
        ap[k].assign(static_cast<size_t>(diffusers[k]), 0.0f);
        apPos[k] = 0;
    }
    const size_t predelay = static_cast<size_t>(0.025f * kSynthRate);
    for (size_t i = 0; i < send.size(); ++i) {
        float x = i >= predelay ? send[i - predelay] : 0.0f;
        // Input diffusion: a chain of all-pass filters smears the attack.
        for (int k = 0; k < 4; ++k) {
            float delayed = ap[k][static_cast<size_t>(apPos[k])];
            float v = x + 0.6f * delayed;
            ap[k][static_cast<size_t>(apPos[k])] = v;
            x = delayed - 0.6f * v;
            if (++apPos[k] == diffusers[k]) apPos[k] = 0;
        }
        float out[8];
        float sum = 0.0f;
        for (int k = 0; k < 8; ++k) {
            float o = lines[k][static_cast<size_t>(pos[k])];
            lp[k] += (o - lp[k]) * (1.0f - damping);
            out[k] = lp[k] * gains[k];
            sum += out[k];
        }
        // Householder feedback: reflect about the all-ones vector (lossless, cheap).
        float reflect = sum * (2.0f / 8.0f);
        for (int k = 0; k < 8; ++k) {
            lines[k][static_cast<size_t>(pos[k])] = out[k] - reflect + x;
            if (++pos[k] == lengths[k]) pos[k] = 0;
        }
        left[i] += (out[0] - out[2] + out[4] - out[6]) * 0.35f;
        right[i] += (out[1] - out[3] + out[5] - out[7]) * 0.35f;
    }
}

namespace {

struct Biquad {
    double b0, b1, b2, a1, a2;
    double z1 = 0.0, z2 = 0.0;
    double step(double x) {
        double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

Biquad highPassBiquad(double f0, double q, int rate) {
    double k = std::tan(M_PI * f0 / rate);
    double a0 = 1.0 + k / q + k * k;
    Biquad b;
    b.b0 = 1.0 / a0;
    b.b1 = -2.0 / a0;
    b.b2 = 1.0 / a0;
    b.a1 = 2.0 * (k * k - 1.0) / a0;
    b.a2 = (1.0 - k / q + k * k) / a0;
    return b;
}

// The two K-weighting stages of the loudness standard (a high shelf modelling the head, then a
// high-pass), designed for any sample rate.
void kWeighting(int rate, Biquad& shelf, Biquad& hp) {
    double k = std::tan(M_PI * 1681.974450955533 / rate);
    double q = 0.7071752369554196;
    double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / q + k * k;
    shelf.b0 = (vh + vb * k / q + k * k) / a0;
    shelf.b1 = 2.0 * (k * k - vh) / a0;
    shelf.b2 = (vh - vb * k / q + k * k) / a0;
    shelf.a1 = 2.0 * (k * k - 1.0) / a0;
    shelf.a2 = (1.0 - k / q + k * k) / a0;
    Biquad h = highPassBiquad(38.13547087602444, 0.5003270373238773, rate);
    // The standard's high-pass keeps unit numerator coefficients.
    double scale = 1.0 / h.b0;
    h.b0 *= scale;
    h.b1 *= scale;
    h.b2 *= scale;
    hp = h;
}

}  // namespace

void highPass(std::vector<float>& samples, float cutoff) {
    Biquad b = highPassBiquad(cutoff, 0.7071, kSynthRate);
    for (float& s : samples) s = static_cast<float>(b.step(s));
}

double integratedLoudness(const std::vector<float>& left, const std::vector<float>& right, int rate) {
    size_t n = left.size();
    Biquad shelf[2], hp[2];
    kWeighting(rate, shelf[0], hp[0]);
    kWeighting(rate, shelf[1], hp[1]);
    // Mean square per 100 ms step; blocks are four consecutive steps (75 % overlap).
    size_t step = static_cast<size_t>(rate / 10);
    std::vector<double> steps;
    double acc = 0.0;
    size_t inStep = 0;
    for (size_t i = 0; i < n; ++i) {
        double l = hp[0].step(shelf[0].step(left[i]));
        double r = hp[1].step(shelf[1].step(right[i]));
        acc += l * l + r * r;
        if (++inStep == step) {
            steps.push_back(acc / static_cast<double>(step));
            acc = 0.0;
            inStep = 0;
        }
    }
    std::vector<double> blocks;
    for (size_t b = 0; b + 4 <= steps.size(); ++b)
        blocks.push_back((steps[b] + steps[b + 1] + steps[b + 2] + steps[b + 3]) / 4.0);
    auto loudness = [](double ms) { return -0.691 + 10.0 * std::log10(ms > 1e-30 ? ms : 1e-30); };
    double sum = 0.0;
    int count = 0;
    for (double b : blocks)
        if (loudness(b) > -70.0) {
            sum += b;
            ++count;
        }
    if (count == 0) return -200.0;
    double relativeGate = loudness(sum / count) - 10.0;
    sum = 0.0;
    count = 0;
    for (double b : blocks)
        if (loudness(b) > -70.0 && loudness(b) > relativeGate) {
            sum += b;
            ++count;
        }
    return count ? loudness(sum / count) : -200.0;
}

void limitPeaks(std::vector<float>& left, std::vector<float>& right, float ceiling, float releaseSeconds, int rate) {
    size_t n = left.size();
    const size_t lookahead = static_cast<size_t>(rate / 200);  // 5 ms
    // Gain that sample k needs on its own. Samples ahead of the one being scaled are still
    // untouched, so this can be read straight from the buffers.
    auto need = [&](size_t k) {
        float peak = std::fmax(std::fabs(left[k]), std::fabs(right[k]));
        return peak > ceiling ? ceiling / peak : 1.0f;
    };
    // Sliding minimum of the needed gain over [i, i + lookahead], then a ramp down into each peak
    // and an exponential-ish linear recovery afterwards.
    struct Need {
        size_t index;
        float gain;
    };
    std::deque<Need> window;  // recorded when pushed, before the sample is scaled
    float gain = 1.0f;
    float recover = 1.0f / (releaseSeconds * static_cast<float>(rate));
    size_t next = 0;
    for (size_t i = 0; i < n; ++i) {
        while (next < n && next <= i + lookahead) {
            float g = need(next);
            while (!window.empty() && window.back().gain >= g) window.pop_back();
            window.push_back({next, g});
            ++next;
        }
        while (window.front().index < i) window.pop_front();
        float target = window.front().gain;
        if (target < gain) {
            // Reach the target by the time the peak arrives.
            size_t ahead = window.front().index - i + 1;
            float stepDown = (gain - target) / static_cast<float>(ahead);
            gain -= stepDown;
            float own = need(i);
            if (gain > own) gain = own;
        } else {
            gain = std::fmin(target, gain + recover);
        }
        left[i] *= gain;
        right[i] *= gain;
    }
}

}  // namespace bake

}  // namespace velorin
