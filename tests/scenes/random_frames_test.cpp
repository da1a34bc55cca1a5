// Scenes that draw random numbers render the same frames from the same seed while the C library's
// generator is used by another thread throughout and called between the frames: the show's
// numbers come from its own generator.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "rasta_scenes_fixture.h"
#include "scenes/scene_ballscreens/scene_ballscreens.h"
#include "scenes/scene_rastafield/scene_rastafield.h"
#include "screenshot_artifact.h"
#include "util/math/random.h"

namespace {

// Reseeds and draws from the C library's generator on a thread of its own while it lives, as a
// driver or a library might.
class CLibraryRandomUser {
public:
    CLibraryRandomUser()
        : thread([this] {
              for (unsigned n = 0; !done; ++n) {
                  std::srand(n);
                  std::rand();
                  ++calls;
              }
          }) {}
    ~CLibraryRandomUser() {
        done = true;
        thread.join();
    }
    CLibraryRandomUser(const CLibraryRandomUser&) = delete;
    CLibraryRandomUser& operator=(const CLibraryRandomUser&) = delete;

    std::atomic<long> calls{0};

private:
    std::atomic<bool> done{false};
    std::thread thread;  // last: it starts once the members above exist
};

struct Frame {
    float beat, step;
};

struct SceneRun {
    const char* name;
    std::vector<TimelineEntry> rows;
    std::vector<Frame> frames;
};

class RandomFramesTest : public HeldDemoFixture {
protected:
    // The frames of `run`, read back as drawn: the field laid out from seed 1 as in the show
    // (before the clock seeds the generator), the drops and throws from the Demo's seed 2024.
    // Disturbed, another thread uses the C library's generator all along and the frames are
    // drawn each after a reseeding of it.
    static std::vector<std::vector<uint8_t>> render(const SceneRun& run, bool disturbed) {
        BallScreens::last_drop_period = -1;
        BallScreens::last_throw_period = 0;
        std::optional<CLibraryRandomUser> other;
        if (disturbed) other.emplace();
        show_random().seed(1);
        if (disturbed) std::srand(77);
        Demo demo(WIDTH, HEIGHT, 16.0f / 9, false, run.rows);
        demo.set_random_seed(2024);
        demo.reshape(WIDTH, HEIGHT);
        demo.start();
        std::vector<std::vector<uint8_t>> pictures;
        for (std::size_t k = 0; k < run.frames.size(); ++k) {
            if (disturbed) {
                std::srand(unsigned(k) + 100);
                std::rand();
            }
            draw_at(demo, run.frames[k].beat, 1, run.frames[k].step);
            pictures.push_back(read_rgba_frame(WIDTH, HEIGHT));
        }
        if (other) {
            EXPECT_GT(other->calls.load(), 0) << run.name;
        }
        return pictures;
    }
};

std::vector<Frame> frames_from(float beat, float step, int count) {
    std::vector<Frame> frames;
    for (int k = 0; k < count; ++k) frames.push_back({beat + float(k) * step, step});
    return frames;
}

TEST_F(RandomFramesTest, TheCLibrarysGeneratorLeavesTheShowsFramesAlone) {
    // The drop and the heap settling, then throws, each after a reseeding of the noise.
    std::vector<Frame> balls = frames_from(148.05f, 0.08f, 30);
    for (const Frame& f : frames_from(184.5f, 0.25f, 24)) balls.push_back(f);
    const SceneRun runs[] = {
        {"rastafield", {{make_scene<RastaField>, 0, 256}}, frames_from(4.0f, 6.0f, 12)},
        {"ballscreens", {{make_scene<BallScreens>, 148, 212}}, balls},
    };
    for (const SceneRun& run : runs) {
        const auto quiet = render(run, false);
        save_screenshot_artifact(std::string("random_frames/") + run.name + "_last_frame.png", WIDTH, HEIGHT);
        const auto disturbed = render(run, true);
        ASSERT_EQ(quiet.size(), disturbed.size());
        std::vector<std::size_t> differing;
        for (std::size_t k = 0; k < quiet.size(); ++k)
            if (quiet[k] != disturbed[k]) differing.push_back(k);
        EXPECT_EQ(differing, std::vector<std::size_t>{}) << run.name << ": frames that differ";
    }
}

}  // namespace
