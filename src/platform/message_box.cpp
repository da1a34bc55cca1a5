/*
 * Every box is first written to stderr. It is then answered by a test responder if one is set, or
 * given its closing answer once an interrupt was requested, or shown on the display between the
 * window hooks. The two public calls differ only in whether the come-back hook runs afterwards.
 */
#include "platform/message_box.h"

#include <cstdio>

#include "platform/interrupt.h"

namespace platform {
namespace {

MessageBoxResponder responder;
void (*step_aside_hook)() = nullptr;
void (*come_back_hook)() = nullptr;

// A fatal report's text already begins with its caption as a line of its own.
bool text_begins_with_caption_line(const std::string& text, const std::string& caption) {
    // For the caption "Error", both "Error\nbad file" and "Error" alone match, so the caption is
    // not printed twice; "Errors found" does not match, so the caption goes out as its own line.
    return text.compare(0, caption.size(), caption) == 0 &&
           (text.size() == caption.size() || text[caption.size()] == '\n');
}

// Byte for byte, whatever the text holds.
void write_line(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
}

void write_to_stderr(const std::string& text, const std::string& caption) {
    if (!text_begins_with_caption_line(text, caption)) write_line(caption);
    write_line(text);
    std::fflush(stderr);
}

// Any type with the OK/Cancel bit, such as MB_OKCANCEL | MB_ICONQUESTION, gives IDCANCEL; MB_OK
// gives IDOK.
int answer_when_closed(unsigned type) { return (type & MB_OKCANCEL) ? IDCANCEL : IDOK; }

int show_box(const std::string& text, const std::string& caption, unsigned type, bool window_comes_back) {
    write_to_stderr(text, caption);
    if (responder) return responder(text, caption, type);
    // The interrupt check comes after the stderr copy, so the text is still recorded; it also
    // comes before the step-aside hook, so no window moves for a box that is never shown.
    if (interrupt_requested()) return answer_when_closed(type);
    if (step_aside_hook) step_aside_hook();
    const int answer = show_message_box_on_display(text, caption, type);
    if (window_comes_back && come_back_hook) come_back_hook();
    // The display backend returns 0 when it showed nothing, and that 0 becomes the same answer as
    // closing the box.
    return answer != 0 ? answer : answer_when_closed(type);
}

}  // namespace

void set_message_box_responder(MessageBoxResponder r) { responder = std::move(r); }

void set_message_box_window_hooks(void (*step_aside)(), void (*come_back)()) {
    step_aside_hook = step_aside;
    come_back_hook = come_back;
}

int show_message_box(const std::string& text, const std::string& caption, unsigned type) {
    return show_box(text, caption, type, true);
}

int show_final_message_box(const std::string& text, const std::string& caption, unsigned type) {
    return show_box(text, caption, type, false);
}

}  // namespace platform
