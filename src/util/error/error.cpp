/*
 * Builds backslash-separated source locations for reports and ends the process on fatal errors:
 * fatal and fatal_at_location hand the report to the responder when one is set, otherwise show a
 * final message box, and exit with status 1 either way. notice shows a box and returns.
 */
#include "util/error/error.h"

#include <cstdlib>

#include "platform/message_box.h"

namespace error_report {
namespace {

FatalResponder fatal_responder;

// "src/a.cpp" and 12 give "src\a.cpp:12", the location string passed to the responder.
std::string location(const char* file, int line) { return source_path(file) + ":" + std::to_string(line); }

}  // namespace

void set_fatal_responder(FatalResponder responder) { fatal_responder = std::move(responder); }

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
    if (fatal_responder) {
        fatal_responder(location(file, line), message);
        // Exits even if the responder returns, so fatal never returns to its caller.
        std::exit(1);
    }
    platform::show_final_message_box(body(file, line, message), caption(file, line), MB_OK);
    std::exit(1);
}

void fatal_at_location(const char* file, int line) {
    if (fatal_responder) {
        fatal_responder(location(file, line), "");
        std::exit(1);
    }
    platform::show_final_message_box(caption(file, line) + "\n", "Error", MB_OK);
    std::exit(1);
}

void notice(const char* file, int line, const std::string& text) {
    std::ostringstream caption;
    caption << "ERROR at " << source_path(file) << ":" << line;
    platform::show_message_box(text, caption.str(), MB_OK);
}

}  // namespace error_report
