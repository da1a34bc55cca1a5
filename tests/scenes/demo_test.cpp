/*
 * Tests how a Demo builds, draws, resizes and ends its scenes, using RecordingScene objects that
 * log each call into the shared `calls` list. Each test builds a Demo from a timeline of factory
 * functions with beat ranges, holds the music at chosen beats with hold_at_beat, renders a frame
 * and compares the log. The log, the beats seen and the render hook are static, so the fixture
 * resets them before every test.
 */
#include <string>
#include <vector>

#include "demo_fixture.h"
#include "util/fbo/fbo.h"

namespace {

// RecordingScene appends here in call order; tests clear it just before the frame they inspect, so
// the earlier init and reshape entries drop out.
std::vector<std::string> calls;

// Records what the Demo asks of it; scene N of a timeline is made by make_scene<N>.
class RecordingScene : public Scene {
public:
    explicit RecordingScene(int n) : name("s" + std::to_string(n)) {}
    void init() override { calls.push_back("init " + name); }
    void reshape(int width, int height) override {
        Scene::reshape(width, height);
        calls.push_back("reshape " + name + " " + std::to_string(width) + "x" + std::to_string(height));
    }
    void render() override {
        calls.push_back("render " + name);
        // Reads the beat live from the music, so a test can see whether this scene notices a seek
        // made earlier in the same frame.
        beats_seen.push_back(music->get_beat());
        if (on_render) on_render(*this);
    }
    void step() override { calls.push_back("step " + name); }
    ~RecordingScene() override { calls.push_back("delete " + name); }

    std::string name;
    static inline std::vector<float> beats_seen;
    // A plain function pointer, so a captureless lambda fits; SetUp sets it back to null so a hook
    // set by one test does not reach the next.
    static inline void (*on_render)(RecordingScene&) = nullptr;
};

template <int N>
Scene* make_scene() {
    return new RecordingScene(N);
}

// Clears the window in the frames before beat 100.
class WipingScene : public RecordingScene {
public:
    using RecordingScene::RecordingScene;
    // At beat 50 this returns true and the scenes listed before it are only stepped; at beat 150
    // it returns false and every scene renders, as the later test expects.
    bool clears_window(float t) const override { return t < 100.0f; }
};

template <typename Kind, int N>
Scene* make() {
    return new Kind(N);
}

// Only the renders of a frame.
std::vector<std::string> renders() {
    std::vector<std::string> result;
    for (const std::string& call : calls)
        if (call.rfind("render ", 0) == 0) result.push_back(call.substr(7));
    return result;
}

class DemoTest : public DemoFixture {
protected:
    void SetUp() override {
        DemoFixture::SetUp();
        calls.clear();
        RecordingScene::beats_seen.clear();
        RecordingScene::on_render = nullptr;
    }
    // Ranges run from start beat up to, but not including, end beat: s2 covers 48 to 68 and s3
    // covers 64 to 116, so among the cases only beat 66 draws all four.
    const std::vector<TimelineEntry> timeline = {
        {make_scene<1>, 0, 256}, {make_scene<2>, 48, 68}, {make_scene<3>, 64, 116}, {make_scene<4>, 0, 256}};
};

TEST_F(DemoTest, ScenesAreInitialisedAndReshapedInListOrderAndDeletedAtTheEnd) {
    {
        Demo demo(WIDTH, HEIGHT, 16.0f / 9, false, timeline);
        EXPECT_EQ(calls, (std::vector<std::string>{"init s1", "reshape s1 320x180", "init s2",
                                                   "reshape s2 320x180", "init s3", "reshape s3 320x180",
                                                   "init s4", "reshape s4 320x180"}));
        // The scene gets its timeline range and shares the Demo's music, shader library and fbo.
        EXPECT_EQ(demo.scenes[1]->start_beat, 48);
        EXPECT_EQ(demo.scenes[1]->end_beat, 68);
        EXPECT_EQ(demo.scenes[1]->music, demo.music.get());
        EXPECT_EQ(demo.scenes[1]->shader_library, demo.shader_library);
        EXPECT_EQ(demo.scenes[1]->fbo, demo.fbo);
        EXPECT_NE(demo.fbo, nullptr);
        EXPECT_NE(demo.text, nullptr);
        // Cleared inside the scope, so the check after the Demo is destroyed sees only the
        // deletes, in list order.
        calls.clear();
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"delete s1", "delete s2", "delete s3", "delete s4"}));
}

TEST_F(DemoTest, ActiveScenesDrawInListOrderAndTheEndBeatIsOutside) {
    Demo demo(WIDTH, HEIGHT, 16.0f / 9, false, timeline);
    demo.start();
    EXPECT_GE(demo.music->get_beat(), 0.0f);
    struct Case {
        float beat;
        std::vector<std::string> drawn;
    };
    // 68.05 is just past s2's end, so the end beat is outside the range; 256.05 is past the end of
    // s1 and s4, so nothing draws, yet frame_number still goes up by one.
    const Case cases[] = {
        {1.0f, {"s1", "s4"}},         {48.01f, {"s1", "s2", "s4"}}, {66.0f, {"s1", "s2", "s3", "s4"}},
        {68.05f, {"s1", "s3", "s4"}}, {200.0f, {"s1", "s4"}},       {256.05f, {}},
    };
    for (const Case& c : cases) {
        hold_at_beat(demo, c.beat);
        calls.clear();
        const int frames = demo.frame_number;
        demo.render_frame();
        EXPECT_EQ(renders(), c.drawn) << c.beat;
        EXPECT_EQ(demo.frame_number, frames + 1);
    }
}

// The beat read for a frame chooses its scenes; each scene reads the live position itself. The
// first scene moves the music on while it draws: the second is still drawn, though its range has
// ended at the new position, and it and the last see where the music is now.
TEST_F(DemoTest, TheBeatReadForAFrameChoosesItsScenesWhichReadTheLivePosition) {
    Demo demo(WIDTH, HEIGHT, 16.0f / 9, false, timeline);
    demo.start();
    hold_at_beat(demo, 50.0f);
    RecordingScene::on_render = [](RecordingScene& scene) {
        Music& music = *scene.music;
        // Uses the same beat-to-seconds rule as hold_at_beat: seconds = (beat - beat_offset) * 60
        // / bpm.
        if (scene.name == "s1") music.seek_seconds((150 - music.beat_offset) * 60.0 / music.bpm);
    };
    calls.clear();
    RecordingScene::beats_seen.clear();
    demo.render_frame();
    // s2 still draws because the scenes were chosen from beat 50, the beat read once before
    // drawing.
    EXPECT_EQ(renders(), (std::vector<std::string>{"s1", "s2", "s4"}));
    const std::vector<float> beats = RecordingScene::beats_seen;
    ASSERT_EQ(beats.size(), 3u);
    EXPECT_NEAR(beats[0], 50.0f, 1e-3f);
    EXPECT_NEAR(beats[1], 150.0f, 1e-3f);
    EXPECT_NEAR(beats[2], 150.0f, 1e-3f);
}

TEST_F(DemoTest, ScenesBeforeOneThatClearsTheWindowOnlyStep) {
    const std::vector<TimelineEntry> wiped = {{make<RecordingScene, 1>, 0, 256},
                                              {make<RecordingScene, 2>, 0, 256},
                                              {make<WipingScene, 3>, 0, 256},
                                              {make<RecordingScene, 4>, 0, 256}};
    Demo demo(WIDTH, HEIGHT, 16.0f / 9, false, wiped);
    demo.start();
    const struct {
        float beat;
        std::vector<std::string> calls;
    } cases[] = {
        {50.0f,
         {"reshape s1 320x180", "step s1", "reshape s2 320x180", "step s2", "reshape s3 320x180", "render s3",
          "reshape s4 320x180", "render s4"}},
        {150.0f,
         {"reshape s1 320x180", "render s1", "reshape s2 320x180", "render s2", "reshape s3 320x180",
          "render s3", "reshape s4 320x180", "render s4"}},
    };
    for (const auto& c : cases) {
        hold_at_beat(demo, c.beat);
        calls.clear();
        demo.render_frame();
        EXPECT_EQ(calls, c.calls) << c.beat;
    }
}

TEST_F(DemoTest, AResizeReachesTheNextFramesReshapes) {
    Demo demo(WIDTH, HEIGHT, 16.0f / 9, false, timeline);
    demo.start();
    hold_at_beat(demo, 10.0f);
    demo.reshape(300, 100);
    EXPECT_EQ(demo.fbo->width, 300);  // the shared render target follows the window
    EXPECT_EQ(demo.fbo->height, 100);
    calls.clear();
    demo.render_frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"reshape s1 300x100", "render s1", "reshape s4 300x100",
                                               "render s4"}));
    // In a 300x100 window the height limits the 16:9 picture: 100 * 16 / 9 = 177.7, kept as 177.
    EXPECT_EQ(demo.scenes[0]->viewport_width, 177);
    EXPECT_EQ(demo.scenes[0]->viewport_height, 100);
}

TEST_F(DemoTest, WhenTheMusicEndsOneQuitEventIsPostedAndNothingMoreIsDrawn) {
    Demo demo(WIDTH, HEIGHT, 16.0f / 9, false, timeline);
    demo.start();
    const double length = double(demo.music->num_samples) / 2 / demo.music->wave_format.samples_per_second;
    // Starts 50 ms before the track's end so playback runs out within a short wait.
    demo.music->seek_seconds(length - 0.05);
    while (demo.music->is_playing()) SDL_Delay(5);
    // Playback has ended, but no quit event is pending yet: the quit comes from render_frame.
    EXPECT_EQ(pending_quit_events(), 0);
    calls.clear();
    const int frames = demo.frame_number;
    // Three frames after the end together post exactly one quit event, draw nothing and leave
    // frame_number unchanged.
    for (int i = 0; i < 3; ++i) demo.render_frame();
    EXPECT_TRUE(quit_posted);
    EXPECT_EQ(pending_quit_events(), 1);
    EXPECT_TRUE(renders().empty());
    EXPECT_EQ(demo.frame_number, frames);
}

}  // namespace
