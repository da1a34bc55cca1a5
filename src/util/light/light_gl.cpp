#include <GL/glew.h>

#include "util/error/error.h"
#include "util/light/light.h"

namespace {

// What a face pass changes and glPopAttrib puts back: the line, lighting, depth-buffer,
// accumulation-buffer and viewport groups.
constexpr GLbitfield FACE_ATTRIBUTES =
    GL_LINE_BIT | GL_LIGHTING_BIT | GL_DEPTH_BUFFER_BIT | GL_ACCUM_BUFFER_BIT | GL_VIEWPORT_BIT;
static_assert(FACE_ATTRIBUTES == 0x0B44, "the attribute groups a face pass pushes");

// A face pass culls front faces and offsets depths; both settings lie outside FACE_ATTRIBUTES and
// outlast the pass.
void set_face_pass_leftovers() {
    glCullFace(GL_FRONT);
    glPolygonOffset(1.0f, 1.0f);
}

void set_light_color(GLenum light, GLenum name, const Color& c) {
    const GLfloat rgba[4] = {c.r, c.g, c.b, c.a};
    glLightfv(light, name, rgba);
}

void set_light_vector(GLenum light, GLenum name, const Vector& v) {
    const GLfloat xyzw[4] = {v.x, v.y, v.z, v.w};
    glLightfv(light, name, xyzw);
}

}  // namespace

void Light::apply(int index) {
    switch (type) {
    case LIGHT_TYPE_POINT:
    case LIGHT_TYPE_DIRECTIONAL: {
        const GLenum light = GLenum(GL_LIGHT0 + index);
        set_light_color(light, GL_AMBIENT, ambient);
        set_light_color(light, GL_DIFFUSE, diffuse);
        set_light_color(light, GL_SPECULAR, specular);
        // Both go through the modelview matrix of this moment: callers load the camera first.
        set_light_vector(light, GL_POSITION, position);
        set_light_vector(light, GL_SPOT_DIRECTION, spot_direction);
        glLightf(light, GL_SPOT_CUTOFF, spot_cutoff);
        glLightf(light, GL_SPOT_EXPONENT, spot_exponent);
        glLightf(light, GL_CONSTANT_ATTENUATION, constant_attenuation);
        glLightf(light, GL_LINEAR_ATTENUATION, linear_attenuation);
        glLightf(light, GL_QUADRATIC_ATTENUATION, quadratic_attenuation);
        glEnable(light);
        break;
    }
    case LIGHT_TYPE_AMBIENT: {
        const GLfloat rgba[4] = {ambient.r, ambient.g, ambient.b, ambient.a};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, rgba);
        break;
    }
    default:
        report_fatal_error("Unrecognized light type " << type);
    }
}

void Light::set_shadows(bool on) {
    shadows = on;
    if (on) create_shadow_map();
}

void Light::set_shadow_viewport(int width, int height) {
    if ((width != shadow_viewport_width || height != shadow_viewport_height) && shadow_cube != 0) {
        shadow_size = width;
        glDeleteTextures(1, &shadow_cube);
        shadow_cube = 0;
        create_shadow_map();
    }
    shadow_viewport_width = width;
    shadow_viewport_height = height;
}

void Light::create_shadow_map() {
    if (shadow_cube == 0) {
        ++shadow_map_generation;
        glGenTextures(1, &shadow_cube);
        glBindTexture(GL_TEXTURE_CUBE_MAP, shadow_cube);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_DEPTH_TEXTURE_MODE, GL_LUMINANCE);
        // Sampling compares: 1 where the looked-up depth is at or before the stored one.
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_R_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        for (int face = 0; face < LIGHT_SHADOW_FACES; ++face)
            glTexImage2D(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), 0, GL_DEPTH_COMPONENT24, shadow_size,
                         shadow_size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    }
    // Faces are attached one at a time as they are drawn.
    if (shadow_fbo == 0) glGenFramebuffersEXT(1, &shadow_fbo);
}

void Light::begin_shadow_face(int face) {
    if (!shadows || face < 0 || face >= LIGHT_SHADOW_FACES) return;
    face_begun_ = true;

    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &saved_framebuffer);
    glGetIntegerv(GL_DRAW_BUFFER, &saved_draw_buffer);
    glGetIntegerv(GL_READ_BUFFER, &saved_read_buffer);
    glGetIntegerv(GL_VIEWPORT, saved_viewport);
    glPushAttrib(FACE_ATTRIBUTES);

    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, shadow_fbo);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glViewport(0, 0, shadow_size, shadow_size);

    set_face_pass_leftovers();
    glDisable(GL_LIGHTING);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadMatrixf(shadow_projection.data());
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixf(face_views[size_t(face)].data());
    glMultMatrixf(position_matrix.data());

    glEnable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_POLYGON_OFFSET_LINE);
    glEnable(GL_POLYGON_OFFSET_POINT);

    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT,
                              GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), shadow_cube, 0);
    // A face pass writes depth whatever the caller left: a masked clear would keep the face's
    // depths of the last frame. Both belong to the pushed depth-buffer group.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void Light::keep_shadow_faces() const {
    if (shadows) set_face_pass_leftovers();
}

void Light::end_shadow_face() {
    if (!face_begun_) return;
    face_begun_ = false;

    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_POLYGON_OFFSET_LINE);
    glDisable(GL_POLYGON_OFFSET_POINT);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, GLuint(saved_framebuffer));
    // Draw and read buffers belong to each framebuffer object, and the face pass set only its
    // own; writing one saved draw buffer back into a multi-target FBO would cut it to one target.
    if (saved_framebuffer == 0) {
        glDrawBuffer(GLenum(saved_draw_buffer));
        glReadBuffer(GLenum(saved_read_buffer));
    }
    glViewport(saved_viewport[0], saved_viewport[1], saved_viewport[2], saved_viewport[3]);
    glPopAttrib();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void Light::bind_shadow_map() const {
    glEnable(GL_TEXTURE_CUBE_MAP);
    glBindTexture(GL_TEXTURE_CUBE_MAP, shadow_cube);
}
