#include "util/shaderprogram/shaderprogram.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "util/data/data.h"
#include "util/error/error.h"
#include "util/shaderprogram/shader_build.h"

namespace {

struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};
using SourceText = std::unique_ptr<char, FreeDeleter>;

// The name as given, then under the shared shader folder.
SourceText read_source(const std::string& name) {
    int size = 0;
    SourceText text(load_file(name, "rt", &size, true));
    if (!text) text.reset(load_file("data/common/shaders/" + name, "rt", &size, true));
    if (!text) report_fatal_error("Can't read shader file " << name);
    return text;
}

bool is_arb(const char* source) { return std::strncmp(source, "!!ARB", 5) == 0; }

}  // namespace

ShaderProgram::ShaderProgram(const std::string& vertex_file, const std::string& fragment_file)
    : vertex_file(vertex_file), fragment_file(fragment_file) {
    if (vertex_file.empty() || fragment_file.empty()) return;  // the empty program
    if (!load()) report_fatal_error("Shader compile and link failed!");
}

ShaderProgram::ShaderProgram() = default;

bool ShaderProgram::load() {
    // Both sources are released on every path (the unique pointers own them).
    const SourceText vertex_source = read_source(vertex_file);
    const SourceText fragment_source = read_source(fragment_file);
    if (!is_arb(vertex_source.get())) {
        program_type = 0;
        return build_glsl(vertex_source.get(), fragment_source.get());
    }
    // An ARB vertex program can only be paired with an ARB fragment program.
    if (!is_arb(fragment_source.get())) report_fatal_location();
    program_type = 1;
    build_arb(vertex_source.get(), fragment_source.get());
    return true;
}

bool ShaderProgram::build_glsl(const char* vertex_source, const char* fragment_source) {
    GlslObjects objects;
    const bool built = build_glsl_objects(vertex_source, fragment_source, objects);
    vertex_shader = objects.vertex_shader;
    fragment_shader = objects.fragment_shader;
    program = objects.program;
    return built;
}

void ShaderProgram::build_arb(const char* vertex_source, const char* fragment_source) {
    if (!build_arb_stage(GL_VERTEX_PROGRAM_ARB, vertex_source, vertex_program_id)) report_fatal_location();
    if (!build_arb_stage(GL_FRAGMENT_PROGRAM_ARB, fragment_source, fragment_program_id))
        report_fatal_location();
}

void ShaderProgram::bind() const {
    if (program_type == 0) {
        glUseProgramObjectARB(program);
    } else if (program_type == 1) {
        glUseProgramObjectARB(0);
        glEnable(GL_FRAGMENT_PROGRAM_ARB);
        glBindProgramARB(GL_VERTEX_PROGRAM_ARB, vertex_program_id);
        glEnable(GL_VERTEX_PROGRAM_ARB);
        glBindProgramARB(GL_FRAGMENT_PROGRAM_ARB, fragment_program_id);
    } else {
        unbind();
    }
}

void ShaderProgram::unbind() {
    glDisable(GL_FRAGMENT_PROGRAM_ARB);
    glDisable(GL_VERTEX_PROGRAM_ARB);
    glUseProgramObjectARB(0);
}

GLint ShaderProgram::location(const std::string& name) const {
    // No cache: programs are few and the look-up keeps no state to go stale. The empty program
    // and ARB programs have no GLSL uniforms.
    if (program == 0) return -1;
    return glGetUniformLocationARB(program, name.c_str());
}

// A name the program lacks sets nothing. The GL would ignore location -1 too, but only while a
// program is current; skipping the call keeps an empty program from raising a GL error.
void ShaderProgram::set_float(const std::string& name, float x) const {
    const GLint at = location(name);
    if (at >= 0) glUniform1fARB(at, x);
}

void ShaderProgram::set_int(const std::string& name, int i) const {
    const GLint at = location(name);
    if (at >= 0) glUniform1iARB(at, i);
}

void ShaderProgram::set_vec3(const std::string& name, const float* xyz) const {
    const GLint at = location(name);
    if (at >= 0) glUniform3fvARB(at, 1, xyz);
}

void ShaderProgram::set_vec4(const std::string& name, const float* xyzw) const {
    const GLint at = location(name);
    if (at >= 0) glUniform4fvARB(at, 1, xyzw);
}

void ShaderProgram::set_matrix4(const std::string& name, bool transpose, const float* m) const {
    const GLint at = location(name);
    if (at >= 0) glUniformMatrix4fvARB(at, 1, transpose ? GL_TRUE : GL_FALSE, m);
}
