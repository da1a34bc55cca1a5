#pragma once
// Changes the sample rate of a mono signal with a windowed-sinc interpolator, low-passing below
// the lower of the two Nyquist frequencies.
#include <vector>

std::vector<float> resample(const std::vector<float>& input, int from_rate, int to_rate);
