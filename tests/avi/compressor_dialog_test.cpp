// The compressor question with the scripted dialog backend.
#include "util/avi/compressor_dialog.h"

#include <gtest/gtest.h>

#include "platform/dialog_scripted.h"

using platform::ScriptedDialogBackend;
using platform::ScriptStep;
using Compressor = AviWriter::Compressor;

namespace {

// These handler codes stand for the proposals: only MJPG names an entry of the list, while DIB and
// XVID exercise how other codes are shown and answered.
constexpr uint32_t MJPG = platform::avi::fourcc('M', 'J', 'P', 'G');
constexpr uint32_t DIB = platform::avi::fourcc('D', 'I', 'B', ' ');
constexpr uint32_t XVID = platform::avi::fourcc('X', 'V', 'I', 'D');

// Each backend here has an empty script, so the dialog ends with no answer and the test only
// inspects what was put into the controls. Both entries are listed, in the same order, whatever
// the proposal. Only MJPG selects Motion JPEG; 0, DIB, XVID and ASK_VIEWER all select the
// uncompressed entry. The quality shown is clamped into 1 to 100, so 0 shows "1" and 250 shows
// "100".
TEST(CompressorDialog, OffersBothCompressorsAndShowsTheProposal) {
    struct Case {
        const char* name;
        Compressor proposed;
        const char* selected;
        const char* quality_shown;
    };
    const Case cases[] = {
        {"uncompressed as 0", {0, 75}, "Full Frames (Uncompressed)", "75"},
        {"uncompressed as DIB", {DIB, 100}, "Full Frames (Uncompressed)", "100"},
        {"motion JPEG", {MJPG, 30}, "Motion JPEG", "30"},
        {"unknown handler", {XVID, 50}, "Full Frames (Uncompressed)", "50"},
        {"the question itself", {AviWriter::ASK_VIEWER, 1}, "Full Frames (Uncompressed)", "1"},
        {"quality below the range", {MJPG, 0}, "Motion JPEG", "1"},
        {"quality above the range", {0, 250}, "Full Frames (Uncompressed)", "100"},
    };
    for (const Case& c : cases) {
        ScriptedDialogBackend backend;
        EXPECT_EQ(choose_compressor(backend, c.proposed), std::nullopt) << c.name;  // the script ends first
        EXPECT_EQ(backend.strings(IDC_COMPRESSOR),
                  (std::vector<std::string>{"Full Frames (Uncompressed)", "Motion JPEG"}))
            << c.name;
        EXPECT_EQ(backend.selected_text(IDC_COMPRESSOR), c.selected) << c.name;
        EXPECT_EQ(backend.text(IDC_QUALITY), c.quality_shown) << c.name;
    }
}

// Every script ends with OK, by Enter or a click on IDOK. The uncompressed entry always answers
// handler 0, even when DIB was proposed. The field keeps digits only, so "8q5%" gives 85. An empty
// field falls back to the proposal, still clamped, so -3 answers 1. "0" answers 1, and a value too
// long for any integer answers 100 rather than failing.
TEST(CompressorDialog, OkAnswersTheSelectionAndTheQuality) {
    struct Case {
        const char* name;
        Compressor proposed;
        std::vector<ScriptStep> script;
        Compressor answer;
    };
    // The order of steps matters: in "chosen twice" the last selection wins, and in "selection and
    // quality" the typed 42 survives a later selection.
    const std::vector<Case> cases = {
        {"Enter takes the proposal", {MJPG, 40}, {ScriptStep::enter()}, {MJPG, 40}},
        {"DIB answers as 0", {DIB, 40}, {ScriptStep::click(IDOK)}, {0, 40}},
        {"Motion JPEG chosen",
         {0, 100},
         {ScriptStep::select(IDC_COMPRESSOR, 1), ScriptStep::click(IDOK)},
         {MJPG, 100}},
        {"uncompressed chosen",
         {MJPG, 100},
         {ScriptStep::select(IDC_COMPRESSOR, 0), ScriptStep::enter()},
         {0, 100}},
        {"chosen twice",
         {0, 100},
         {ScriptStep::select(IDC_COMPRESSOR, 1), ScriptStep::select(IDC_COMPRESSOR, 0), ScriptStep::enter()},
         {0, 100}},
        {"typed quality",
         {MJPG, 100},
         {ScriptStep::type(IDC_QUALITY, "75"), ScriptStep::enter()},
         {MJPG, 75}},
        {"leading zeros",
         {MJPG, 100},
         {ScriptStep::type(IDC_QUALITY, "007"), ScriptStep::enter()},
         {MJPG, 7}},
        {"letters are not admitted",
         {MJPG, 100},
         {ScriptStep::type(IDC_QUALITY, "8q5%"), ScriptStep::enter()},
         {MJPG, 85}},
        {"empty field keeps the proposal",
         {0, 60},
         {ScriptStep::type(IDC_QUALITY, ""), ScriptStep::enter()},
         {0, 60}},
        {"empty field, proposal out of range",
         {0, -3},
         {ScriptStep::type(IDC_QUALITY, ""), ScriptStep::enter()},
         {0, 1}},
        {"zero", {0, 60}, {ScriptStep::type(IDC_QUALITY, "0"), ScriptStep::enter()}, {0, 1}},
        {"1", {0, 60}, {ScriptStep::type(IDC_QUALITY, "1"), ScriptStep::enter()}, {0, 1}},
        {"100", {0, 60}, {ScriptStep::type(IDC_QUALITY, "100"), ScriptStep::enter()}, {0, 100}},
        {"150", {0, 60}, {ScriptStep::type(IDC_QUALITY, "150"), ScriptStep::enter()}, {0, 100}},
        {"more digits than any integer",
         {0, 60},
         {ScriptStep::type(IDC_QUALITY, "99999999999999999999999"), ScriptStep::enter()},
         {0, 100}},
        {"selection and quality",
         {0, 100},
         {ScriptStep::type(IDC_QUALITY, "42"), ScriptStep::select(IDC_COMPRESSOR, 1), ScriptStep::enter()},
         {MJPG, 42}},
    };
    // ASSERT_TRUE stops the whole test at the first case that yields no answer, so later cases are
    // not run after such a failure.
    for (const Case& c : cases) {
        ScriptedDialogBackend backend(c.script);
        const std::optional<Compressor> answer = choose_compressor(backend, c.proposed);
        ASSERT_TRUE(answer.has_value()) << c.name;
        EXPECT_EQ(answer->handler, c.answer.handler) << c.name;
        EXPECT_EQ(answer->quality, c.answer.quality) << c.name;
    }
}

// Cancel, Escape and the close box all answer nothing, whatever was selected or typed before.
// Steps after Cancel are not acted on. A backend told to fail creation also answers nothing, even
// though its script would press Enter.
TEST(CompressorDialog, CancelPathsAnswerNothing) {
    struct Case {
        const char* name;
        std::vector<ScriptStep> script;
    };
    const std::vector<Case> cases = {
        {"Cancel button", {ScriptStep::select(IDC_COMPRESSOR, 1), ScriptStep::click(IDCANCEL)}},
        {"Escape", {ScriptStep::type(IDC_QUALITY, "50"), ScriptStep::escape()}},
        {"close box", {ScriptStep::close()}},
        {"nothing after Cancel", {ScriptStep::click(IDCANCEL), ScriptStep::enter()}},
    };
    for (const Case& c : cases) {
        ScriptedDialogBackend backend(c.script);
        EXPECT_EQ(choose_compressor(backend, Compressor{MJPG, 90}), std::nullopt) << c.name;
    }
    ScriptedDialogBackend failing({ScriptStep::enter()});
    failing.fail_to_create();
    EXPECT_EQ(choose_compressor(failing, Compressor{MJPG, 90}), std::nullopt) << "dialog not created";
}

// The classic dialog rules that the viewer relies on: OK is the default button, the quality field takes
// digits only, and every control lies inside the dialog without covering another.
TEST(CompressorDialog, TemplateRules) {
    const platform::DialogTemplate dialog = compressor_dialog_template();
    EXPECT_EQ(dialog.caption, "Video Compression");
    // A combo box's template height covers its dropped-down list, so both checks use a closed
    // height of 12 dialog units instead. This lets the open list hang over the controls below it.
    constexpr int CLOSED_COMBO_HEIGHT = 12;
    for (size_t i = 0; i < dialog.controls.size(); ++i) {
        const platform::DialogControl& a = dialog.controls[i];
        if (a.id == IDC_QUALITY) {
            EXPECT_TRUE(platform::is_edit(a) && (a.style & ES_NUMBER));
        }
        if (a.id == IDOK) {
            EXPECT_TRUE(platform::is_push_button(a) && (a.style & BS_DEFPUSHBUTTON));
        }
        const int a_cy = platform::is_combo_box(a) ? CLOSED_COMBO_HEIGHT : a.cy;
        // Every control must lie fully inside the dialog, from 0 to cx across and from 0 to cy
        // down.
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.cx <= dialog.cx && a.y + a_cy <= dialog.cy) << a.text;
        // Starting j at i + 1 checks each pair of controls once.
        for (size_t j = i + 1; j < dialog.controls.size(); ++j) {
            const platform::DialogControl& b = dialog.controls[j];
            const int b_cy = platform::is_combo_box(b) ? CLOSED_COMBO_HEIGHT : b.cy;
            // Two rectangles are apart when one ends at or before the other begins on either axis,
            // so shared edges count as apart. For example, a.x 10 with cx 20 ends at 30, and a b.x
            // of 30 is apart.
            const bool apart =
                a.x + a.cx <= b.x || b.x + b.cx <= a.x || a.y + a_cy <= b.y || b.y + b_cy <= a.y;
            EXPECT_TRUE(apart) << a.id << " and " << b.id;
        }
    }
}

}  // namespace
