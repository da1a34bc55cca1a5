// The Demo's ASCII engine: made with the other shared objects, handed to every scene, and told
// the letterbox of every new window size.
#include <string>

#include "demo_fixture.h"
#include "util/ascii/asciiengine.h"

namespace {

class EmptyScene : public Scene {
public:
    void init() override {}
    void render() override {}
};

Scene* make_empty_scene() { return new EmptyScene; }

using DemoAsciiTest = DemoFixture;

// Two overlapping entries each get their own scene from the factory, yet every scene must hold the
// very engine pointer the Demo made, and the engine's chart must already have a nonzero id.
TEST_F(DemoAsciiTest, EverySceneSharesTheOneEngine) {
    Demo demo(WIDTH, HEIGHT, 16.0f / 9, false, {{make_empty_scene, 0, 10}, {make_empty_scene, 5, 20}});
    ASSERT_NE(demo.ascii_engine, nullptr);
    EXPECT_NE(demo.ascii_engine->chart.get_id(), 0u);
    for (Scene* scene : demo.scenes) EXPECT_EQ(scene->ascii_engine, demo.ascii_engine);
}

TEST_F(DemoAsciiTest, EachReshapeLetterboxesTheEngineAtTheShowsAspect) {
    struct Case {
        int width, height;
        float aspect;
        int x, y, view_width, view_height;
    };
    // Worked numbers: at 300x100 and 16:9 the height limits, so the width is 100 * 16 / 9 = 177.7,
    // kept as 177, and x = (300 - 177) / 2 = 61; at 320x240 the width limits, so the height is 180
    // and y = 30; at 4:3 in 320x180 the width is 240 and x = 40.
    const Case cases[] = {
        {300, 100, 16.0f / 9, 61, 0, 177, 100},
        {320, 240, 16.0f / 9, 0, 30, 320, 180},
        {320, 180, 16.0f / 9, 0, 0, 320, 180},
        {320, 180, 4.0f / 3, 40, 0, 240, 180},
    };
    for (const Case& c : cases) {
        // The aspect is only a constructor argument, so each case builds its own Demo with an
        // empty timeline before reshaping it.
        Demo demo(WIDTH, HEIGHT, c.aspect, false, {});
        demo.reshape(c.width, c.height);
        const std::string where = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_EQ(demo.ascii_engine->view_x, c.x) << where;
        EXPECT_EQ(demo.ascii_engine->view_y, c.y) << where;
        EXPECT_EQ(demo.ascii_engine->view_width, c.view_width) << where;
        EXPECT_EQ(demo.ascii_engine->view_height, c.view_height) << where;
    }
}

}  // namespace
