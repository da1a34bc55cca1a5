#include "platform/message_box.h"

#include <cstdio>

namespace platform {
namespace {

MessageBoxResponder responder;
void (*before_box_hook)() = nullptr;

// A fatal report's text already begins with its caption as a line of its own.
bool text_begins_with_caption_line(const std::string& text, const std::string& caption) {
    return text.compare(0, caption.size(), caption) == 0 &&
           (text.size() == caption.size() || text[caption.size()] == '\n');
}

void write_to_stderr(const std::string& text, const std::string& caption) {
    if (!text_begins_with_caption_line(text, caption)) std::fprintf(stderr, "%s\n", caption.c_str());
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

int answer_without_display(unsigned type) { return (type & MB_OKCANCEL) ? IDCANCEL : IDOK; }

}  // namespace

void set_message_box_responder(MessageBoxResponder r) { responder = std::move(r); }

void set_before_message_box_hook(void (*hook)()) { before_box_hook = hook; }

int show_message_box(const std::string& text, const std::string& caption, unsigned type) {
    write_to_stderr(text, caption);
    if (responder) return responder(text, caption, type);
    if (before_box_hook) before_box_hook();
    int answer = show_message_box_on_display(text, caption, type);
    return answer != 0 ? answer : answer_without_display(type);
}

}  // namespace platform
