#pragma once
// A vertex/fragment program pair read from the datafile: GLSL, or ARB assembly when the vertex
// source begins "!!ARB". Built once at start-up and never destroyed.
#include <GL/glew.h>

#include <string>

class ShaderProgram {
public:
    // Reads and builds the pair; a failed GLSL build is fatal ("Shader compile and link failed!").
    ShaderProgram(const std::string& vertex_file, const std::string& fragment_file);
    // The empty program: no GL objects, binding it selects the fixed-function pipeline.
    ShaderProgram();

    // Reads both sources and builds them; false when the GLSL build fails (a notice box with the
    // driver's log has been shown). A missing source or a broken ARB program is fatal.
    bool load();

    void bind() const;
    // Back to the fixed-function pipeline.
    static void unbind();

    // The program must be bound. A name the program lacks has location -1, which the GL ignores.
    void set_float(const std::string& name, float x) const;
    void set_int(const std::string& name, int i) const;
    void set_vec3(const std::string& name, const float* xyz) const;
    void set_vec4(const std::string& name, const float* xyzw) const;
    void set_matrix4(const std::string& name, bool transpose, const float* m) const;

    std::string vertex_file;
    std::string fragment_file;
    GLhandleARB vertex_shader = 0;
    GLhandleARB fragment_shader = 0;
    GLhandleARB program = 0;
    GLuint vertex_program_id = 0;
    GLuint fragment_program_id = 0;
    int program_type = -1;  // 0 GLSL, 1 ARB assembly, anything else: no program

private:
    bool build_glsl(const char* vertex_source, const char* fragment_source);
    void build_arb(const char* vertex_source, const char* fragment_source);
    GLint location(const std::string& name) const;
};
