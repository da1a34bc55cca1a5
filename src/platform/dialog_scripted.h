#pragma once
// A dialog backend without a display: it keeps the state of every control, plays a script of
// user actions against the dialog procedure, and lets a test read what the dialog showed.
#include <map>
#include <string>
#include <vector>

#include "platform/dialog.h"

namespace platform {

struct ScriptStep {
    enum class Kind { Select, Click, Type, Enter, Escape, Close } kind;
    int id = 0;
    int index = 0;
    std::string text;

    static ScriptStep select(int combo_id, int index) { return {Kind::Select, combo_id, index, {}}; }
    static ScriptStep click(int button_id) { return {Kind::Click, button_id, 0, {}}; }
    // Replaces the text of an edit field with what its style admits of `text`, as a person who
    // tabs into the field (which selects all of it) and types.
    static ScriptStep type(int edit_id, std::string text) {
        return {Kind::Type, edit_id, 0, std::move(text)};
    }
    static ScriptStep enter() { return {Kind::Enter, 0, 0, {}}; }
    static ScriptStep escape() { return {Kind::Escape, 0, 0, {}}; }
    static ScriptStep close() { return {Kind::Close, 0, 0, {}}; }
};

// run() returns this when the script ends while the dialog is still open.
constexpr int SCRIPT_EXHAUSTED = -100;

class ScriptedDialogBackend : public DialogBackend {
public:
    explicit ScriptedDialogBackend(std::vector<ScriptStep> script = {}) : script_(std::move(script)) {}

    // The next run fails as a dialog that cannot be created.
    void fail_to_create() { fail_ = true; }

    int run(const DialogTemplate& dialog, const DialogProcedure& procedure) override;

    // The controls as the dialog left them.
    const std::vector<std::string>& strings(int combo_id) const;
    int selection(int combo_id) const;
    std::string selected_text(int combo_id) const;
    bool is_checked(int button_id) const;
    std::string text(int edit_id) const;
    // Commands the procedure received, in order, as (id, notification).
    const std::vector<std::pair<int, int>>& commands() const { return commands_; }

private:
    friend class ScriptedDialog;
    struct Control {
        std::vector<std::string> strings;
        int selection = -1;
        bool checked = false;
        bool enabled = true;
        std::string text;
    };

    std::vector<ScriptStep> script_;
    bool fail_ = false;
    std::map<int, Control> controls_;
    std::vector<std::pair<int, int>> commands_;
};

}  // namespace platform
