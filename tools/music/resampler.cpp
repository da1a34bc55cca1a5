/*
 * Resamples by direct convolution with a Blackman-windowed sinc, read from a precomputed table
 * with linear interpolation. Kernel builds the table once per call, for a cutoff of the lower
 * rate's share of the input Nyquist frequency. Its reach widens as the cutoff drops, so the same
 * number of zero crossings fit. resample places each output sample at input position i × step and
 * sums the input samples within that reach.
 */
#include "resampler.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int KERNEL_HALF_WIDTH = 24;   // zero crossings on each side of the centre
constexpr int KERNEL_RESOLUTION = 256;  // table entries per input sample

double blackman(double x) {  // x in [-1, 1]
    return 0.42 + 0.5 * std::cos(M_PI * x) + 0.08 * std::cos(2.0 * M_PI * x);
}

// The windowed sinc, scaled for `cutoff` (of the input's Nyquist frequency), tabulated over
// input sample offsets from -reach to +reach.
class Kernel {
public:
    // The reach is 24 / cutoff input samples: a cutoff of 0.5 gives a reach of 48. The two extra
    // entries let at() read index + 1 at the far edge.
    explicit Kernel(double cutoff) : reach_(KERNEL_HALF_WIDTH / cutoff) {
        const size_t size = size_t(2.0 * reach_ * KERNEL_RESOLUTION) + 2;
        table_.resize(size);
        for (size_t k = 0; k < size; ++k) {
            const double x = double(k) / KERNEL_RESOLUTION - reach_;
            const double sinc = x == 0.0 ? 1.0 : std::sin(M_PI * cutoff * x) / (M_PI * cutoff * x);
            // Scaling by the cutoff keeps unity gain at DC when the kernel is stretched for
            // downsampling, and entries at or beyond the reach are zero.
            table_[k] = float(std::fabs(x) >= reach_ ? 0.0 : cutoff * sinc * blackman(x / reach_));
        }
    }

    double reach() const { return reach_; }

    float at(double x) const {
        const double position = (x + reach_) * KERNEL_RESOLUTION;
        const size_t index = size_t(position);
        // An offset outside the table weighs 0 instead of reading past its end.
        if (index + 1 >= table_.size()) return 0.0f;
        const float fraction = float(position - double(index));
        return table_[index] + fraction * (table_[index + 1] - table_[index]);
    }

private:
    double reach_;
    std::vector<float> table_;
};

}  // namespace

std::vector<float> resample(const std::vector<float>& input, int from_rate, int to_rate) {
    // Equal rates return a copy of the input unchanged.
    if (from_rate == to_rate) return input;
    const double step = double(from_rate) / to_rate;  // input samples per output sample
    // When downsampling, step exceeds 1 and the cutoff drops to 1/step, removing content above the
    // output's Nyquist frequency; when upsampling the cutoff stays at 1.
    const Kernel kernel(std::min(1.0, 1.0 / step));
    // The length truncates: 1000 samples from 44100 to 48000 give 1000 / 0.91875 = 1088.4, so
    // 1088.
    const size_t output_size = size_t(double(input.size()) / step);
    std::vector<float> output(output_size);
    for (size_t i = 0; i < output_size; ++i) {
        const double centre = double(i) * step;
        // Taps are clipped to the input's bounds, so samples near either edge sum fewer terms.
        const long first = std::max(0L, long(std::ceil(centre - kernel.reach())));
        const long last = std::min(long(input.size()) - 1, long(std::floor(centre + kernel.reach())));
        float sum = 0.0f;
        for (long j = first; j <= last; ++j) sum += input[size_t(j)] * kernel.at(double(j) - centre);
        output[i] = sum;
    }
    return output;
}
