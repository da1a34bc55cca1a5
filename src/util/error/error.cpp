#include "util/error/error.h"

#include <cstdlib>

#include "platform/message_box.h"

namespace error_report {

std::string source_path(const char* file) {
    std::string path = file;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

std::string caption(const char* file, int line) {
    std::ostringstream text;
    text << "Error in file " << source_path(file) << ":" << line;
    return text.str();
}

std::string body(const char* file, int line, const std::string& message) {
    std::ostringstream text;
    text << caption(file, line) << "\n\n" << message;
    return text.str();
}

void fatal(const char* file, int line, const std::string& message) {
    platform::show_final_message_box(body(file, line, message), caption(file, line), MB_OK);
    std::exit(1);
}

void fatal_at_location(const char* file, int line) {
    platform::show_final_message_box(caption(file, line) + "\n", "Error", MB_OK);
    std::exit(1);
}

void notice(const char* file, int line, const std::string& text) {
    std::ostringstream caption;
    caption << "ERROR at " << source_path(file) << ":" << line;
    platform::show_message_box(text, caption.str(), MB_OK);
}

}  // namespace error_report
