#include "util/text/text.h"

#include <FTGL/ftgl.h>
#include <GL/glew.h>
#include <GL/glu.h>

#include <cstdarg>
#include <cstdio>

#include "util/data/data.h"
#include "util/error/error.h"
#include "util/shaderprogram/shaderprogram.h"

namespace {

// Texture units a scene may have left a 2D texture bound on.
constexpr int TEXTURE_UNITS_TO_CLEAR = 8;

}  // namespace

Text::Text(const std::string& font_file, int size) {
    int byte_count = 0;
    font_bytes.reset(load_file(font_file, "rb", &byte_count, true));
    if (!font_bytes) report_fatal_error("Failed to open font file " << font_file);

    font = std::make_unique<FTBufferFont>(reinterpret_cast<const unsigned char*>(font_bytes.get()),
                                          static_cast<size_t>(byte_count));
    if (font->Error() != 0) {
        font.reset();
        report_fatal_error("Failed to create font from " << font_file);
    }
    font->CharMap(ft_encoding_unicode);
    font->FaceSize(size, 72);
}

// The font goes first: it reads its face from the bytes until it is gone.
Text::~Text() { font.reset(); }

void Text::Reshape(int new_width, int new_height) {
    width = new_width;
    height = new_height;
}

void Text::set_gl_state() {
    if (width < 1 || height < 1)
        report_fatal_error("Can't set gl state before calling Text::Reshape() at least once!");

    glViewport(0, 0, width, height);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, width, 0, height);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glColor4f(1, 1, 1, 1);
    ShaderProgram::unbind();

    glDisable(GL_ALPHA_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_R);
    glDisable(GL_TEXTURE_GEN_Q);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_SCISSOR_TEST);
}

void Text::print(bool center, float shadow_offset, const float* text_color, const float* shadow_color,
                 float alpha, const char* format, ...) {
    if (width < 1 || height < 1)
        report_fatal_error("Can't print before calling Text::Reshape() at least once!");
    if (format == nullptr) return;

    // Bounded: a text that doesn't fit is cut rather than written past the buffer.
    char buffer[FORMAT_BUFFER_SIZE];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);

    // FTGL draws with its own texture on the active unit; a texture left on another unit would
    // tint or hide the glyphs.
    for (int unit = 0; unit < TEXTURE_UNITS_TO_CLEAR; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glActiveTexture(GL_TEXTURE0);

    const float scale = static_cast<float>(width) / LAYOUT_WIDTH;
    glPushMatrix();
    if (center) {
        // The box's width, scaled, is centred; the pen starts where the box would, so the ink
        // keeps the first glyph's bearing (a few pixels right of the middle for most strings).
        const FTBBox box = font->BBox(buffer);
        glTranslatef((float(width) - (box.Upper().Xf() - box.Lower().Xf()) * scale) / 2, 0, 0);
    }
    glScalef(scale, scale, scale);

    glColor4f(shadow_color[0], shadow_color[1], shadow_color[2], alpha);
    font->Render(buffer, -1, FTPoint(), FTPoint(), FTGL::RENDER_ALL);

    glTranslatef(shadow_offset, shadow_offset, 0);
    glColor4f(text_color[0], text_color[1], text_color[2], alpha);
    font->Render(buffer, -1, FTPoint(), FTPoint(), FTGL::RENDER_ALL);
    glPopMatrix();
}
