// The glow: the emissive look of every object (its glow texture, or black where it has none)
// rendered into a 512x512 target before the scene, then added over the drawn scene through the
// blur program.
#include <GL/glew.h>

#include "util/fbo/fbo.h"
#include "util/objects3d/draw_modes.h"
#include "util/objects3d/objects3d.h"
#include "util/shaderprogram/shaderprogram.h"

namespace {

constexpr int GLOW_SIZE = 512;
constexpr int GLOW_FBO_TYPE = 1;  // depth renderbuffer, one mipmapped RGBA8 texture

}  // namespace

void Objects3D::render_glow() {
    if (glow_fbo == nullptr) {
        glow_fbo = std::make_shared<FBO>(GLOW_SIZE, GLOW_SIZE, GLOW_FBO_TYPE);
        // The blur smooths the target anyway; anisotropic filtering would only multiply the cost
        // of its taps over the whole window (about half the time of the glow on a software
        // renderer).
        glow_fbo->get_texture(0)->bind(0);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 1.0f);
        Texture::unbind(0);
    }
    glow_fbo->bind(true);
    draw_all(OBJ_DRAW_GLOW, -1);
    glow_fbo->unbind();
}

void Objects3D::composite_glow() {
    glPushAttrib(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    // The scene's own blur program, which stays bound.
    shaders[OBJ_SHADER_BLUR]->bind();
    glow_fbo->draw();
    glPopAttrib();
}
