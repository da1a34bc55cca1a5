// The scene operations that reach the GL, on a real context with the build's data folder: shader
// slots filled from the shared library, and the lights' shadow maps made and sized.
#include <GL/glew.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include "gl_test_window.h"
#include "util/data/data.h"
#include "util/objects3d/objects3d.h"
#include "util/shaderprogram/shaderlibrary.h"

namespace {

class SceneGlTest : public testing::Test {
protected:
    static void SetUpTestSuite() { open_test_window(64, 64); }
    void SetUp() override {
        ASSERT_NE(SDL_GetVideoSurface(), nullptr);
        reset_datafile_for_tests();  // loose files from the build's data folder
    }
    void TearDown() override { reset_datafile_for_tests(); }
};

TEST_F(SceneGlTest, SetShadersFillsEverySlotWithItsLibraryProgram) {
    const ShaderLibrary library;
    Objects3D scene;
    scene.set_shaders(library);
    for (int type = 0; type < OBJ_SHADER_COUNT; ++type) {
        SCOPED_TRACE(OBJ_SHADER_PROGRAMS[size_t(type)]);
        ASSERT_NE(scene.shaders[size_t(type)], nullptr);
        EXPECT_EQ(scene.shaders[size_t(type)], library.get(OBJ_SHADER_PROGRAMS[size_t(type)]));
        EXPECT_NE(scene.shaders[size_t(type)]->program, 0u);
    }
}

TEST_F(SceneGlTest, ShadowsOnMakeEveryLightsCubeMapAtTheViewportWidth) {
    Objects3D scene;
    for (int i = 0; i < 2; ++i) scene.lights.push_back(std::make_unique<Light>());
    scene.set_shadows(true);
    for (const auto& light : scene.lights) {
        EXPECT_TRUE(light->shadows);
        EXPECT_TRUE(glIsTexture(light->shadow_cube));
    }

    scene.set_viewport(96, 54, 16.0f / 9.0f);
    for (const auto& light : scene.lights) {
        EXPECT_EQ(light->shadow_size, 96);
        GLint width = 0;
        glBindTexture(GL_TEXTURE_CUBE_MAP, light->shadow_cube);
        glGetTexLevelParameteriv(GL_TEXTURE_CUBE_MAP_POSITIVE_X, 0, GL_TEXTURE_WIDTH, &width);
        EXPECT_EQ(width, 96);
    }
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
}

}  // namespace
