// The intro scenes in a real window with the show's own music and pictures: what they take from
// the score and the phrase table, and where the sliding picture stands in the frame.
#include <string>
#include <vector>

#include "demo_fixture.h"
#include "read_back.h"
#include "scenes/scene_mothtext/scene_mothtext.h"
#include "scenes/scene_mothtro/scene_mothtro.h"
#include "scenes/scene_rudidediroruvozir/scene_rudidediroruvozir.h"
#include "screenshot_artifact.h"
#include "util/music/voice_phrases.h"

namespace {

template <typename SceneType>
Scene* make() {
    return new SceneType;
}

class IntroScenesTest : public DemoFixture {};

TEST_F(IntroScenesTest, TheFlashesAreTheDrumTracksC5EventsReleasesIncluded) {
    Demo demo(WIDTH, HEIGHT, 16.0f / 9, false, {{make<RudidediroRuvozir>, 0, 80}});
    const auto& scene = *static_cast<RudidediroRuvozir*>(demo.scenes[0]);
    const std::vector<float> events = demo.music->get_note_events("IntroDrums Sync", "C5");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(scene.blinker->times, events);
    EXPECT_TRUE(scene.texture_2d);
    EXPECT_EQ(scene.indices.size(), 2112u);
}

TEST_F(IntroScenesTest, GreetingsAndSubtitlesComeFromTheirTables) {
    Demo demo(WIDTH, HEIGHT, 16.0f / 9, false, {{make<Mothtro>, 212, 256}, {make<MothText>, 0, 256}});
    const auto& mothtro = *static_cast<Mothtro*>(demo.scenes[0]);
    ASSERT_EQ(mothtro.greetings.size(), 18u);
    EXPECT_EQ(mothtro.greetings[0], "Greetz to");
    ASSERT_EQ(mothtro.colors.size(), 3u);
    EXPECT_FLOAT_EQ(mothtro.colors[1][0], 255 / 256.0f);

    const auto& text = *static_cast<MothText*>(demo.scenes[1]);
    ASSERT_EQ(text.lines.size(), VOICE_PHRASE_COUNT);
    for (std::size_t k = 0; k < VOICE_PHRASE_COUNT; ++k) {
        EXPECT_EQ(text.lines[k], VOICE_PHRASES[k].text);
        EXPECT_EQ(text.start_times[k], VOICE_PHRASES[k].start_seconds);
        EXPECT_EQ(text.durations[k], VOICE_PHRASES[k].duration_seconds);
    }
    EXPECT_EQ(text.fader->start_time, 248.0f);
    EXPECT_EQ(text.fader->end_time, 256.0f);
}

// Bright pixels in the columns [from, to) of the frame just shown.
int lit_pixels(const BackBufferFrame& frame, int from, int to, int height) {
    int lit = 0;
    for (int x = from; x < to; ++x)
        for (int y = 0; y < height; ++y) {
            const Rgb p = frame.at(x, y);
            lit += p.r + p.g + p.b > 60;
        }
    return lit;
}

TEST_F(IntroScenesTest, TheComposedPictureEntersFromTheRightAndHolds) {
    Demo demo(WIDTH, HEIGHT, 16.0f / 9, false, {{make<RudidediroRuvozir>, 0, 80}});
    demo.reshape(WIDTH, HEIGHT);  // as the show does: the shared render target takes the window's size
    demo.start();
    // Beat 2: still right of the viewport; beat 26: held with its left edge at 0.3875 of the width.
    // Neither is near a drum hit (they fall on the third beat of a bar).
    hold_at_beat(demo, 1.5f);
    demo.render_frame();
    EXPECT_EQ(lit_pixels(BackBufferFrame(WIDTH, HEIGHT), 0, WIDTH, HEIGHT), 0);

    hold_at_beat(demo, 25.5f);
    demo.render_frame();
    const BackBufferFrame held(WIDTH, HEIGHT);
    save_screenshot_artifact("intro_scenes/held_at_beat_25_5.png", WIDTH, HEIGHT);
    const int edge = int(0.3875f * WIDTH);
    EXPECT_EQ(lit_pixels(held, 0, edge - 1, HEIGHT), 0);
    EXPECT_GT(lit_pixels(held, edge + 1, edge + 60, HEIGHT), 60 * HEIGHT / 3);  // the spaniel
    EXPECT_GT(lit_pixels(held, WIDTH - 60, WIDTH, HEIGHT), 60 * HEIGHT / 10);   // the flag beside it
}

}  // namespace
