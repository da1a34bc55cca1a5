#include "effects/noise/noise_seed.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace Effects {

float noise_time_uniform(float time) {
    static_assert(sizeof(float) == sizeof(std::uint32_t), "the seed is the float's 32-bit pattern");
    std::uint32_t bits = 0;
    std::memcpy(&bits, &time, sizeof bits);
    std::srand(bits);
    // In float: where RAND_MAX is 2^31 - 1, rand() * 100 would overflow an int.
    return float(std::rand()) * 100.0f + 100.0f;
}

}  // namespace Effects
