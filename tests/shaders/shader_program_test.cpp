/*
 * Exercises ShaderProgram in a real window. It covers where a source file is looked up, what a
 * missing file, a compile, link or ARB error reports, building and drawing with an ARB
 * vertex/fragment pair, the uniform setters, and the empty program that leaves fixed function.
 * Sources are written into the test's own temporary folder with write_source. Failures are seen
 * either in-process, where a BoxesUntilFatal recorder in scope lets the fatal report arrive as a
 * caught FatalReport with the boxes recorded, or through death tests expecting exit code 1 and
 * matching stderr.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "box_recorder.h"
#include "gl_fixture.h"

namespace {

// Passes the vertex colour through and uses the fixed-function transform, so draw_quad's identity
// matrices cover the whole viewport.
const char* const GLSL_VERTEX =
    "#version 110\nvoid main() { gl_FrontColor = gl_Color; gl_Position = ftransform(); }\n";
// tint is the only uniform these sources declare: its location tells an own file from a shared
// one, and its value scales the drawn colour.
const char* const GLSL_FRAGMENT =
    "#version 110\nuniform vec4 tint;\nvoid main() { gl_FragColor = gl_Color * tint; }\n";
// position_invariant leaves the position to fixed function; only the colour is copied.
const char* const ARB_VERTEX =
    "!!ARBvp1.0\nOPTION ARB_position_invariant;\nMOV result.color, vertex.color;\nEND\n";
// Also reused as a fragment file that merely looks like ARB code, paired with a GLSL vertex file
// in the broken cases.
const char* const ARB_FRAGMENT = "!!ARBfp1.0\nMOV result.color, fragment.color;\nEND\n";

class ShaderProgramTest : public GlFixture {
protected:
    static void SetUpTestSuite() {
        // Each death test runs in a fresh process of its own, which opens its own window.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // Chained to the base, so the shared window still opens in the parent process.
        GlFixture::SetUpTestSuite();
    }
};

TEST_F(ShaderProgramTest, FindsASourceOnlyInTheSharedShaderFolder) {
    // The bare name must not exist in the working directory, so only the shared-folder lookup can
    // find it.
    ASSERT_FALSE(std::filesystem::exists("simple.vert"));
    ASSERT_TRUE(std::filesystem::exists("data/common/shaders/simple.vert"));
    ShaderProgram program("simple.vert", "nolight_tex.frag");
    EXPECT_EQ(program.program_type, 0);
    EXPECT_NE(program.program, 0u);
}

TEST_F(ShaderProgramTest, ANameAsGivenIsReadBeforeTheSharedFolder) {
    // write_source returns the file's full path in the temporary folder; a name that exists as
    // given is read directly.
    ShaderProgram program(write_source("own.vert", GLSL_VERTEX), write_source("own.frag", GLSL_FRAGMENT));
    program.bind();
    EXPECT_GE(glGetUniformLocationARB(program.program, "tint"), 0);  // only the own file declares it
}

TEST_F(ShaderProgramTest, AMissingSourceIsFatalWithTheNameAsPassed) {
    const std::string fragment = write_source("ok.frag", GLSL_FRAGMENT);
    // The message must carry the name exactly as passed, not a resolved path; the regex escapes
    // the dot.
    EXPECT_EXIT(
        {
            BoxRecorder boxes;
            ShaderProgram("no_such_shader.vert", fragment);
        },
        testing::ExitedWithCode(1), "Can't read shader file no_such_shader\\.vert");
    // A valid vertex file this time, so only the fragment file, folder part included, is missing.
    const std::string vertex = write_source("ok.vert", GLSL_VERTEX);
    EXPECT_EXIT(
        {
            BoxRecorder boxes;
            ShaderProgram(vertex, "missing/fragment.frag");
        },
        testing::ExitedWithCode(1), "Can't read shader file missing/fragment\\.frag");
}

// log_text is the prefix the first box's text must start with; log_caption is that box's caption.
struct BrokenCase {
    const char* label;
    const char* vertex;
    const char* fragment;
    const char* log_text;
    const char* log_caption;
};

TEST_F(ShaderProgramTest, ACompileOrLinkErrorShowsTheLogBoxThenTheFatalReport) {
    const BrokenCase cases[] = {
        {"vertex", "#version 110\nvoid main() { gl_Position = undeclared; }\n", GLSL_FRAGMENT,
         "--- Vertex shader compile failed, log:\n ", "Vertex shader compilation failed"},
        {"fragment", GLSL_VERTEX, "#version 110\nvoid main() { gl_FragColor = vec4(1.0) }\n",
         "--- Fragment shader compile failed, log:\n ", "Fragment shader compilation failed"},
        // Both compile; the fragment stage calls a function no stage defines.
        {"link", GLSL_VERTEX,
         "#version 110\nvec4 elsewhere();\nvoid main() { gl_FragColor = elsewhere(); }\n",
         "--- Shader linking failed, log:\n ", "Shader linking failed"},
        // A GLSL vertex file with a fragment file that merely begins "!!ARB" goes to the compiler.
        {"arb-looking fragment", GLSL_VERTEX, ARB_FRAGMENT, "--- Fragment shader compile failed, log:\n ",
         "Fragment shader compilation failed"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case rewrites the same two files, replacing the previous case's sources.
        const std::string vertex = write_source("broken.vert", c.vertex);
        const std::string fragment = write_source("broken.frag", c.fragment);
        BoxesUntilFatal recorder;
        try {
            ShaderProgram program(vertex, fragment);
            // Reached only if the constructor returned instead of reporting fatally.
            ADD_FAILURE() << "no fatal report";
        } catch (const FatalReport& report) {
            EXPECT_NE(report.text.find("\n\nShader compile and link failed!"), std::string::npos)
                << report.text;
        }
        // The log box comes first, then the fatal report's box.
        ASSERT_EQ(recorder.boxes.size(), 2u);
        EXPECT_EQ(recorder.boxes[0].caption, c.log_caption);
        EXPECT_EQ(recorder.boxes[0].type, MB_OK);
        const std::string& log_box = recorder.boxes[0].text;
        // rfind with position 0 tests whether the text starts with the prefix.
        EXPECT_EQ(log_box.rfind(c.log_text, 0), 0u) << log_box;
        // Text beyond the prefix means the driver's log was appended.
        EXPECT_GT(log_box.size(), std::string(c.log_text).size()) << "the driver's log is missing";
    }
}

TEST_F(ShaderProgramTest, ACompileErrorEndsTheRunAfterTheLogBox) {
    const std::string vertex = write_source("v.vert", GLSL_VERTEX);
    const std::string fragment = write_source("bad.frag", "#version 110\nvoid main() { nonsense }\n");
    // The box goes to stderr as well: the log box, then the fatal report.
    EXPECT_EXIT(
        {
            BoxRecorder boxes;
            ShaderProgram(vertex, fragment);
        },
        testing::ExitedWithCode(1), "Fragment shader compile failed.*Shader compile and link failed!");
}

TEST_F(ShaderProgramTest, AnArbPairBuildsAndDraws) {
    ShaderProgram program(write_source("p.vp", ARB_VERTEX), write_source("p.fp", ARB_FRAGMENT));
    // Type 1 marks the ARB path: the GLSL handle stays 0 and the two stages get separate program
    // ids.
    EXPECT_EQ(program.program_type, 1);
    EXPECT_EQ(program.program, 0u);
    EXPECT_NE(program.vertex_program_id, 0u);
    EXPECT_NE(program.fragment_program_id, 0u);
    EXPECT_NE(program.vertex_program_id, program.fragment_program_id);

    program.bind();
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_PROGRAM_ARB));
    EXPECT_TRUE(glIsEnabled(GL_FRAGMENT_PROGRAM_ARB));
    glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
    draw_quad();
    // A green centre pixel shows the ARB fragment program copied the vertex colour.
    EXPECT_TRUE(rgb_near(read_pixel(WIDTH / 2, HEIGHT / 2), {0, 255, 0, 255}, 1));

    ShaderProgram::unbind();
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_PROGRAM_ARB));
    EXPECT_FALSE(glIsEnabled(GL_FRAGMENT_PROGRAM_ARB));
    // Unbinding disables both ARB targets and also clears any current GLSL program.
    EXPECT_EQ(current_program(), 0u);
}

TEST_F(ShaderProgramTest, AnArbVertexProgramWithAGlslFragmentGivesTheLocationOnlyReport) {
    const std::string vertex = write_source("p.vp", ARB_VERTEX);
    const std::string fragment = write_source("glsl.frag", GLSL_FRAGMENT);
    BoxesUntilFatal recorder;
    try {
        ShaderProgram program(vertex, fragment);
        ADD_FAILURE() << "no fatal report";
    } catch (const FatalReport& report) {
        EXPECT_EQ(report.caption, "Error");
        EXPECT_NE(report.text.find("shaderprogram"), std::string::npos) << report.text;
        // Location only: one line ending in a newline, no reason.
        EXPECT_EQ(report.text.find('\n'), report.text.size() - 1) << report.text;
    }
    // Only one box: no log box comes before the location-only report.
    EXPECT_EQ(recorder.boxes.size(), 1u);
    // The same pair again as a death test, to check the exit code and the stderr text.
    EXPECT_EXIT(
        {
            BoxRecorder boxes;
            ShaderProgram(vertex, fragment);
        },
        testing::ExitedWithCode(1), "Error in file .*shaderprogram");
}

TEST_F(ShaderProgramTest, ABrokenArbProgramShowsTheErrorPositionThenTheLocationOnlyReport) {
    const std::string vertex = write_source("p.vp", ARB_VERTEX);
    const std::string fragment = write_source("bad.fp", "!!ARBfp1.0\nMOV result.color, nothing;\nEND\n");
    BoxesUntilFatal recorder;
    try {
        ShaderProgram program(vertex, fragment);
        ADD_FAILURE() << "no fatal report";
    } catch (const FatalReport& report) {
        EXPECT_EQ(report.caption, "Error");
    }
    ASSERT_EQ(recorder.boxes.size(), 2u);
    EXPECT_EQ(recorder.boxes[0].caption, "Error");
    const std::string& notice = recorder.boxes[0].text;
    EXPECT_EQ(notice.rfind("Fragment program error at position: ", 0), 0u) << notice;
    EXPECT_EQ(notice.back(), '\n');
    // 36 is the length of "Fragment program error at position: "; the number runs up to the
    // newline.
    const std::string position = notice.substr(36, notice.find('\n') - 36);
    EXPECT_GT(std::stoi(position), 0) << notice;  // the error lies past the header
}

TEST_F(ShaderProgramTest, UniformSettersReachTheProgram) {
    const char* fragment =
        "#version 110\nuniform float f; uniform int i; uniform vec3 v3; uniform vec4 v4; uniform mat4 m;\n"
        "void main() { gl_FragColor = vec4(f + float(i)) + vec4(v3, 0.0) + v4 + m[1]; }\n";
    ShaderProgram program(write_source("u.vert", GLSL_VERTEX), write_source("u.frag", fragment));
    program.bind();
    const float v3[3] = {1, 2, 3};
    const float v4[4] = {4, 5, 6, 7};
    float m[16];
    // m[k] = k, so each stored element identifies the input index it came from.
    for (int k = 0; k < 16; ++k) m[k] = float(k);
    program.set_float("f", 0.25f);
    program.set_int("i", 3);
    program.set_vec3("v3", v3);
    program.set_vec4("v4", v4);
    program.set_matrix4("m", true, m);  // transposed on the way in

    // Reads count floats of the named uniform back from the program.
    auto read = [&](const char* name, int count) {
        float out[16] = {};
        glGetUniformfvARB(program.program, glGetUniformLocationARB(program.program, name), out);
        return std::vector<float>(out, out + count);
    };
    EXPECT_EQ(read("f", 1), std::vector<float>({0.25f}));
    GLint i = 0;
    glGetUniformivARB(program.program, glGetUniformLocationARB(program.program, "i"), &i);
    EXPECT_EQ(i, 3);
    EXPECT_EQ(read("v3", 3), std::vector<float>(v3, v3 + 3));
    EXPECT_EQ(read("v4", 4), std::vector<float>(v4, v4 + 4));
    const std::vector<float> stored = read("m", 16);
    EXPECT_EQ(stored[1], m[4]);  // column 0, row 1 came from row 0, column 1
    // The reverse pair too, confirming a transpose rather than a plain copy.
    EXPECT_EQ(stored[4], m[1]);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShaderProgramTest, AUniformTheProgramLacksChangesNothing) {
    ShaderProgram program(write_source("t.vert", GLSL_VERTEX), write_source("t.frag", GLSL_FRAGMENT));
    program.bind();
    const float tint[4] = {0.5f, 0.25f, 1.0f, 1.0f};
    program.set_vec4("tint", tint);
    const float other[4] = {9, 9, 9, 9};
    float matrix[16] = {};
    // Each setter is given a name the program lacks; none may raise a GL error or disturb tint.
    program.set_vec4("not_declared", other);
    program.set_vec3("not_declared", other);
    program.set_float("not_declared", 9.0f);
    program.set_int("not_declared", 9);
    program.set_matrix4("not_declared", false, matrix);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    float stored[4] = {};
    glGetUniformfvARB(program.program, glGetUniformLocationARB(program.program, "tint"), stored);
    EXPECT_EQ(std::vector<float>(stored, stored + 4), std::vector<float>(tint, tint + 4));
    glColor4f(1, 1, 1, 1);
    draw_quad();
    // A white vertex colour times the tint gives 0.5*255 = 127.5 → 128, 0.25*255 = 63.75 → 64 and
    // 255.
    EXPECT_TRUE(rgb_near(read_pixel(1, 1), {128, 64, 255, 255}, 1));
}

TEST_F(ShaderProgramTest, TheEmptyProgramLeavesFixedFunction) {
    ShaderProgram empty;
    // Both the default and the empty-named program end with handle 0.
    ShaderProgram named_empty("", "");
    EXPECT_EQ(empty.program, 0u);
    EXPECT_EQ(named_empty.program, 0u);
    ShaderProgram arb(write_source("p.vp", ARB_VERTEX), write_source("p.fp", ARB_FRAGMENT));
    ShaderProgram glsl(write_source("t.vert", GLSL_VERTEX), write_source("t.frag", GLSL_FRAGMENT));
    // Starting from both an ARB state and a GLSL state, binding the empty program must undo each
    // of them.
    for (const ShaderProgram* before : {&arb, &glsl}) {
        before->bind();
        empty.bind();
        EXPECT_EQ(current_program(), 0u);
        EXPECT_FALSE(glIsEnabled(GL_VERTEX_PROGRAM_ARB));
        EXPECT_FALSE(glIsEnabled(GL_FRAGMENT_PROGRAM_ARB));
    }
    // Setting uniforms on it is harmless too.
    empty.set_float("anything", 1.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Fixed function: the current colour is drawn as it is (the GLSL program would have tinted it).
    glColor4f(0.2f, 0.4f, 0.6f, 1.0f);
    draw_quad();
    // 0.2, 0.4 and 0.6 of 255 give 51, 102 and 153.
    EXPECT_TRUE(rgb_near(read_pixel(WIDTH / 2, HEIGHT / 2), {51, 102, 153, 255}, 1));
}

}  // namespace
