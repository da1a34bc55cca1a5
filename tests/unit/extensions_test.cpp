/*
 * Tests the OpenGL extension check by setting GLEW's extension flags directly instead of creating
 * a context. missing_extensions lists the flags that are unset, and missing_extensions_text builds
 * the question from them. check_extensions shows that question in a box only when something is
 * missing, goes on after OK and ends with status 1 after Cancel. SetUp marks all fourteen flags
 * supported, so each test clears only the ones it means to be missing.
 */
#include "main/extensions.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include "box_recorder.h"

namespace {

// Shared tail of the question; the head is "Extension" and one name, or "Extensions" and a
// comma-separated list for several.
const char* const WARNING =
    " not supported, which means this demo probably won't run very well or at all. If you still want to "
    "risk it, press OK. \n\n(Side effects may include bubonic plague, outbreaks of cholera, Spontaneous "
    "Massive Existence Failures and other conditions too horrible for mere words. The author of this "
    "application does not take responsibility for any damages, injuries or death resulting from the "
    "erroneous use of this product.)";

// GLEW keeps its extension flags in plain variables; the tests play a driver by setting them.
GLboolean* const FLAGS[] = {
    &__GLEW_ARB_vertex_program,
    &__GLEW_ARB_fragment_program,
    &__GLEW_ARB_multitexture,
    &__GLEW_ARB_vertex_shader,
    &__GLEW_ARB_fragment_shader,
    &__GLEW_ARB_multisample,
    &__GLEW_ARB_point_sprite,
    &__GLEW_EXT_texture_filter_anisotropic,
    &__GLEW_ARB_vertex_buffer_object,
    &__GLEW_EXT_framebuffer_object,
    &__GLEW_ARB_texture_non_power_of_two,
    &__GLEW_ARB_texture_float,
    &__GLEW_ARB_draw_buffers,
    &__GLEW_ARB_depth_texture,
};

class ExtensionsTest : public testing::Test {
protected:
    void SetUp() override {
        for (GLboolean* flag : FLAGS) *flag = GL_TRUE;
    }
};

TEST_F(ExtensionsTest, QuestionTextNamesOneOrSeveralMissingExtensions) {
    EXPECT_EQ(missing_extensions_text({"GLEW_ARB_point_sprite"}),
              std::string("Extension GLEW_ARB_point_sprite") + WARNING);
    EXPECT_EQ(
        missing_extensions_text(
            {"GLEW_ARB_multitexture", "GLEW_ARB_texture_float", "GLEW_ARB_depth_texture"}),
        std::string("Extensions GLEW_ARB_multitexture, GLEW_ARB_texture_float, GLEW_ARB_depth_texture") +
            WARNING);
}

// Names follow the fixed check order, vertex program first and depth texture last, not the order
// in which the flags were cleared; with every flag cleared, all fourteen are reported.
TEST_F(ExtensionsTest, MissingOnesAreListedInCheckOrder) {
    EXPECT_TRUE(missing_extensions().empty());
    __GLEW_ARB_depth_texture = GL_FALSE;
    __GLEW_ARB_vertex_program = GL_FALSE;
    __GLEW_EXT_texture_filter_anisotropic = GL_FALSE;
    EXPECT_EQ(missing_extensions(),
              (std::vector<std::string>{"GLEW_ARB_vertex_program", "GLEW_EXT_texture_filter_anisotropic",
                                        "GLEW_ARB_depth_texture"}));
    for (GLboolean* flag : FLAGS) *flag = GL_FALSE;
    EXPECT_EQ(missing_extensions().size(), std::size(FLAGS));
}

TEST_F(ExtensionsTest, NothingMissingAsksNothing) {
    BoxRecorder boxes;
    check_extensions();
    EXPECT_TRUE(boxes.boxes.empty());
}

// OK returns normally from check_extensions after exactly one box captioned "Missing
// extension(s)".
TEST_F(ExtensionsTest, OkGoesOnWithoutTheExtensions) {
    BoxRecorder boxes(IDOK);
    __GLEW_ARB_draw_buffers = GL_FALSE;
    check_extensions();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "Missing extension(s)");
    EXPECT_EQ(boxes.boxes[0].type, 0x21u);
    EXPECT_EQ(boxes.boxes[0].text, std::string("Extension GLEW_ARB_draw_buffers") + WARNING);
}

// The ^ anchor requires the caption and the question to be the first thing written to stderr
// before the process exits with status 1.
TEST_F(ExtensionsTest, CancelEndsWithStatusOneAndNoFurtherMessage) {
    BoxRecorder boxes(IDCANCEL);
    __GLEW_ARB_texture_float = GL_FALSE;
    __GLEW_ARB_point_sprite = GL_FALSE;
    EXPECT_EXIT(
        check_extensions(), testing::ExitedWithCode(1),
        "^Missing extension\\(s\\)\nExtensions GLEW_ARB_point_sprite, GLEW_ARB_texture_float not supported");
}

}  // namespace
