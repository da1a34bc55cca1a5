#pragma once
// Modal dialogs built at run time from a template: a caption and a list of controls, each with a
// class, an id, a text, a style and a rectangle in dialog units. A dialog procedure receives an
// init message before the dialog shows and a command message for every control action, and acts
// on the dialog through the Dialog interface. The default handling always applies: Enter presses
// the default push button (or the focused one, also from an edit field), Escape and the close box
// send IDCANCEL, and a label's mnemonic moves the focus to the next control that Tab reaches.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/answers.h"

// Window and control styles.
constexpr uint32_t WS_CHILD = 1u << 0;
constexpr uint32_t WS_VISIBLE = 1u << 1;
constexpr uint32_t WS_DISABLED = 1u << 2;
constexpr uint32_t WS_TABSTOP = 1u << 3;
constexpr uint32_t WS_POPUP = 1u << 4;
constexpr uint32_t WS_CAPTION = 1u << 5;
constexpr uint32_t WS_SYSMENU = 1u << 6;
constexpr uint32_t WS_MINIMIZEBOX = 1u << 7;
constexpr uint32_t DS_MODALFRAME = 1u << 8;
constexpr uint32_t WS_EX_CONTROLPARENT = 0x10000;
// Control kinds within their class.
constexpr uint32_t CBS_DROPDOWNLIST = 1u << 16;
constexpr uint32_t BS_PUSHBUTTON = 1u << 17;
constexpr uint32_t BS_DEFPUSHBUTTON = 1u << 18;
constexpr uint32_t BS_AUTOCHECKBOX = 1u << 19;
// An edit field that admits only digits from the keyboard; set_text writes any text.
constexpr uint32_t ES_NUMBER = 1u << 20;

// Command notifications.
constexpr int BN_CLICKED = 0;
constexpr int CBN_SELENDOK = 9;
constexpr int EN_CHANGE = 0x300;  // the person changed the text of an edit field

// Result of a dialog that could not be created.
constexpr int DIALOG_FAILED = -1;

namespace platform {

struct DialogControl {
    std::string class_name;  // "STATIC", "COMBOBOX", "BUTTON" or "EDIT" (a one-line text field)
    int id;
    std::string text;  // '&' marks the mnemonic letter
    uint32_t style;
    int x, y, cx, cy;  // dialog units; a combo box's cy is the height of its drop-down list
};

struct DialogTemplate {
    std::string caption;
    uint32_t style;
    uint32_t extended_style;
    int x, y, cx, cy;
    std::vector<DialogControl> controls;
};

enum class DialogMessageKind { Init, Command };

struct DialogMessage {
    DialogMessageKind kind;
    int id;            // control id of a command
    int notification;  // BN_CLICKED, CBN_SELENDOK, ...
};

// What a dialog procedure can do to its dialog.
class Dialog {
public:
    virtual ~Dialog() = default;
    virtual void add_string(int combo_id, const std::string& text) = 0;
    virtual void set_selection(int combo_id, int index) = 0;
    virtual int selection(int combo_id) const = 0;              // -1 when nothing is selected
    virtual std::string selected_text(int combo_id) const = 0;  // "" when nothing is selected
    virtual void set_checked(int button_id, bool checked) = 0;
    virtual bool is_checked(int button_id) const = 0;
    // The text of an edit field; writing it raises no EN_CHANGE.
    virtual void set_text(int edit_id, const std::string& text) = 0;
    virtual std::string text(int edit_id) const = 0;
    // Delivers a command message to the dialog procedure at once.
    virtual void send_command(int id, int notification) = 0;
    // Closes the dialog; run() returns result.
    virtual void end(int result) = 0;
};

using DialogProcedure = std::function<void(Dialog&, const DialogMessage&)>;

class DialogBackend {
public:
    virtual ~DialogBackend() = default;
    // Shows the dialog modally and returns the result given to Dialog::end, or DIALOG_FAILED.
    virtual int run(const DialogTemplate& dialog, const DialogProcedure& procedure) = 0;
};

// The backend that shows dialogs to the person at the display.
DialogBackend& display_dialog_backend();

// Rules shared by every backend.
// The id of the button that Enter presses when no push button has the focus.
int default_button_id(const DialogTemplate& dialog);
// The text as shown: "&Run" -> "Run"; "&&" stands for a literal '&'.
std::string strip_mnemonic(const std::string& text);
// Index into the shown text of the mnemonic letter, or -1.
int mnemonic_index(const std::string& text);
bool is_check_box(const DialogControl& control);
bool is_push_button(const DialogControl& control);
bool is_combo_box(const DialogControl& control);
bool is_edit(const DialogControl& control);
// The characters of `typed` that an edit field of this style admits from the keyboard.
std::string admitted_text(const DialogControl& control, const std::string& typed);

}  // namespace platform
