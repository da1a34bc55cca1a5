/*
 * Wraps a GL texture. load picks a decoder by the file name's extension, records the sampling
 * options and hands the decoded pixels to create. create generates the GL object, sets filter,
 * wrap and mipmap state, uploads the pixels, builds mipmaps and frees the client copy. The sized
 * create overloads set up an empty colour, float, depth or multisample texture the same way, and
 * resize recreates one at a new size. The draw helpers put the texture on a quad in the unit
 * square, sized from its aspect ratio.
 */
#include "util/texture/texture.h"

#include <GL/glu.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/message_box.h"
#include "util/error/error.h"

namespace {

GLenum wrap_mode(bool repeat) { return repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE; }

std::string lower_case(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool ends_with(const std::string& text, const std::string& ending) {
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// How the pixels of an internal format travel to GL.
enum class UploadKind { BYTES, FLOATS, DEPTH, UNRECOGNIZED };

// Internal formats 1 to 4 are the component counts that load sets; create refuses anything outside
// this list.
UploadKind upload_kind(GLint internal_format) {
    switch (internal_format) {
    case 1:
    case 2:
    case 3:
    case 4:
    case GL_RGBA8:
        return UploadKind::BYTES;
    case GL_RGBA32F:
    case GL_RGB32F:
    case GL_RGBA16F:
    case GL_RGB16F:
        return UploadKind::FLOATS;
    case GL_DEPTH_COMPONENT16:
    case GL_DEPTH_COMPONENT24:
    case GL_DEPTH_COMPONENT32:
    case GL_DEPTH_COMPONENT32F_NV:
        return UploadKind::DEPTH;
    default:
        return UploadKind::UNRECOGNIZED;
    }
}

// Decides whether mipmaps come from GL_GENERATE_MIPMAP during the upload or from
// glGenerateMipmapEXT afterwards.
bool driver_uses_generate_mipmap_flag() {
    const GLubyte* vendor = glGetString(GL_VENDOR);
    if (vendor != nullptr && vendor_uses_generate_mipmap_flag(reinterpret_cast<const char*>(vendor)))
        return true;
    // Without the framebuffer extension the flag is the only way left.
    return glGenerateMipmapEXT == nullptr;
}

// Starts at 1, which stays the value if the query leaves it unchanged; a missing renderer string
// is matched as empty.
float driver_texture_anisotropy() {
    GLfloat driver_maximum = 1.0f;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &driver_maximum);
    const GLubyte* renderer = glGetString(GL_RENDERER);
    return texture_anisotropy(renderer ? reinterpret_cast<const char*>(renderer) : "", driver_maximum);
}

}  // namespace

// Matches the renderer name in any case and anywhere in the string, and then returns 1.
float texture_anisotropy(const std::string& renderer, float driver_maximum) {
    return lower_case(renderer).find("llvmpipe") != std::string::npos ? 1.0f : driver_maximum;
}

// The trailing space keeps words that merely contain those letters, such as "Corporation", from
// matching.
bool vendor_uses_generate_mipmap_flag(const std::string& vendor) {
    return lower_case(vendor).find("ati ") != std::string::npos;
}

Texture::Texture(const std::string& file_name, bool mipmap, bool repeat, GLenum min_filter,
                 GLenum mag_filter) {
    if (!load(file_name, mipmap, repeat, min_filter, mag_filter))
        report_fatal_error("Failed to load texture " << file_name);
}

Texture::Texture(const std::string& file_name, bool mipmap, bool repeat)
    : Texture(file_name, mipmap, repeat, GL_LINEAR, GL_LINEAR) {}

// The sampling options are stored before decoding because create reads them from the members.
bool Texture::load(const std::string& file_name, bool mipmap, bool repeat, GLenum min_filter,
                   GLenum mag_filter) {
    wrap = wrap_mode(repeat);
    this->mipmap = mipmap;
    this->min_filter = min_filter;
    this->mag_filter = mag_filter;

    const std::string name = lower_case(file_name);
    bool decoded = false;
    if (ends_with(name, ".tga")) {
        decoded = load_tga(*this, file_name);
    } else if (ends_with(name, ".png")) {
        decoded = load_png(*this, file_name);
    } else if (ends_with(name, ".jpg") || ends_with(name, ".jpeg")) {
        decoded = load_jpg(*this, file_name);
    } else if (ends_with(name, ".bmp")) {
        decoded = load_bmp(*this, file_name);
    } else {
        // The last four characters, or the whole name when it is shorter, so "x.gif" shows ".gif".
        const std::string ending = name.substr(name.size() < 4 ? 0 : name.size() - 4);
        platform::show_message_box(
            "Sorry, image format " + ending + " is not yet supported.\nTry .tga or .png.",
            "Unsupported image format!", MB_OK);
    }
    if (!decoded) report_fatal_error("Failed to load texture " << file_name);

    // A 24-bit decode gives 3 and a 32-bit decode gives 4, and upload_kind treats both as bytes.
    internal_format = GLint(bpp / 8);  // the component-count form: 3 or 4
    return create();
}

bool Texture::load(const std::string& file_name, bool mipmap, bool repeat) {
    return load(file_name, mipmap, repeat, GL_LINEAR, GL_LINEAR);
}

bool Texture::load(const std::string& file_name) { return load(file_name, true, true, GL_LINEAR, GL_LINEAR); }

GLenum Texture::target() const { return samples > 0 ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D; }

// Width, height, format, internal_format, samples and the sampling flags must be set first. A
// texture that already has an id is refused, not replaced.
bool Texture::create() {
    if (id != 0) report_fatal_error("Attempt to create an already initialized texture!");
    const GLenum texture_target = target();
    glGenTextures(1, &id);
    glBindTexture(texture_target, id);

    // A multisample texture has no sampler state; setting it on GL_TEXTURE_2D would change
    // whichever texture happens to be bound there.
    const bool sampled = samples == 0;
    const UploadKind kind = upload_kind(internal_format);
    bool generate_mipmap_flag = false;
    if (sampled) {
        // A mipmapped texture ignores the stored filters and samples trilinearly with the driver's
        // anisotropy.
        if (mipmap) {
            glTexParameterf(texture_target, GL_TEXTURE_MAX_ANISOTROPY_EXT, driver_texture_anisotropy());
            glTexParameteri(texture_target, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(texture_target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        } else {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(min_filter));
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(mag_filter));
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(wrap));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(wrap));

        // The flag only acts on uploads that follow it, so it is set before the pixels go up.
        generate_mipmap_flag = mipmap && driver_uses_generate_mipmap_flag();
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, generate_mipmap_flag ? GL_TRUE : GL_FALSE);

        // A depth texture overrides the filters above with nearest sampling and returns its depth
        // as intensity, with no comparison.
        if (kind == UploadKind::DEPTH) {
            glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE, GL_INTENSITY);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
    }

    if (kind == UploadKind::UNRECOGNIZED)
        report_fatal_error("Unrecognized texture format " << internal_format << "!");

    // Decoded rows are packed without padding; GL's default of 4-byte rows would skew every
    // 24-bit image whose width is not a multiple of 4.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLsizei w = GLsizei(width), h = GLsizei(height);
    // A multisample texture gets storage only, and no pixels are sent.
    if (!sampled) {
        glTexImage2DMultisample(texture_target, GLsizei(samples), internal_format, w, h, GL_FALSE);
    } else if (kind == UploadKind::BYTES) {
        glTexImage2D(texture_target, 0, internal_format, w, h, 0, format, GL_UNSIGNED_BYTE, imageData);
    } else if (kind == UploadKind::FLOATS) {
        glTexImage2D(texture_target, 0, internal_format, w, h, 0, format, GL_FLOAT, imageData);
    } else {
        glTexImage2D(texture_target, 0, internal_format, w, h, 0, GL_DEPTH_COMPONENT, GL_FLOAT, imageData);
    }
    glPopClientAttrib();

    // When the flag was not used, the mipmaps are built here from the uploaded level 0.
    if (sampled && mipmap && !generate_mipmap_flag) glGenerateMipmapEXT(texture_target);

    // The client copy is freed on every path, including when nothing was decoded and imageData is
    // null.
    std::free(imageData);
    imageData = nullptr;
    return true;
}

// Keeps the sample count the texture already has, which is 0 for a fresh one.
bool Texture::create(uint32_t width, uint32_t height, bool mipmap, bool repeat, GLint internal_format) {
    return create(width, height, mipmap, repeat, internal_format, samples);
}

bool Texture::create(uint32_t width, uint32_t height, bool mipmap, bool repeat, GLint internal_format,
                     uint32_t samples) {
    wrap = wrap_mode(repeat);
    this->mipmap = mipmap;
    this->internal_format = internal_format;
    min_filter = GL_LINEAR;
    mag_filter = GL_LINEAR;
    format = GL_RGBA;
    bpp = 32;
    this->width = width;
    this->height = height;
    this->samples = samples;
    return create();
}

// Only a texture without client pixels can be resized. The GL object is deleted, and create
// rebuilds it with the stored format, sample count and options.
bool Texture::resize(uint32_t width, uint32_t height) {
    if (imageData != nullptr) report_fatal_error("Attempted to resize a texture with current imageData");
    if (id == 0) report_fatal_error("Attempted to resize a texture that is not initialized!");
    glDeleteTextures(1, &id);
    id = 0;
    this->width = width;
    this->height = height;
    return create();
}

void Texture::bind(int unit) const {
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(target(), id);
}

// Unbinds only the GL_TEXTURE_2D target of that unit, then leaves unit 0 active.
void Texture::unbind(int unit) {
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

double Texture::get_aspect() const {
    if (width == 0 || height == 0) report_fatal_error("Invalid texture!");
    return double(width) / double(height);
}

// Draws into the unit square of the current viewport, with (x, y) as the lower-left corner. The
// model-view and projection matrices are replaced for the quad and restored afterwards.
void Texture::draw(float x, float y, float w, float h) const {
    // Unit 0 first: texture enables belong to the active unit, which a caller's bind may have
    // left elsewhere.
    bind(0);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_CUBE_MAP);
    glDisable(GL_LIGHTING);

    // Saving the transform bit restores the caller's matrix mode after the pops below.
    glPushAttrib(GL_TRANSFORM_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0, 1, 0, 1);

    glBegin(GL_QUADS);
    glTexCoord2i(0, 0);
    glVertex2f(x, y);
    glTexCoord2i(1, 0);
    glVertex2f(x + w, y);
    glTexCoord2i(1, 1);
    glVertex2f(x + w, y + h);
    glTexCoord2i(0, 1);
    glVertex2f(x, y + h);
    glEnd();

    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

void Texture::draw_centered(float h, float screen_aspect) const {
    // The width is scaled by the screen's aspect so the picture keeps its proportions. A texture
    // of aspect 2 at height 0.5 on a 16:9 screen comes out 0.5625 wide, placed at x 0.21875 and y
    // 0.25.
    const float w = float(get_aspect()) * h / screen_aspect;
    draw((1 - w) / 2, (1 - h) / 2, w, h);
}

void Texture::draw_with_width(float x, float y, float w, float screen_aspect) const {
    // The height follows from the width as w times screen_aspect divided by the texture's aspect.
    draw(x, y, w, w / (float(get_aspect()) / screen_aspect));
}

void Texture::draw_with_height(float x, float y, float h, float screen_aspect, bool from_left) const {
    const float w = float(get_aspect()) * h / screen_aspect;
    if (from_left)
        draw(x, y, w, h);
    else
        draw(1 - x - w, y, w, h);
}

void Texture::destroy() {
    // Only a nonzero id is deleted, so destroy can run again on a texture that is already
    // destroyed or was never created; it does not touch imageData.
    if (id != 0) glDeleteTextures(1, &id);
    id = 0;
}
