#pragma once
// Scenes drawn for real on a private X server: one window for the program, the shader library
// built from the build's data folder, and every test starting from the same GL state (the
// window's framebuffer and viewport, depth test on, no blending, culling or lights, the GL's
// default global ambient, a black clear).
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>

#include "read_back.h"
#include "util/objects3d/objects3d.h"
#include "util/shaderprogram/shaderlibrary.h"

struct ScreenPoint {
    int x, y;
    bool inside;  // within the window, clear of its edge
};

class RenderTest : public testing::Test {
public:
    static constexpr int WIDTH = 256, HEIGHT = 256;

    // Every shader slot from the library, and the window's size as the scene's viewport.
    static void prepare(Objects3D& scene);
    // A cleared frame with the scene rendered into it, finished.
    static void draw(Objects3D& scene, bool shadows);
    // Where a world point lands in the window through the scene's current camera.
    static ScreenPoint project(const Objects3D& scene, const Vector& world);
    // The frame as a PNG in test-artifacts/objects3d_render/<name>.png.
    static void keep_picture(const std::string& name);
    // Mean of red, green and blue.
    static int brightness(const Rgb& pixel) { return (pixel.r + pixel.g + pixel.b) / 3; }

    static inline ShaderLibrary* library = nullptr;

protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;
};
