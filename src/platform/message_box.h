#pragma once
// Modal message boxes. Every box is also written to stderr, so a console user and a test see it;
// with a display it is shown as a real window and waits for the answer.
#include <functional>
#include <string>

#include "platform/answers.h"

// Box types: one OK button, or OK and Cancel with a question icon.
constexpr unsigned MB_OK = 0x00;
constexpr unsigned MB_OKCANCEL = 0x01;
constexpr unsigned MB_ICONQUESTION = 0x20;

namespace platform {

// Shows the box and returns IDOK or IDCANCEL. Without a display (and without a responder), or once
// an interrupt was requested, the answer is that of closing the box: IDOK for a plain box,
// IDCANCEL for a question.
int show_message_box(const std::string& text, const std::string& caption, unsigned type);

// The same for a box after which the process ends: the window that stepped aside for it stays
// aside.
int show_final_message_box(const std::string& text, const std::string& caption, unsigned type);

// A responder answers every box in place of a person (tests install one); an empty function
// removes it.
using MessageBoxResponder =
    std::function<int(const std::string& text, const std::string& caption, unsigned type)>;
void set_message_box_responder(MessageBoxResponder responder);

// A fullscreen window that holds the input would hide a box: `step_aside` runs before a box is
// shown on the display, `come_back` after it was answered (unless the process then ends).
void set_message_box_window_hooks(void (*step_aside)(), void (*come_back)());

// The display backend: shows the box and waits; returns 0 when no box could be shown.
int show_message_box_on_display(const std::string& text, const std::string& caption, unsigned type);

}  // namespace platform
