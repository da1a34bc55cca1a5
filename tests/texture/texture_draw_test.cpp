// Where the texture's quad lands on a 16:9 viewport, read back with glReadPixels, and the GL
// state that drawing leaves behind.
#include <gmock/gmock.h>

#include <functional>

#include "gl_window_fixture.h"
#include "image_writers.h"
#include "read_back.h"

namespace {

// Pixels of the window covered by the drawing: columns [left, right), rows [bottom, top).
struct Covered {
    // left and bottom are inclusive, right and top exclusive, as the x + 1 and y + 1 in covered_by
    // show.
    int left = 0, right = 0, bottom = 0, top = 0;
};

// EXPECT_EQ on two Covered boxes needs this operator; the operator below prints a failing box.
bool operator==(const Covered& a, const Covered& b) {
    return a.left == b.left && a.right == b.right && a.bottom == b.bottom && a.top == b.top;
}

std::ostream& operator<<(std::ostream& out, const Covered& c) {
    return out << "columns [" << c.left << ", " << c.right << ") rows [" << c.bottom << ", " << c.top << ")";
}

// Each test starts with an 8 x 6 white image, a 4:3 aspect, drawn on a 320 x 180 window, which is
// 16:9.
class TextureDrawTest : public GlWindowTest {
protected:
    void SetUp() override {
        GlWindowTest::SetUp();
        // A white 4:3 image.
        Picture white{8, 6, 3, std::vector<uint8_t>(8 * 6 * 3, 255)};
        ASSERT_TRUE(texture.load(write_file("white.tga", tga_file(white, false)), false, false));
    }
    void TearDown() override {
        texture.destroy();
        GlWindowTest::TearDown();
    }

    // Clears to black, draws and finds the bounding box of what is not black.
    static Covered covered_by(const std::function<void()>& draw) {
        // A black background makes every pixel the white image reaches stand out.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        // The current colour tints the image (see the last test), so white keeps it white.
        glColor4f(1, 1, 1, 1);
        draw();
        const std::vector<uint8_t> rgba = read_rgba_frame(WIDTH, HEIGHT);
        // The box starts inverted: left at WIDTH, right at 0 and so on. If nothing is drawn it
        // stays so, with left greater than right.
        Covered box{WIDTH, 0, HEIGHT, 0};
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                // Only the red channel is tested, and edge pixels count only if at least half
                // bright.
                if (rgba[(size_t(y) * WIDTH + x) * 4] < 128) continue;
                box.left = std::min(box.left, x), box.right = std::max(box.right, x + 1);
                box.bottom = std::min(box.bottom, y), box.top = std::max(box.top, y + 1);
            }
        }
        return box;
    }

    Texture texture;
};

// 320 / 180 reduces to 16 / 9, the window's aspect that the placement functions are given.
const float WIDE = 16.0f / 9.0f;

TEST_F(TextureDrawTest, CenteredFourByThreeImageOnSixteenByNineIsThreeQuartersWide) {
    // w = 4/3 x 1 / (16/9) = 0.75: columns 40 to 280 of 320, every row.
    EXPECT_EQ(covered_by([&] { texture.draw_centered(1.0f, WIDE); }), (Covered{40, 280, 0, 180}));
    // Half height: 0.375 wide, centred both ways.
    EXPECT_EQ(covered_by([&] { texture.draw_centered(0.5f, WIDE); }), (Covered{100, 220, 45, 135}));
}

// draw takes fractions of the viewport: x 0.25 × 320 = 80 and width 0.5 × 320 = 160 give columns
// 80 to 240; y 0.5 × 180 = 90 and height 0.25 × 180 = 45 give rows 90 to 135.
TEST_F(TextureDrawTest, PlacedQuadsKeepTheImagesProportions) {
    struct Case {
        const char* what;
        std::function<void(const Texture&)> draw;
        Covered expected;
    };
    const Case cases[] = {
        {"draw", [](const Texture& t) { t.draw(0.25f, 0.5f, 0.5f, 0.25f); }, {80, 240, 90, 135}},
        // h = 0.375 / (4/3 / 16/9) = 0.5
        {"with width",
         [](const Texture& t) { t.draw_with_width(0.125f, 0.25f, 0.375f, WIDE); },
         {40, 160, 45, 135}},
        // w = 4/3 x 0.5 / (16/9) = 0.375
        {"with height from the left",
         [](const Texture& t) { t.draw_with_height(0.125f, 0.0f, 0.5f, WIDE, true); },
         {40, 160, 0, 90}},
        // x is the margin from the right edge: 1 - 0.125 - 0.375 = 0.5
        {"with height from the right",
         [](const Texture& t) { t.draw_with_height(0.125f, 0.0f, 0.5f, WIDE, false); },
         {160, 280, 0, 90}},
    };
    // The draw's description is printed with any box that fails.
    for (const Case& c : cases) EXPECT_EQ(covered_by([&] { c.draw(texture); }), c.expected) << c.what;
}

// Depth test, lighting and the cube map are turned on, 2D texturing is turned off, unit 2 is made
// active and both matrices are moved. Drawing must undo the first four and leave the matrices as
// they were.
TEST_F(TextureDrawTest, DrawingSetsItsStateAndKeepsTheCallersMatrices) {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_CUBE_MAP);
    glDisable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE2);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-3, 3, -2, 2, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(5, 6, 7);
    GLfloat projection_before[16], modelview_before[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection_before);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview_before);

    // Where the caller's matrices were in force, the quad would land elsewhere.
    EXPECT_EQ(covered_by([&] { texture.draw(0, 0, 0.5f, 0.5f); }), (Covered{0, 160, 0, 90}));

    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_CUBE_MAP));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLint value = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &value);
    EXPECT_EQ(value, GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(GLuint(value), texture.get_id());
    glGetIntegerv(GL_MATRIX_MODE, &value);
    EXPECT_EQ(value, GL_MODELVIEW);
    GLfloat projection_after[16], modelview_after[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection_after);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview_after);
    EXPECT_THAT(projection_after, testing::ElementsAreArray(projection_before));
    EXPECT_THAT(modelview_after, testing::ElementsAreArray(modelview_before));
    // The modelview is put back to identity, dropping the translation set above.
    glLoadIdentity();
}

// Green times the white texel gives (0, 255, 0) at the centre.
TEST_F(TextureDrawTest, CurrentColourTintsTheImage) {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4f(0, 1, 0, 1);
    texture.draw(0, 0, 1, 1);
    const std::array<int, 4> centre = read_pixel(WIDTH / 2, HEIGHT / 2);
    EXPECT_EQ(centre[0], 0);
    EXPECT_EQ(centre[1], 255);
    EXPECT_EQ(centre[2], 0);
}

}  // namespace
