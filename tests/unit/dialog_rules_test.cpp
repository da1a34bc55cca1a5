#include <gtest/gtest.h>

#include "platform/dialog.h"
#include "platform/dialog_scripted.h"

using namespace platform;

namespace {

TEST(DialogRules, MnemonicsAreHiddenAndLocated) {
    struct Case {
        const char* text;
        const char* shown;
        int index;
    };
    const Case cases[] = {
        {"&Run", "Run", 0},     {"Get &mp3", "Get mp3", 4},
        {"R&&D", "R&D", -1},    {"Salt && &Pepper", "Salt & Pepper", 7},
        {"plain", "plain", -1}, {"trailing&", "trailing&", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(strip_mnemonic(c.text), c.shown) << c.text;
        EXPECT_EQ(mnemonic_index(c.text), c.index) << c.text;
    }
}

DialogTemplate two_button_dialog(uint32_t ok_style) {
    return DialogTemplate{"t",
                          0,
                          0,
                          0,
                          0,
                          10,
                          10,
                          {{"BUTTON", 7, "&Seven", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 1, 1},
                           {"BUTTON", IDOK, "&Go", WS_VISIBLE | ok_style, 0, 0, 1, 1},
                           {"BUTTON", 9, "&Check", WS_VISIBLE | BS_AUTOCHECKBOX, 0, 0, 1, 1},
                           {"COMBOBOX", 10, "", WS_VISIBLE | CBS_DROPDOWNLIST, 0, 0, 1, 1}}};
}

TEST(DialogRules, EnterPressesTheDefaultPushButton) {
    EXPECT_EQ(default_button_id(two_button_dialog(BS_DEFPUSHBUTTON)), IDOK);
    DialogTemplate seven_default = two_button_dialog(BS_PUSHBUTTON);
    seven_default.controls[0].style |= BS_DEFPUSHBUTTON;
    EXPECT_EQ(default_button_id(seven_default), 7);
    EXPECT_EQ(default_button_id(two_button_dialog(BS_PUSHBUTTON)), IDOK);
}

// The procedure ends the dialog with the id of any button pressed.
int run_script(ScriptedDialogBackend& backend, const DialogTemplate& dialog) {
    return backend.run(dialog, [](Dialog& d, const DialogMessage& m) {
        if (m.kind == DialogMessageKind::Init) {
            d.add_string(10, "one");
            d.add_string(10, "two");
        } else if (m.id != 9 && m.id != 10) {
            d.end(m.id);
        }
    });
}

TEST(ScriptedDialog, ClicksSelectionsAndKeys) {
    const DialogTemplate dialog = two_button_dialog(BS_DEFPUSHBUTTON | WS_DISABLED);
    struct Case {
        const char* name;
        std::vector<ScriptStep> script;
        int result;
    };
    const std::vector<Case> cases = {
        {"disabled default button ignores Enter", {ScriptStep::enter()}, SCRIPT_EXHAUSTED},
        {"disabled button ignores clicks", {ScriptStep::click(IDOK)}, SCRIPT_EXHAUSTED},
        {"enabled button", {ScriptStep::click(7)}, 7},
        {"escape", {ScriptStep::escape()}, IDCANCEL},
        {"close box", {ScriptStep::close()}, IDCANCEL},
        {"nothing after the end", {ScriptStep::click(7), ScriptStep::escape()}, 7},
    };
    for (const Case& c : cases) {
        ScriptedDialogBackend backend(c.script);
        EXPECT_EQ(run_script(backend, dialog), c.result) << c.name;
    }

    ScriptedDialogBackend backend({ScriptStep::click(9), ScriptStep::select(10, 1), ScriptStep::select(10, 5),
                                   ScriptStep::click(9), ScriptStep::click(9)});
    run_script(backend, dialog);
    EXPECT_TRUE(backend.is_checked(9));
    EXPECT_EQ(backend.selected_text(10), "two");
    const std::vector<std::pair<int, int>> commands = {
        {9, BN_CLICKED}, {10, CBN_SELENDOK}, {9, BN_CLICKED}, {9, BN_CLICKED}};
    EXPECT_EQ(backend.commands(), commands);
}

}  // namespace
