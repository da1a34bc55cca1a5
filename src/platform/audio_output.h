#pragma once
// The outputs that the mixer plays through: the sound device, and a silent output for machines
// without one. Each hands buffers from the mixer to its device and knows which device frame the
// listener hears.
#include <cstdint>
#include <memory>
#include <string>

namespace platform::audio {

class Mixer;

class Output {
public:
    // Stops the output; no buffer is asked of the mixer afterwards.
    virtual ~Output() = default;
    virtual bool silent() const = 0;
    // Device frames heard up to `now_ns`; never less than a previous answer. Called with the
    // mixer's lock held.
    virtual uint64_t heard_frame(uint64_t now_ns) = 0;
};

// SDL's audio device, 16-bit stereo at `frequency`; null with `error` set when none opens.
std::unique_ptr<Output> open_device_output(int frequency, Mixer& mixer, std::string& error);
// Plays nothing but asks the mixer for buffers in time with the clock.
std::unique_ptr<Output> open_silent_output(int frequency, Mixer& mixer);

}  // namespace platform::audio
