/*
 * Runs a dialog procedure without a display. ScriptedDialog is the handle the procedure is given:
 * what the procedure writes goes into the backend's map of Control records, and what it reads
 * comes back through the backend's getters, so a test sees the same state afterwards.
 * ScriptedDialogBackend::run sends Init, then plays each ScriptStep as the user action it names.
 * Each step changes the control's state before it sends the command, so the procedure reads the
 * new value. It stops at the first step after end().
 */
#include "platform/dialog_scripted.h"

namespace platform {

class ScriptedDialog : public Dialog {
public:
    ScriptedDialog(ScriptedDialogBackend& backend, const DialogProcedure& procedure)
        : backend_(backend), procedure_(procedure) {}

    // controls_[id] creates an empty Control for an id the template does not have.
    void add_string(int id, const std::string& text) override { control(id).strings.push_back(text); }
    void set_selection(int id, int index) override {
        auto& c = control(id);
        // An index out of range clears the selection, so strings must be added before one is
        // selected.
        c.selection = (index >= 0 && index < int(c.strings.size())) ? index : -1;
    }
    int selection(int id) const override { return backend_.selection(id); }
    std::string selected_text(int id) const override { return backend_.selected_text(id); }
    void set_checked(int id, bool checked) override { control(id).checked = checked; }
    bool is_checked(int id) const override { return backend_.is_checked(id); }
    void set_text(int id, const std::string& text) override { control(id).text = text; }
    std::string text(int id) const override { return backend_.text(id); }
    void send_command(int id, int notification) override {
        // Logged before the procedure runs, so a command the procedure sends while handling this
        // one is logged after it.
        backend_.commands_.emplace_back(id, notification);
        procedure_(*this, DialogMessage{DialogMessageKind::Command, id, notification});
    }
    void end(int result) override {
        if (ended_) return;
        ended_ = true;
        result_ = result;
    }

    bool ended() const { return ended_; }
    int result() const { return result_; }
    ScriptedDialogBackend::Control& control(int id) { return backend_.controls_[id]; }

private:
    ScriptedDialogBackend& backend_;
    const DialogProcedure& procedure_;
    bool ended_ = false;
    int result_ = 0;
};

int ScriptedDialogBackend::run(const DialogTemplate& dialog, const DialogProcedure& procedure) {
    if (fail_) return DIALOG_FAILED;
    // State from an earlier run is cleared; each run starts from the template.
    controls_.clear();
    commands_.clear();
    // Only enabled comes from the template; every other field starts at its default.
    for (const DialogControl& c : dialog.controls) controls_[c.id].enabled = !(c.style & WS_DISABLED);

    ScriptedDialog handle(*this, procedure);
    // When the procedure ends the dialog during Init, no step is played.
    procedure(handle, DialogMessage{DialogMessageKind::Init, 0, 0});
    for (const ScriptStep& step : script_) {
        if (handle.ended()) break;
        switch (step.kind) {
        case ScriptStep::Kind::Select: {
            Control& c = controls_[step.id];
            // A disabled combo box, or an index outside the strings added so far (3 with three
            // strings), drops the step without a command.
            if (!c.enabled || step.index < 0 || step.index >= int(c.strings.size())) break;
            c.selection = step.index;
            handle.send_command(step.id, CBN_SELENDOK);
            break;
        }
        case ScriptStep::Kind::Click: {
            Control& c = controls_[step.id];
            if (!c.enabled) break;
            for (const DialogControl& d : dialog.controls)
                if (d.id == step.id && is_check_box(d)) c.checked = !c.checked;
            handle.send_command(step.id, BN_CLICKED);
            break;
        }
        case ScriptStep::Kind::Type: {
            Control& c = controls_[step.id];
            if (!c.enabled) break;
            for (const DialogControl& d : dialog.controls) {
                if (d.id != step.id || !is_edit(d)) continue;
                // Replaces the whole text. An id that is not an edit gets no text and no command.
                c.text = admitted_text(d, step.text);
                handle.send_command(step.id, EN_CHANGE);
            }
            break;
        }
        case ScriptStep::Kind::Enter: {
            // Always the default button, since no control has the focus here.
            const int id = default_button_id(dialog);
            if (controls_[id].enabled) handle.send_command(id, BN_CLICKED);
            break;
        }
        case ScriptStep::Kind::Escape:
        case ScriptStep::Kind::Close:
            handle.send_command(IDCANCEL, BN_CLICKED);
            break;
        }
    }
    // SCRIPT_EXHAUSTED when every step has played and the dialog is still open.
    return handle.ended() ? handle.result() : SCRIPT_EXHAUSTED;
}

const std::vector<std::string>& ScriptedDialogBackend::strings(int id) const {
    static const std::vector<std::string> none;
    auto it = controls_.find(id);
    return it == controls_.end() ? none : it->second.strings;
}

int ScriptedDialogBackend::selection(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? -1 : it->second.selection;
}

std::string ScriptedDialogBackend::selected_text(int id) const {
    const int index = selection(id);
    // Indexing is in range because set_selection and Select only store an index that is valid for
    // the strings.
    return index < 0 ? std::string() : strings(id)[size_t(index)];
}

bool ScriptedDialogBackend::is_checked(int id) const {
    auto it = controls_.find(id);
    return it != controls_.end() && it->second.checked;
}

std::string ScriptedDialogBackend::text(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? std::string() : it->second.text;
}

}  // namespace platform
