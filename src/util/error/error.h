#pragma once
// The one way the show ends on an unrecoverable condition: a box (and stderr) naming the source
// location and the reason, then exit status 1. Every form captures the caller's file and line.
#include <functional>
#include <sstream>
#include <string>

namespace error_report {

// "src/util/data/data.cpp" -> "src\util\data\data.cpp", the form every report names.
std::string source_path(const char* file);
std::string caption(const char* file, int line);
std::string body(const char* file, int line, const std::string& message);

[[noreturn]] void fatal(const char* file, int line, const std::string& message);
[[noreturn]] void fatal_at_location(const char* file, int line);

// A program nobody watches ends a fatal report its own way: `responder` takes the report in place
// of the box (and of its copy on stderr), with the source location ("src\util\data\data.cpp:194")
// and the message (empty for a location-only report); the process then ends with status 1. An
// empty function brings the box back.
using FatalResponder = std::function<void(const std::string& location, const std::string& message)>;
void set_fatal_responder(FatalResponder responder);

// A box the show goes on after, captioned "ERROR at <source path>:<line>".
void notice(const char* file, int line, const std::string& text);

}  // namespace error_report

// report_fatal_error("Video mode set failed: " << SDL_GetError());
#define report_fatal_error(pieces)                                       \
    do {                                                                 \
        std::ostringstream fatal_message_;                               \
        fatal_message_ << pieces;                                        \
        ::error_report::fatal(__FILE__, __LINE__, fatal_message_.str()); \
    } while (0)

#define fatal_assert(condition)                                                                   \
    do {                                                                                          \
        if (!(condition)) ::error_report::fatal(__FILE__, __LINE__, "Failed assert " #condition); \
    } while (0)

#define fatal_assert_equal(left, right)                                                \
    do {                                                                               \
        const auto& fatal_left_ = (left);                                              \
        const auto& fatal_right_ = (right);                                            \
        if (!(fatal_left_ == fatal_right_))                                            \
            report_fatal_error("Failed assert " #left " == " #right "\n " #left " is " \
                               << fatal_left_ << "\n " #right " is " << fatal_right_); \
    } while (0)

#define fatal_null_check(pointer)                                                                 \
    do {                                                                                          \
        if ((pointer) == nullptr) ::error_report::fatal(__FILE__, __LINE__, #pointer " is NULL"); \
    } while (0)

#define report_fatal_location() ::error_report::fatal_at_location(__FILE__, __LINE__)
