#include "effects/noise/noise_seed.h"

#include <cstdint>
#include <cstring>

#include "util/math/random.h"

namespace Effects {

float noise_time_uniform(float time) {
    static_assert(sizeof(float) == sizeof(std::uint32_t), "the seed is the float's 32-bit pattern");
    std::uint32_t bits = 0;
    std::memcpy(&bits, &time, sizeof bits);
    RandomGenerator& generator = show_random();
    generator.seed(bits);
    // In float: a 31-bit number times 100 would overflow an int.
    return float(generator.next()) * 100.0f + 100.0f;
}

}  // namespace Effects
