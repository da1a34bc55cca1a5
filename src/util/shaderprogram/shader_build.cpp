/*
 * Builds GL program objects through the ARB extension entry points. For GLSL, both shader objects
 * are created first, and the vertex stage compiles before the fragment stage. The first failure
 * ends the build, so out can hold shader handles while program is still 0. Linking follows, then
 * validation whose result is not checked. For assembly, each stage gets a fresh name, is bound and
 * loaded, and the driver's error position decides. Every failure shows a message box with the
 * driver's text and returns false.
 */
#include "util/shaderprogram/shader_build.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/message_box.h"

namespace {

// The info log of a shader or program object; an empty log when the driver has none.
std::string info_log(GLhandleARB object) {
    GLint length = 0;
    glGetObjectParameterivARB(object, GL_OBJECT_INFO_LOG_LENGTH_ARB, &length);
    // At least one byte, so a driver that reports 0 still gets a buffer to terminate.
    std::vector<GLcharARB> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetInfoLogARB(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
    // The last byte is forced to 0 so the text ends inside the buffer even if the driver filled
    // all of it; the returned string stops at the first 0.
    log.back() = '\0';
    return log.data();
}

bool compile_stage(GLhandleARB shader, const char* source, const char* failed_text, const char* caption) {
    glShaderSourceARB(shader, 1, &source, nullptr);
    glCompileShaderARB(shader);
    const std::string log = info_log(shader);
    GLint status = 0;
    glGetObjectParameterivARB(shader, GL_OBJECT_COMPILE_STATUS_ARB, &status);
    // Only a status of exactly 1 counts as compiled; the log, read before the status, is shown
    // after failed_text.
    if (status == 1) return true;
    platform::show_message_box(std::string(failed_text) + log, caption, MB_OK);
    return false;
}

}  // namespace

bool build_glsl_objects(const char* vertex_source, const char* fragment_source, GlslObjects& out) {
    out.vertex_shader = glCreateShaderObjectARB(GL_VERTEX_SHADER_ARB);
    out.fragment_shader = glCreateShaderObjectARB(GL_FRAGMENT_SHADER_ARB);
    if (!compile_stage(out.vertex_shader, vertex_source, "--- Vertex shader compile failed, log:\n ",
                       "Vertex shader compilation failed"))
        return false;
    if (!compile_stage(out.fragment_shader, fragment_source, "--- Fragment shader compile failed, log:\n ",
                       "Fragment shader compilation failed"))
        return false;

    out.program = glCreateProgramObjectARB();
    glAttachObjectARB(out.program, out.vertex_shader);
    glAttachObjectARB(out.program, out.fragment_shader);
    glLinkProgramARB(out.program);
    const std::string log = info_log(out.program);
    GLint status = 0;
    glGetObjectParameterivARB(out.program, GL_OBJECT_LINK_STATUS_ARB, &status);
    if (status != 1) {
        platform::show_message_box("--- Shader linking failed, log:\n " + log, "Shader linking failed",
                                   MB_OK);
        return false;
    }
    // A program that links is used whatever validation says (it depends on the state at the time).
    glValidateProgramARB(out.program);
    return true;
}

bool build_arb_stage(GLenum target, const char* source, GLuint& id) {
    // id receives the new name even when loading fails.
    glGenProgramsARB(1, &id);
    glBindProgramARB(target, id);
    glProgramStringARB(target, GL_PROGRAM_FORMAT_ASCII_ARB, static_cast<GLsizei>(std::strlen(source)),
                       source);
    GLint position = -1;
    glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &position);
    // -1 means the string loaded; otherwise position is the byte offset into the source where the
    // driver found the error.
    if (position == -1) return true;
    const char* driver_text = reinterpret_cast<const char*>(glGetString(GL_PROGRAM_ERROR_STRING_ARB));
    // Any target other than GL_VERTEX_PROGRAM_ARB is labelled Fragment.
    const std::string stage = target == GL_VERTEX_PROGRAM_ARB ? "Vertex" : "Fragment";
    platform::show_message_box(stage + " program error at position: " + std::to_string(position) + "\n" +
                                   (driver_text ? driver_text : "") + "\n",
                               "Error", MB_OK);
    return false;
}
