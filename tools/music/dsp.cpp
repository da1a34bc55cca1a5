/*
 * Builds biquad coefficients and runs the state-variable filter. Each Biquad factory turns
 * frequency and Q into cos w and alpha, forms the numerator and denominator, and the constructor
 * divides all of them by a0 so process needs no a0. The state-variable filter's set computes g, k
 * and the a coefficients, and process then updates its two integrator states with them.
 */
#include "dsp.h"

#include <algorithm>

namespace {

struct Prewarp {
    double cos_w, alpha;
};

Prewarp prewarp(float hz, float q) {
    // Clamping the frequency to 0.45 of the sample rate keeps w below π, so alpha stays positive.
    const double w = 2.0 * M_PI * std::min<double>(hz, 0.45 * SAMPLE_RATE) / SAMPLE_RATE;
    return {std::cos(w), std::sin(w) / (2.0 * q)};
}

}  // namespace

Biquad::Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
    : b0_(float(b0 / a0)),
      b1_(float(b1 / a0)),
      b2_(float(b2 / a0)),
      a1_(float(a1 / a0)),
      a2_(float(a2 / a0)) {}

Biquad Biquad::lowpass(float hz, float q) {
    const auto [c, alpha] = prewarp(hz, q);
    return Biquad((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::highpass(float hz, float q) {
    const auto [c, alpha] = prewarp(hz, q);
    return Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::bandpass(float hz, float q) {
    const auto [c, alpha] = prewarp(hz, q);
    return Biquad(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::peaking(float hz, float q, float gain_db) {
    const auto [c, alpha] = prewarp(hz, q);
    // The factor a is the square root of the linear gain: +6 dB gives a ≈ 1.41.
    const double a = std::pow(10.0, gain_db / 40.0);
    return Biquad(1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a);
}

void StateVariableFilter::set(float cutoff_hz, float q) {
    // The same clamp keeps the tangent finite. At the Nyquist frequency, tan(π/2) would diverge.
    g_ = std::tan(PI * std::min(cutoff_hz, 0.45f * SAMPLE_RATE) / SAMPLE_RATE);
    k_ = 1.0f / q;
    a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
}

StateVariableFilter::Outputs StateVariableFilter::process(float x) {
    const float v3 = x - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    return {v2, v1, x - k_ * v1 - v2};
}
