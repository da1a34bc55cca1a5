#pragma once
// The GL side of building a program pair. Failures show the driver's words in a notice box and
// return false; what follows (fatal or not) is the caller's choice.
#include <GL/glew.h>

struct GlslObjects {
    GLhandleARB vertex_shader = 0;
    GLhandleARB fragment_shader = 0;
    GLhandleARB program = 0;
};

// Compiles both stages and links them; on failure shows the log box of the failing step.
bool build_glsl_objects(const char* vertex_source, const char* fragment_source, GlslObjects& out);

// Loads one ARB assembly stage (GL_VERTEX_PROGRAM_ARB or GL_FRAGMENT_PROGRAM_ARB) into a new
// program name; on an error position shows it with the driver's error string.
bool build_arb_stage(GLenum target, const char* source, GLuint& id);
