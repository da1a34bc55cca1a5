/*
 * Checks the OpenGL extensions the show needs through GLEW's flags. A table pairs each flag's
 * spelled-out name with a test of the flag, and missing_extensions collects the names whose test
 * fails, in table order. check_extensions puts the resulting text to the viewer in an OK/Cancel
 * box and exits with status 1 on anything but OK.
 */
#include "main/extensions.h"

#include <GL/glew.h>

#include <cstdlib>

#include "platform/message_box.h"

namespace {

struct RequiredExtension {
    const char* name;  // shown to the viewer as written here
    bool (*present)();
};

// The # operator turns the flag into its own spelling, such as "GLEW_ARB_multitexture", which is
// the name shown to the viewer. The capture-less lambda converts to the present function pointer.
#define REQUIRED(flag)                         \
    {                                          \
#flag, [] { return flag != GL_FALSE; } \
    }
// The order here is the order of the names in the message.
const RequiredExtension REQUIRED_EXTENSIONS[] = {
    REQUIRED(GLEW_ARB_vertex_program),
    REQUIRED(GLEW_ARB_fragment_program),
    REQUIRED(GLEW_ARB_multitexture),
    REQUIRED(GLEW_ARB_vertex_shader),
    REQUIRED(GLEW_ARB_fragment_shader),
    REQUIRED(GLEW_ARB_multisample),
    REQUIRED(GLEW_ARB_point_sprite),
    REQUIRED(GLEW_EXT_texture_filter_anisotropic),
    REQUIRED(GLEW_ARB_vertex_buffer_object),
    REQUIRED(GLEW_EXT_framebuffer_object),
    REQUIRED(GLEW_ARB_texture_non_power_of_two),
    REQUIRED(GLEW_ARB_texture_float),
    REQUIRED(GLEW_ARB_draw_buffers),
    REQUIRED(GLEW_ARB_depth_texture),
};
#undef REQUIRED

}  // namespace

std::vector<std::string> missing_extensions() {
    std::vector<std::string> missing;
    for (const RequiredExtension& extension : REQUIRED_EXTENSIONS)
        if (!extension.present()) missing.push_back(extension.name);
    return missing;
}

std::string missing_extensions_text(const std::vector<std::string>& missing) {
    // A single name reads "Extension X not supported"; two read "Extensions X, Y not supported".
    std::string text = missing.size() == 1 ? "Extension " : "Extensions ";
    for (size_t i = 0; i < missing.size(); ++i) text += (i ? ", " : "") + missing[i];
    text +=
        " not supported, which means this demo probably won't run very well or at all. If you "
        "still want to risk it, press OK. \n\n(Side effects may include bubonic plague, outbreaks "
        "of cholera, Spontaneous Massive Existence Failures and other conditions too horrible for "
        "mere words. The author of this application does not take responsibility for any damages, "
        "injuries or death resulting from the erroneous use of this product.)";
    return text;
}

void check_extensions() {
    const std::vector<std::string> missing = missing_extensions();
    if (missing.empty()) return;
    const int answer = platform::show_message_box(missing_extensions_text(missing), "Missing extension(s)",
                                                  MB_OKCANCEL | MB_ICONQUESTION);
    // Only IDOK lets the run continue.
    if (answer != IDOK) std::exit(1);
}
