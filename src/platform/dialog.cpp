/*
 * Implements the rules every dialog backend shares: the default button, how '&' mnemonics read, a
 * control's kind by class and style, and what an edit field admits.
 */
#include "platform/dialog.h"

namespace platform {

int default_button_id(const DialogTemplate& dialog) {
    for (const DialogControl& control : dialog.controls)
        if (control.class_name == "BUTTON" && (control.style & BS_DEFPUSHBUTTON)) return control.id;
    return IDOK;
}

std::string strip_mnemonic(const std::string& text) {
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        // A trailing lone '&' stays visible.
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

int mnemonic_index(const std::string& text) {
    int shown = 0;
    for (size_t i = 0; i < text.size(); ++i, ++shown) {
        if (text[i] != '&' || i + 1 >= text.size()) continue;
        // For "a&&b&c" this returns 3, the 'c' of the shown "a&bc".
        if (text[i + 1] != '&') return shown;
        ++i;  // "&&" is a literal ampersand
    }
    return -1;
}

bool is_check_box(const DialogControl& control) {
    return control.class_name == "BUTTON" && (control.style & BS_AUTOCHECKBOX);
}

bool is_push_button(const DialogControl& control) {
    // Any BUTTON without the auto-check bit counts as a push button.
    return control.class_name == "BUTTON" && !(control.style & BS_AUTOCHECKBOX);
}

bool is_combo_box(const DialogControl& control) { return control.class_name == "COMBOBOX"; }

bool is_edit(const DialogControl& control) { return control.class_name == "EDIT"; }

std::string admitted_text(const DialogControl& control, const std::string& typed) {
    if (!(control.style & ES_NUMBER)) return typed;
    std::string digits;
    for (char c : typed)
        if (c >= '0' && c <= '9') digits += c;
    return digits;
}

}  // namespace platform
