/*
 * Checks the shader library against its entry table in the shared GL window. Each built program
 * must match its table row by index and file names, report program type 0 and link successfully.
 * Lookups by name or by file pair must resolve to the first matching row or to null. The shadow
 * and material programs must expose the uniform names the renderer sets.
 */
#include <set>
#include <string>

#include "gl_fixture.h"
#include "util/shaderprogram/shaderlibrary.h"

namespace {

using ShaderLibraryTest = GlFixture;

TEST_F(ShaderLibraryTest, EveryProgramCompilesAndLinksInTableOrder) {
    const auto& entries = shader_library_entries();
    ASSERT_EQ(entries.size(), 35u);  // the table's 36th row is the empty program
    // Constructing the library builds every program in the table at once, so one failing source
    // ends the test here rather than in the loop.
    ShaderLibrary library;
    ASSERT_EQ(library.programs.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].name);
        const ShaderProgram& program = *library.programs[i];
        EXPECT_EQ(program.vertex_file, entries[i].vertex_file);
        EXPECT_EQ(program.fragment_file, entries[i].fragment_file);
        EXPECT_EQ(program.program_type, 0);
        // Asserted, because a zero handle would make the link-status query below meaningless.
        ASSERT_NE(program.program, 0u);
        GLint linked = 0;
        glGetObjectParameterivARB(program.program, GL_OBJECT_LINK_STATUS_ARB, &linked);
        EXPECT_EQ(linked, 1);
    }
    // The empty program is held apart from programs, which is why programs has exactly as many
    // elements as entries.
    EXPECT_EQ(library.empty.program, 0u);
}

TEST_F(ShaderLibraryTest, LooksProgramsUpByNameAndByFiles) {
    ShaderLibrary library;
    // Fixed indices pin the table order: moving a row in the table breaks these lookups even if
    // the names stay the same.
    EXPECT_EQ(library.get("blur"), library.programs[3].get());
    EXPECT_EQ(library.get("twister"), library.programs[34].get());
    // A fragment file shared by two entries names the first of them.
    EXPECT_EQ(library.get("multi_specular_bump"), library.programs[16].get());
    // A file-pair lookup needs both files to match; the null result for simple.vert with
    // multi_diffuse.frag shows that one file alone is not enough.
    EXPECT_EQ(library.get("simple.vert", "nolight_tex.frag"), library.programs[19].get());
    EXPECT_EQ(library.get("twister.vert", "multi_specular_bump.frag"), library.programs[34].get());
    EXPECT_EQ(library.get("no_such_program"), nullptr);
    EXPECT_EQ(library.get("simple.vert", "multi_diffuse.frag"), nullptr);

    std::set<std::string> names;
    for (const auto& entry : shader_library_entries()) names.insert(entry.name);
    // Duplicate names would leave get(name) silently returning only the first of them.
    EXPECT_EQ(names.size(), shader_library_entries().size()) << "entry names must be unique";
}

// The shadow programs take the uniforms and texture units the 3D renderer hands them.
TEST_F(ShaderLibraryTest, ShadowProgramsDeclareTheRendererUniforms) {
    ShaderLibrary library;
    struct Expectation {
        const char* program;
        std::set<std::string> uniforms;
    };
    const Expectation table[] = {
        {"shadow_cube_single_material_notex",
         {"shadow", "camera_view_matrix_inv", "light_view_matrix", "light_projection_matrix"}},
        {"shadow_cube_single_material_tex",
         {"shadow", "texture", "camera_view_matrix_inv", "light_view_matrix", "light_projection_matrix"}},
        {"multi_material_notex", {"num_lights"}},
        {"multi_material_tex", {"num_lights", "texture"}},
        {"nolight_tex", {"texture"}},
    };
    for (const Expectation& expected : table) {
        SCOPED_TRACE(expected.program);
        const ShaderProgram& program = *library.get(expected.program);
        // Bound first, so that the uniform calls that follow act on this program.
        program.bind();
        for (const std::string& uniform : expected.uniforms)
            EXPECT_GE(glGetUniformLocationARB(program.program, uniform.c_str()), 0) << uniform;
        // The samplers take their units without a GL error.
        program.set_int("shadow", 0);
        program.set_int("texture", 1);
        // SetUp drained earlier errors, so any error here comes from binding or from setting these
        // units.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

}  // namespace
