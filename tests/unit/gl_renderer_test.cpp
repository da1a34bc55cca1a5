// The renderer's name from a throw-away context, on the private X server (Mesa's llvmpipe).
#include "platform/gl_renderer.h"

#include <gtest/gtest.h>
// After gtest: X11's macros (None, Bool) would break its headers.
#include <GL/glx.h>

#include <cstdlib>
#include <string>

#include "gl_test_window.h"

namespace {

TEST(GlRendererName, NamesTheDisplaysRendererEachTime) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    const std::string name = platform::gl_renderer_name();
    EXPECT_EQ(name.rfind("llvmpipe", 0), 0u) << name;
    // The first probe's context and connection are gone; a second one works as the first.
    EXPECT_EQ(platform::gl_renderer_name(), name);
}

TEST(GlRendererName, EmptyWithoutADisplay) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    const std::string display = std::getenv("DISPLAY");
    setenv("DISPLAY", ":65000", 1);  // no server listens there
    EXPECT_EQ(platform::gl_renderer_name(), "");
    setenv("DISPLAY", display.c_str(), 1);
}

TEST(GlRendererName, LeavesTheWindowsContextCurrent) {
    open_test_window(64, 64);
    const GLXContext window_context = glXGetCurrentContext();
    const GLXDrawable window_drawable = glXGetCurrentDrawable();
    ASSERT_NE(window_context, nullptr);
    EXPECT_EQ(platform::gl_renderer_name().rfind("llvmpipe", 0), 0u);
    EXPECT_EQ(glXGetCurrentContext(), window_context);
    EXPECT_EQ(glXGetCurrentDrawable(), window_drawable);
    EXPECT_NE(glGetString(GL_RENDERER), nullptr);
}

}  // namespace
