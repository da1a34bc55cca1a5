#pragma once
// The one wrapper around an OpenGL 2D texture: an image loaded from the datafile (decoded into
// client memory, uploaded once, then dropped) or an empty target of a given size and format.
#include <GL/glew.h>

#include <cstdint>
#include <string>

#include "util/texture/decoded_image.h"

// The decoded picture (imageData, bpp, width, height, format) is filled by a decoder, released by
// create once uploaded.
class Texture : public DecodedImage {
public:
    Texture() = default;
    Texture(const std::string& file_name, bool mipmap, bool repeat, GLenum min_filter, GLenum mag_filter);
    Texture(const std::string& file_name, bool mipmap, bool repeat);

    bool load(const std::string& file_name, bool mipmap, bool repeat, GLenum min_filter, GLenum mag_filter);
    bool load(const std::string& file_name, bool mipmap, bool repeat);
    bool load(const std::string& file_name);

    bool create();
    bool create(uint32_t width, uint32_t height, bool mipmap, bool repeat, GLint internal_format);
    bool create(uint32_t width, uint32_t height, bool mipmap, bool repeat, GLint internal_format,
                uint32_t samples);
    bool resize(uint32_t width, uint32_t height);

    void bind(int unit) const;
    static void unbind(int unit);

    GLuint get_id() const { return id; }
    uint32_t get_width() const { return width; }
    uint32_t get_height() const { return height; }
    double get_aspect() const;

    void draw(float x, float y, float w, float h) const;
    void draw_centered(float h, float screen_aspect) const;
    void draw_with_width(float x, float y, float w, float screen_aspect) const;
    void draw_with_height(float x, float y, float h, float screen_aspect, bool from_left) const;

    void destroy();

    // GL_TEXTURE_2D_MULTISAMPLE when samples > 0, else GL_TEXTURE_2D.
    GLenum target() const;

    GLuint id = 0;
    GLenum wrap = GL_CLAMP_TO_EDGE;
    GLint internal_format = 0;
    bool mipmap = false;
    GLenum min_filter = GL_LINEAR;
    GLenum mag_filter = GL_LINEAR;
    uint32_t samples = 0;
};

// Drivers whose vendor string holds "ati " (any case) build mipmaps through GL_GENERATE_MIPMAP
// rather than glGenerateMipmapEXT.
bool vendor_uses_generate_mipmap_flag(const std::string& vendor);

// The anisotropy a mipmapped texture asks for: the driver's maximum, except on Mesa's llvmpipe,
// whose anisotropic filter walks the whole texel footprint of a fragment. A floor of textured
// cubes with faces seen almost edge on took minutes per frame there at any anisotropy above 1.
float texture_anisotropy(const std::string& renderer, float driver_maximum);
