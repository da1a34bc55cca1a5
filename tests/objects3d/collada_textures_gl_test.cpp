// The textures a COLLADA document names, made on a real context once the reader has placed its
// records: one texture per file, shared by the materials that name it, and a missing file fatal.
#include <GL/glew.h>
#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include "collada_documents.h"
#include "collada_test_support.h"
#include "gl_test_window.h"
#include "image_writers.h"
#include "report_capture.h"
#include "util/data/data.h"
#include "util/objects3d/objects3d.h"
#include "util/texture/texture.h"

namespace {

class ColladaTexturesGlTest : public testing::Test {
protected:
    static void SetUpTestSuite() { open_test_window(64, 64); }
    void SetUp() override {
        ASSERT_NE(SDL_GetVideoSurface(), nullptr);
        reset_datafile_for_tests();  // loose files from disk
    }
    void TearDown() override { reset_datafile_for_tests(); }

    // The sample document, with its wood picture beside it when `with_picture`; its textures made.
    void load(bool with_picture) {
        if (with_picture) files.folder.write("models/wood.png.tga", tga_file(make_picture(4, 2, 3), false));
        // The sample's image is a PNG; a TGA of the same name plus ".tga" keeps the decoder simple.
        std::string document = collada_sample_document();
        document.replace(document.find("Wood.PNG"), 8, "Wood.PNG.tga");
        ColladaScene loaded = files.read(document, "models/sample.dae");
        texture_files = loaded.texture_files;
        place_collada_scene(loaded, scene);
        load_scene_textures(scene, texture_files);
    }

    ColladaFiles files;
    Objects3D scene;
    std::vector<std::string> texture_files;
};

TEST_F(ColladaTexturesGlTest, EachNamedFileBecomesOneTextureThatItsMaterialsShare) {
    load(true);
    ASSERT_EQ(scene.textures.size(), 1u);
    const Texture& wood = *scene.textures[0];
    EXPECT_TRUE(glIsTexture(wood.get_id()));
    EXPECT_EQ(wood.get_width(), 4u);
    EXPECT_EQ(wood.get_height(), 2u);
    EXPECT_EQ(scene.materials[2]->diffuse_texture, &wood);
    EXPECT_EQ(scene.materials[1]->diffuse_texture, nullptr);
    EXPECT_EQ(scene.materials[2]->glow_texture, nullptr);

    // A second material naming the same file shares the texture; a file named twice loads once.
    scene.materials.push_back(std::make_unique<Material>());
    scene.materials.back()->glow_tex_fname = texture_files[0];
    load_scene_textures(scene, {texture_files[0], texture_files[0]});
    ASSERT_EQ(scene.textures.size(), 2u);
    EXPECT_EQ(scene.materials[2]->diffuse_texture, scene.textures[1].get());
    EXPECT_EQ(scene.materials[3]->glow_texture, scene.textures[1].get());
}

TEST_F(ColladaTexturesGlTest, AFileThatCannotBeLoadedIsFatal) {
    BoxesUntilFatal boxes;  // the decoder's notice comes first
    try {
        load(false);
        ADD_FAILURE() << "no fatal report was raised";
    } catch (const FatalReport& report) {
        EXPECT_EQ(report_message(report),
                  "Failed to load texture " + files.folder.path("models/wood.png.tga"));
    }
}

}  // namespace
