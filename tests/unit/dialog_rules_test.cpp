/*
 * Tests the dialog rules that need no display: mnemonic stripping, the choice of default button
 * and number-field filtering. It also tests the scripted backend, which plays ScriptSteps against
 * a DialogTemplate: clicks, Enter, Escape, the close box, list selections and typing. The
 * procedure gets an Init message before the steps, then command messages for the steps that reach
 * an enabled control, and it ends the run with end(id). A script that runs out first yields
 * SCRIPT_EXHAUSTED. Afterwards the backend still holds each control's text, check state, selection
 * and the commands raised, for the test to read.
 */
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
    // A single & hides itself and marks the next character, counted in the shown text. In Salt &&
    // &Pepper the && becomes one & and P lands at index 7. A trailing & has nothing to mark and
    // stays.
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

// Four controls in order: push button 7, the IDOK button whose style the caller picks, check box 9
// and drop-down list 10.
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
    // Whichever button carries BS_DEFPUSHBUTTON is the default, even when it comes before IDOK.
    EXPECT_EQ(default_button_id(seven_default), 7);
    // With no button flagged, the default falls back to IDOK.
    EXPECT_EQ(default_button_id(two_button_dialog(BS_PUSHBUTTON)), IDOK);
}

// The procedure ends the dialog with the id of any button pressed.
int run_script(ScriptedDialogBackend& backend, const DialogTemplate& dialog) {
    // Init fills list 10 with two entries, one at index 0 and two at index 1. Commands from check
    // box 9 and list 10 do not end the run.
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
    // The IDOK button is both the default and disabled, so neither Enter nor a click on it reaches
    // the procedure.
    const DialogTemplate dialog = two_button_dialog(BS_DEFPUSHBUTTON | WS_DISABLED);
    struct Case {
        const char* name;
        std::vector<ScriptStep> script;
        int result;
    };
    // Against the disabled button the script simply runs out. Steps after end are never played, so
    // the Escape after click 7 changes nothing.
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

    // Three clicks leave check box 9 checked. select(10, 5) is beyond the two entries and is
    // dropped, so the selection stays at two and only one CBN_SELENDOK is raised.
    ScriptedDialogBackend backend({ScriptStep::click(9), ScriptStep::select(10, 1), ScriptStep::select(10, 5),
                                   ScriptStep::click(9), ScriptStep::click(9)});
    run_script(backend, dialog);
    EXPECT_TRUE(backend.is_checked(9));
    EXPECT_EQ(backend.selected_text(10), "two");
    const std::vector<std::pair<int, int>> commands = {
        {9, BN_CLICKED}, {10, CBN_SELENDOK}, {9, BN_CLICKED}, {9, BN_CLICKED}};
    EXPECT_EQ(backend.commands(), commands);
}

// Field 21 takes the caller's style, 22 is disabled and IDOK is the default, so the Enter appended
// to each script ends the run.
DialogTemplate two_field_dialog(uint32_t number_style) {
    return DialogTemplate{"t",
                          0,
                          0,
                          0,
                          0,
                          10,
                          10,
                          {{"EDIT", 20, "", WS_VISIBLE | WS_TABSTOP, 0, 0, 1, 1},
                           {"EDIT", 21, "", WS_VISIBLE | WS_TABSTOP | number_style, 0, 0, 1, 1},
                           {"EDIT", 22, "", WS_VISIBLE | WS_DISABLED, 0, 0, 1, 1},
                           {"BUTTON", 9, "&Check", WS_VISIBLE | BS_AUTOCHECKBOX, 0, 0, 1, 1},
                           {"BUTTON", IDOK, "OK", WS_VISIBLE | BS_DEFPUSHBUTTON, 0, 0, 1, 1}}};
}

// Typing replaces a field's text with what its style admits and notifies the procedure; the
// procedure's own set_text is taken as it is, without a notification.
TEST(ScriptedDialog, EditFieldsTakeTypedTextAndTheProcedureReadsIt) {
    struct Case {
        const char* name;
        uint32_t number_style;
        std::vector<ScriptStep> script;
        const char *text_20, *text_21, *text_22;
        std::vector<std::pair<int, int>> commands;
    };
    // Init sets plain, -12 and off. Typing in a number field keeps only digits, so x7-5 y becomes
    // 75, while the -12 set by the procedure is kept as it is.
    const std::vector<Case> cases = {
        {"nothing typed", ES_NUMBER, {}, "plain", "-12", "off", {}},
        {"any text in a plain field",
         ES_NUMBER,
         {ScriptStep::type(20, "a 1 & b")},
         "a 1 & b",
         "-12",
         "off",
         {{20, EN_CHANGE}}},
        {"digits only in a number field",
         ES_NUMBER,
         {ScriptStep::type(21, "x7-5 y")},
         "plain",
         "75",
         "off",
         {{21, EN_CHANGE}}},
        {"a number field emptied",
         ES_NUMBER,
         {ScriptStep::type(21, "")},
         "plain",
         "",
         "off",
         {{21, EN_CHANGE}}},
        {"without ES_NUMBER", 0, {ScriptStep::type(21, "x7-5")}, "plain", "x7-5", "off", {{21, EN_CHANGE}}},
        {"the last typing counts",
         ES_NUMBER,
         {ScriptStep::type(20, "one"), ScriptStep::type(20, "two")},
         "two",
         "-12",
         "off",
         {{20, EN_CHANGE}, {20, EN_CHANGE}}},
        {"a disabled field and a check box take no typing",
         ES_NUMBER,
         {ScriptStep::type(22, "on"), ScriptStep::type(9, "x")},
         "plain",
         "-12",
         "off",
         {}},
    };
    for (const Case& c : cases) {
        std::vector<ScriptStep> script = c.script;
        // Every script ends with Enter, which presses the default IDOK so the procedure reads the
        // fields before ending.
        script.push_back(ScriptStep::enter());
        ScriptedDialogBackend backend(script);
        std::string read_at_ok;
        const int result =
            backend.run(two_field_dialog(c.number_style), [&](Dialog& d, const DialogMessage& m) {
                if (m.kind == DialogMessageKind::Init) {
                    d.set_text(20, "plain");
                    d.set_text(21, "-12");
                    d.set_text(22, "off");
                } else if (m.id == IDOK) {
                    read_at_ok = d.text(20) + "|" + d.text(21) + "|" + d.text(22);
                    d.end(IDOK);
                }
            });
        EXPECT_EQ(result, IDOK) << c.name;
        // The texts must agree both as the procedure read them at OK and as the backend holds them
        // after the run.
        EXPECT_EQ(read_at_ok, std::string(c.text_20) + "|" + c.text_21 + "|" + c.text_22) << c.name;
        EXPECT_EQ(backend.text(20), c.text_20) << c.name;
        EXPECT_EQ(backend.text(21), c.text_21) << c.name;
        EXPECT_EQ(backend.text(22), c.text_22) << c.name;
        std::vector<std::pair<int, int>> commands = c.commands;
        // The Enter adds IDOK's BN_CLICKED after any EN_CHANGE from typing, and set_text at Init
        // adds no command.
        commands.emplace_back(IDOK, BN_CLICKED);
        EXPECT_EQ(backend.commands(), commands) << c.name;
    }
}

TEST(DialogRules, NumberFieldsAdmitDigitsOnly) {
    const DialogControl number{"EDIT", 1, "", WS_VISIBLE | ES_NUMBER, 0, 0, 1, 1};
    const DialogControl plain{"EDIT", 1, "", WS_VISIBLE, 0, 0, 1, 1};
    // Every byte that is not a digit is dropped from a number field's text, signs and spaces
    // included, so only 1, 2 and 3 remain.
    EXPECT_EQ(admitted_text(number, "+1 2x3\xC3\xA9-"), "123");
    // Leading zeros are digits and stay.
    EXPECT_EQ(admitted_text(number, "0042"), "0042");
    EXPECT_EQ(admitted_text(plain, "+1 2x3"), "+1 2x3");
    // is_edit goes by the EDIT class, so a STATIC control is not one.
    EXPECT_TRUE(is_edit(number));
    EXPECT_FALSE(is_edit(DialogControl{"STATIC", 0, "", WS_VISIBLE, 0, 0, 1, 1}));
}

}  // namespace
