// SDL's audio device. SDL calls back on its own thread for each buffer; the buffer is mixed
// under the mixer's lock, and the same lock serialises the callers' queries with it.
#include <SDL/SDL.h>

#include "platform/audio_heard_clock.h"
#include "platform/audio_mixer.h"
#include "platform/audio_output.h"
#include "platform/clock.h"

namespace platform::audio {
namespace {

// About 23 ms at 44.1 kHz: short enough for a seek or a start to be heard soon after.
constexpr Uint16 BUFFER_FRAMES = 1024;
constexpr int BYTES_PER_FRAME = 2 * int(sizeof(int16_t));

class DeviceOutput : public Output {
public:
    DeviceOutput(int frequency, Mixer& mixer) : mixer_(mixer), clock_(frequency) {}
    ~DeviceOutput() override {
        if (!opened_) return;
        SDL_CloseAudio();  // waits for a callback under way
        if (started_subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool open(int frequency, std::string& error);

    bool silent() const override { return false; }
    uint64_t heard_frame(uint64_t now_ns) override { return clock_.heard(now_ns); }

private:
    static void fill(void* self, Uint8* buffer, int bytes) {
        static_cast<DeviceOutput*>(self)->fill(reinterpret_cast<int16_t*>(buffer),
                                               size_t(bytes / BYTES_PER_FRAME));
    }

    void fill(int16_t* buffer, size_t frames) {
        const uint64_t now = performance_counter();
        std::lock_guard<std::mutex> lock(mixer_.mutex());
        // The device is still playing what is queued ahead of this buffer, taken as one buffer
        // more: SDL asks for the next buffer when the device has room for it.
        clock_.observe(now, double(handed_) - double(queued_frames_), handed_ + frames);
        mixer_.render(buffer, frames, handed_);
        handed_ += frames;
    }

    Mixer& mixer_;
    HeardClock clock_;
    bool opened_ = false;
    bool started_subsystem_ = false;
    uint64_t handed_ = 0;
    size_t queued_frames_ = BUFFER_FRAMES;
};

bool DeviceOutput::open(int frequency, std::string& error) {
    // SDL's audio may already be running for someone else; then it stays running.
    started_subsystem_ = SDL_WasInit(SDL_INIT_AUDIO) == 0;
    if (started_subsystem_ && SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        error = std::string("no sound device: ") + SDL_GetError();
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = frequency;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = BUFFER_FRAMES;
    wanted.callback = &DeviceOutput::fill;
    wanted.userdata = this;
    // Without an `obtained` format SDL converts to whatever the device takes, so the callback
    // always sees the format asked for.
    if (SDL_OpenAudio(&wanted, nullptr) < 0) {
        error = std::string("no sound device: ") + SDL_GetError();
        if (started_subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    queued_frames_ = wanted.samples;
    opened_ = true;
    SDL_PauseAudio(0);
    return true;
}

}  // namespace

std::unique_ptr<Output> open_device_output(int frequency, Mixer& mixer, std::string& error) {
    auto output = std::make_unique<DeviceOutput>(frequency, mixer);
    if (!output->open(frequency, error)) return nullptr;
    return output;
}

}  // namespace platform::audio
