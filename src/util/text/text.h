#pragma once
// Printf-formatted strings in a TrueType font with a drop shadow, drawn over a frame. Layout is
// for a virtual screen 1280 units wide, so a size chosen for a 1280-pixel window keeps its
// proportions at every window width.
#include <cstdlib>
#include <memory>
#include <string>

class FTBufferFont;

class Text {
public:
    // The width every layout is made for; the drawing scale is width / LAYOUT_WIDTH.
    static constexpr float LAYOUT_WIDTH = 1280.0f;
    // print formats into a buffer of this many characters; longer texts are cut.
    static constexpr int FORMAT_BUFFER_SIZE = 256;

    // Reads the font file through the datafile and sets the face to `size` points at 72 dpi.
    // A missing file or bytes FreeType can't read are fatal.
    Text(const std::string& font_file, int size);
    ~Text();
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;

    // The window size in pixels; needed before set_gl_state and print.
    void Reshape(int width, int height);

    // Pixel projection with the origin at the window's bottom-left corner, fixed-function
    // pipeline, white, no depth, lighting, alpha test, texture generation or scissor. Blending is
    // left to the caller.
    void set_gl_state();

    // Draws the formatted string with its baseline starting at the modelview origin: first the
    // shadow there, then the text moved right and up by `shadow_offset` layout units. Only the RGB
    // of the four-float colours is used; `alpha` applies to both. `center` moves the string's ink
    // to the middle of the window (added to the caller's own translation). A null format draws
    // nothing.
    void print(bool center, float shadow_offset, const float* text_color, const float* shadow_color,
               float alpha, const char* format, ...) __attribute__((format(printf, 7, 8)));

    // FTGL reads the face from these bytes for as long as the font lives.
    struct FreeDeleter {
        void operator()(char* bytes) const { std::free(bytes); }
    };
    std::unique_ptr<char, FreeDeleter> font_bytes;
    std::unique_ptr<FTBufferFont> font;
    int width = -1;
    int height = -1;
};
