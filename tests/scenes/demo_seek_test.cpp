// The live show's pause and seek: a pause holds the music where it is heard and draws nothing; a
// seek lands on a frame moment with the state a show started there has, whatever came before.
#include <algorithm>
#include <string>
#include <vector>

#include "demo_fixture.h"
#include "read_back.h"
#include "util/math/random.h"

namespace {

std::vector<std::string> events;

// Carries a state from frame to frame out of the beat step and the show's random numbers, as the
// show's own scenes do.
class CarryingScene : public Scene {
public:
    void init() override {
        events.push_back("init");
        state = uint64_t(show_random().next());  // a layout drawn at build time
    }
    void step() override { carry(); }
    void render() override {
        carry();
        events.push_back("render");
    }
    bool steps_shared_state() const override { return true; }
    ~CarryingScene() override { events.push_back("delete"); }

    uint64_t state = 0;

private:
    void carry() {
        state = state * 31 + uint64_t(music->get_beat_step() * 1e4f) + uint64_t(show_random().next() % 1000);
    }
};

Scene* make_carrying_scene() { return new CarryingScene; }

// The last scene of every frame: keeps the window's picture as a capture reads it, before the swap.
class PictureKeeper : public Scene {
public:
    void init() override {}
    void render() override { picture = read_rgba_frame(window_width, window_height); }
    static inline std::vector<uint8_t> picture;
};

Scene* make_picture_keeper() { return new PictureKeeper; }

class DemoSeekTest : public DemoFixture {
protected:
    void SetUp() override {
        DemoFixture::SetUp();
        events.clear();
    }
    static uint64_t state_of(const Demo& demo) { return static_cast<CarryingScene*>(demo.scenes[0])->state; }
    static int renders() { return int(std::count(events.begin(), events.end(), "render")); }
    // Frames drawn while the music plays on, at whatever moments they come.
    static void play_a_while(Demo& demo, int frames) {
        for (int i = 0; i < frames; ++i) {
            demo.render_frame();
            SDL_Delay(15);
        }
    }
    const std::vector<TimelineEntry> timeline = {{make_carrying_scene, 0, 1000}};
};

TEST_F(DemoSeekTest, APauseHoldsTheHeardPositionAndDrawsNothingUntilItGoesOn) {
    Demo demo(WIDTH, HEIGHT, 16.0f / 9, false, timeline);
    demo.start();
    play_a_while(demo, 5);
    demo.toggle_pause();
    EXPECT_TRUE(demo.paused());
    const uint64_t held = demo.music->get_position_bytes();
    const int frames = demo.frame_number, drawn = renders();
    const uint64_t state = state_of(demo);
    play_a_while(demo, 10);
    EXPECT_EQ(demo.music->get_position_bytes(), held);
    EXPECT_EQ(demo.frame_number, frames);
    EXPECT_EQ(renders(), drawn);
    EXPECT_EQ(state_of(demo), state);

    demo.toggle_pause();
    EXPECT_FALSE(demo.paused());
    play_a_while(demo, 10);
    EXPECT_GT(demo.music->get_position_bytes(), held);
    EXPECT_EQ(renders(), drawn + 10);
}

// Frames 0 to 59 drawn one by one at their moments, as a capture draws them from the start, leave
// the state a seek to frame 60 lands with, from anywhere.
TEST_F(DemoSeekTest, ASeekLandsWithTheStateOfARunFromTheStartWhateverCameBefore) {
    constexpr uint32_t SEED = 5;
    constexpr int FRAME = 60;
    uint64_t run_from_the_start = 0;
    // Each process builds its one Demo with the generator as the process starts.
    show_random() = RandomGenerator();
    {
        Demo run(WIDTH, HEIGHT, 16.0f / 9, false, timeline);
        run.set_random_seed(SEED);
        run.start();
        run.music->toggle_pause();
        for (int n = 0; n < FRAME; ++n) {
            run.music->seek_seconds(float(double(n) / 30));
            run.render_frame();
        }
        run_from_the_start = state_of(run);
    }
    {
        // A show started there lands alike.
        show_random() = RandomGenerator();
        Demo started_there(WIDTH, HEIGHT, 16.0f / 9, false, timeline);
        started_there.set_random_seed(SEED);
        started_there.start(2.0);
        EXPECT_EQ(state_of(started_there), run_from_the_start);
    }
    show_random() = RandomGenerator();
    Demo demo(WIDTH, HEIGHT, 16.0f / 9, false, timeline);
    demo.set_random_seed(SEED);
    demo.start();
    play_a_while(demo, 8);
    demo.toggle_pause();
    events.clear();
    demo.seek_to(3.0);  // forward from the live moments
    EXPECT_NE(state_of(demo), run_from_the_start);
    demo.seek_to(2.01);                                              // back, to the nearest frame moment
    EXPECT_EQ(std::count(events.begin(), events.end(), "init"), 2);  // the scenes started over each time
    EXPECT_NEAR(demo.music->get_seconds(), 2.0, 1e-4);
    EXPECT_EQ(state_of(demo), run_from_the_start);
}

// The show's own scenes: a run drawn frame by frame from the start at the frames' moments (as a
// capture draws it), then a seek back to one of those frames from a show played elsewhere, lands on
// the very picture.
TEST_F(DemoSeekTest, ASeekShowsTheFrameARunFromTheStartDrawsThere) {
    constexpr int FRAME = 45;
    std::vector<TimelineEntry> show = Demo::show_timeline();
    show.push_back({make_picture_keeper, 0, 1000});
    show_random() = RandomGenerator();
    Demo demo(WIDTH, HEIGHT, 16.0f / 9, false, show);
    demo.set_random_seed(3);
    demo.start();
    Music& music = *demo.music;
    music.toggle_pause();
    for (int n = 0; n <= FRAME; ++n) {
        music.seek_seconds(float(double(n) / 30));
        demo.render_frame();
    }
    const std::vector<uint8_t> from_the_start = PictureKeeper::picture;

    music.seek_seconds(3.0);
    music.toggle_pause();
    play_a_while(demo, 10);
    demo.toggle_pause();
    demo.seek_to(FRAME / 30.0);
    demo.render_frame();
    ASSERT_EQ(PictureKeeper::picture.size(), from_the_start.size());
    size_t differing = 0;
    for (size_t i = 0; i < from_the_start.size(); ++i)
        differing += PictureKeeper::picture[i] != from_the_start[i];
    EXPECT_EQ(differing, 0u);
}

TEST_F(DemoSeekTest, ASeekWhilePausedDrawsItsFrameOnceAndStaysPaused) {
    Demo demo(WIDTH, HEIGHT, 16.0f / 9, false, timeline);
    demo.start();
    demo.toggle_pause();
    demo.seek_by(1.0);
    events.clear();
    play_a_while(demo, 5);
    EXPECT_EQ(renders(), 1);
    EXPECT_TRUE(demo.paused());
    EXPECT_NEAR(demo.music->get_seconds(), 1.0, 1e-4);
}

TEST_F(DemoSeekTest, SeeksStayInsideTheTrack) {
    Demo demo(WIDTH, HEIGHT, 16.0f / 9, false, timeline);
    demo.start();
    demo.toggle_pause();
    demo.seek_by(-5.0);
    EXPECT_EQ(demo.music->get_seconds(), 0.0f);
    const double length = double(demo.music->num_samples) / 2 / demo.music->wave_format.samples_per_second;
    demo.seek_to(length + 100);
    EXPECT_LT(demo.music->get_seconds(), length);
    EXPECT_GT(demo.music->get_seconds(), length - 0.1);
    demo.toggle_pause();
    demo.render_frame();
    EXPECT_FALSE(quit_posted);  // it plays the last moments instead of ending at once
}

}  // namespace
