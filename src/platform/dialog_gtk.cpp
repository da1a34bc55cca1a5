// Dialogs on the display, with GTK 3: the template's controls placed at their dialog-unit
// rectangles, with the key handling of a classic dialog box.
#include <gtk/gtk.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "platform/dialog.h"
#include "platform/gtk_session.h"
#include "platform/interrupt.h"

namespace platform {
namespace {

// Pixels per dialog unit.
constexpr double PIXELS_PER_UNIT_X = 2.0;
constexpr double PIXELS_PER_UNIT_Y = 2.5;
// Height of a closed combo box; its template height is that of the drop-down list.
constexpr int COMBO_HEIGHT_UNITS = 12;

// Classic dialog controls are small; GTK's default padding would not fit the template's grid.
constexpr const char* COMPACT_STYLE =
    "button, combobox button { min-height: 0; padding: 1px 6px; }"
    "checkbutton { min-height: 0; padding: 0; }"
    "entry { min-height: 0; padding: 0 4px; }";

// Rounds to the nearest pixel: 7 units are 7*2.0+0.5 = 14.5, so 14 pixels.
int to_pixels_x(int units) { return int(units * PIXELS_PER_UNIT_X + 0.5); }
// A combo box's 12 units become int(12*2.5+0.5) = 30 pixels; 3 units become int(7.5+0.5) = 8.
int to_pixels_y(int units) { return int(units * PIXELS_PER_UNIT_Y + 0.5); }

// "&Run" -> "<u>_R</u>un": GTK's mnemonic, underlined at all times as the template shows it.
std::string mnemonic_markup(const std::string& text) {
    const std::string shown = strip_mnemonic(text);
    // The loop below takes this as a position in the stripped text; a negative value matches no
    // position, so nothing is underlined.
    const int mnemonic = mnemonic_index(text);
    std::string markup;
    for (int i = 0; i < int(shown.size()); ++i) {
        // Escapes one byte at a time, so a '<' or '&' in the template shows as itself rather than
        // being read as markup.
        gchar* escaped = g_markup_escape_text(&shown[size_t(i)], 1);
        std::string piece = escaped;
        g_free(escaped);
        // A visible underscore is doubled, or GTK would take it as a mnemonic marker.
        if (shown[size_t(i)] == '_') piece = "__";
        // For "&Run", position 0 gets "<u>_R</u>" and the rest is copied, giving "<u>_R</u>un":
        // the underline stays drawn even while Alt is up.
        markup += (i == mnemonic) ? "<u>_" + piece + "</u>" : piece;
    }
    return markup;
}

GtkWidget* make_label(const std::string& text) {
    GtkWidget* label = gtk_label_new(nullptr);
    gtk_label_set_markup_with_mnemonic(GTK_LABEL(label), mnemonic_markup(text).c_str());
    // Text starts at the left edge of the control's rectangle, as in the template.
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    return label;
}

// Pairs each template control with a GTK widget through widgets_ and ids_, turns what the person
// does into Command messages to the procedure, and runs a main loop until end() is called.
class GtkDialog : public Dialog {
public:
    GtkDialog(const DialogTemplate& dialog, const DialogProcedure& procedure)
        : template_(dialog), procedure_(procedure) {}

    ~GtkDialog() override {
        // Destroying the window also destroys every control widget in it, so widgets_ and ids_
        // hold dead pointers from here on.
        if (window_) gtk_widget_destroy(window_);
        gtk_session_flush();
    }

    void build();
    int run();

    void add_string(int id, const std::string& text) override {
        // An id with no widget is ignored; the widget is treated as a combo box.
        if (GtkWidget* w = widget(id)) gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(w), text.c_str());
    }
    void set_selection(int id, int index) override {
        if (GtkWidget* w = widget(id)) {
            // gtk_combo_box_set_active emits "changed"; the scope keeps that from reaching the
            // procedure as a command. An index of -1 clears the selection.
            QuietScope quiet(*this);
            gtk_combo_box_set_active(GTK_COMBO_BOX(w), index);
        }
    }
    int selection(int id) const override {
        GtkWidget* w = widget(id);
        // -1 both for an unknown id and for a combo box with nothing selected.
        return w ? gtk_combo_box_get_active(GTK_COMBO_BOX(w)) : -1;
    }
    std::string selected_text(int id) const override {
        GtkWidget* w = widget(id);
        if (!w) return {};
        // GTK returns a new string, or null when nothing is selected; it is copied and then freed.
        gchar* text = gtk_combo_box_text_get_active_text(GTK_COMBO_BOX_TEXT(w));
        std::string result = text ? text : "";
        g_free(text);
        return result;
    }
    void set_checked(int id, bool checked) override {
        if (GtkWidget* w = widget(id)) {
            QuietScope quiet(*this);
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(w), checked);
        }
    }
    bool is_checked(int id) const override {
        GtkWidget* w = widget(id);
        return w && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(w));
    }
    void set_text(int id, const std::string& text) override {
        GtkWidget* w = widget(id);
        // Only entries take text; a label keeps the text it was built with.
        if (!w || !GTK_IS_ENTRY(w)) return;
        QuietScope quiet(*this);
        gtk_entry_set_text(GTK_ENTRY(w), text.c_str());
    }
    std::string text(int id) const override {
        GtkWidget* w = widget(id);
        return w && GTK_IS_ENTRY(w) ? gtk_entry_get_text(GTK_ENTRY(w)) : "";
    }
    void send_command(int id, int notification) override {
        // The procedure runs at once, inside this call, so it may call end() or change controls
        // before this returns.
        procedure_(*this, DialogMessage{DialogMessageKind::Command, id, notification});
    }
    void end(int result) override {
        // The first result wins; later calls change nothing. run's loop stops once ended_ is set.
        if (ended_) return;
        ended_ = true;
        result_ = result;
    }

private:
    // Changes made by the procedure itself raise no command, as in a classic dialog.
    struct QuietScope {
        // A counter, not a flag, so scopes may nest.
        explicit QuietScope(GtkDialog& d) : dialog(d) { ++dialog.quiet_; }
        ~QuietScope() { --dialog.quiet_; }
        GtkDialog& dialog;
    };

    GtkWidget* widget(int id) const {
        auto it = widgets_.find(id);
        // nullptr for an id that is not in the template.
        return it == widgets_.end() ? nullptr : it->second;
    }
    GtkWidget* make_control(const DialogControl& control);
    void give_labels_their_mnemonics(const std::vector<GtkWidget*>& built);
    void admit_typed(GtkEditable* field, const std::string& typed, gint* position);
    void on_user_command(GtkWidget* w, int notification) {
        // ids_.at throws for a widget that was not built by build(). Signals that arrive after
        // end() are dropped.
        if (quiet_ == 0 && !ended_) send_command(ids_.at(w), notification);
    }
    bool on_key(guint key);
    int enter_target() const;
    void answer_interrupt();

    static void on_clicked(GtkWidget* w, gpointer self) {
        // A push button's "clicked" and a check box's "toggled" both arrive here as BN_CLICKED.
        static_cast<GtkDialog*>(self)->on_user_command(w, BN_CLICKED);
    }
    static void on_changed(GtkWidget* w, gpointer self) {
        static_cast<GtkDialog*>(self)->on_user_command(w, CBN_SELENDOK);
    }
    static void on_text_changed(GtkWidget* w, gpointer self) {
        // Fires on every change to the entry's text, each typed character included.
        static_cast<GtkDialog*>(self)->on_user_command(w, EN_CHANGE);
    }
    static void on_insert_text(GtkEditable* field, gchar* text, gint length, gint* position, gpointer self) {
        // GTK passes a negative length when the text is nul-terminated.
        const size_t size = length < 0 ? std::strlen(text) : size_t(length);
        static_cast<GtkDialog*>(self)->admit_typed(field, std::string(text, size), position);
    }
    static gboolean on_key_press(GtkWidget*, GdkEventKey* event, gpointer self) {
        // TRUE stops GTK's own handling of the key; FALSE lets other keys reach the focused
        // control.
        return static_cast<GtkDialog*>(self)->on_key(event->keyval) ? TRUE : FALSE;
    }
    static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self) {
        // The title bar's close button acts as Cancel.
        static_cast<GtkDialog*>(self)->send_command(IDCANCEL, BN_CLICKED);
        return TRUE;  // the procedure decides whether the dialog ends
    }

    // Held by reference: the template and the procedure must outlive this object, as they do in
    // GtkDialogBackend::run.
    const DialogTemplate& template_;
    const DialogProcedure& procedure_;
    GtkWidget* window_ = nullptr;
    // Filled together with ids_ in build(); when two controls share an id, this map keeps the last
    // widget.
    std::map<int, GtkWidget*> widgets_;
    std::map<GtkWidget*, int> ids_;
    // How many QuietScopes are open; commands go out only at zero.
    int quiet_ = 0;
    bool ended_ = false;
    // Meaningful only once ended_ is set.
    int result_ = 0;
};

GtkWidget* GtkDialog::make_control(const DialogControl& control) {
    GtkWidget* w = nullptr;
    // Combo boxes and edits are found by style helpers, buttons by class name; every other class
    // becomes a plain label.
    if (is_combo_box(control)) {
        w = gtk_combo_box_text_new();
        g_signal_connect(w, "changed", G_CALLBACK(on_changed), this);
    } else if (is_edit(control)) {
        w = gtk_entry_new();
        // Its width is the template's, not that of GTK's default number of characters.
        gtk_entry_set_width_chars(GTK_ENTRY(w), 1);
        g_signal_connect(w, "changed", G_CALLBACK(on_text_changed), this);
        if (control.style & ES_NUMBER) {
            // Only a hint to input methods; the insert-text handler is what filters the typed
            // characters.
            gtk_entry_set_input_purpose(GTK_ENTRY(w), GTK_INPUT_PURPOSE_DIGITS);
            g_signal_connect(w, "insert-text", G_CALLBACK(on_insert_text), this);
        }
    } else if (control.class_name == "BUTTON") {
        w = is_check_box(control) ? gtk_check_button_new() : gtk_button_new();
        GtkWidget* label = make_label(control.text);
        gtk_widget_show(label);
        gtk_container_add(GTK_CONTAINER(w), label);
        // The button's own mnemonic activates the button.
        gtk_label_set_mnemonic_widget(GTK_LABEL(label), w);
        g_signal_connect(w, is_check_box(control) ? "toggled" : "clicked", G_CALLBACK(on_clicked), this);
    } else {
        w = make_label(control.text);
    }
    // The template height of a combo box covers its open list, so 12 units (30 pixels) are used
    // instead.
    const int height = is_combo_box(control) ? COMBO_HEIGHT_UNITS : control.cy;
    gtk_widget_set_size_request(w, to_pixels_x(control.cx), to_pixels_y(height));
    gtk_widget_set_sensitive(w, (control.style & WS_DISABLED) == 0);
    // A combo box passes the focus to its own button.
    if (!is_combo_box(control)) gtk_widget_set_can_focus(w, (control.style & WS_TABSTOP) != 0);
    gtk_widget_set_visible(w, (control.style & WS_VISIBLE) != 0);
    return w;
}

// What the person types into a field passes through the field's style; the procedure's own
// set_text is taken as it is.
void GtkDialog::admit_typed(GtkEditable* field, const std::string& typed, gint* position) {
    // Text set by the procedure itself passes unchanged.
    if (quiet_ > 0) return;
    for (const DialogControl& control : template_.controls) {
        // The field's template control is found by its id.
        if (control.id != ids_.at(GTK_WIDGET(field)) || !is_edit(control)) continue;
        const std::string admitted = admitted_text(control, typed);
        // When the text is unchanged, GTK inserts it as usual.
        if (admitted == typed) return;
        // Blocking this handler keeps the replacement insertion from being filtered again.
        g_signal_handlers_block_by_func(field, reinterpret_cast<gpointer>(on_insert_text), this);
        gtk_editable_insert_text(field, admitted.c_str(), int(admitted.size()), position);
        g_signal_handlers_unblock_by_func(field, reinterpret_cast<gpointer>(on_insert_text), this);
        // Stops GTK's own insertion of the original text; when nothing is admitted, nothing is
        // inserted. position moves past what was inserted.
        g_signal_stop_emission_by_name(field, "insert-text");
        return;
    }
}

// A label's mnemonic focuses the control after it that Tab reaches, such as the field it names.
void GtkDialog::give_labels_their_mnemonics(const std::vector<GtkWidget*>& built) {
    const std::vector<DialogControl>& controls = template_.controls;
    for (size_t i = 0; i < controls.size(); ++i) {
        // built[i] is the widget for controls[i], since build() makes both in template order.
        if (controls[i].class_name != "STATIC" || mnemonic_index(controls[i].text) < 0) continue;
        for (size_t next = i + 1; next < controls.size(); ++next) {
            // For "&Name:" followed by an edit with WS_TABSTOP, Alt+N focuses the edit. A label
            // with no later tab stop gets no target.
            if (!(controls[next].style & WS_TABSTOP)) continue;
            gtk_label_set_mnemonic_widget(GTK_LABEL(built[i]), built[next]);
            break;
        }
    }
}

void GtkDialog::build() {
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, COMPACT_STYLE, -1, nullptr);
    // This applies to every widget on the default screen, not only to this dialog's.
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The screen holds its own reference, so the provider stays in use after ours is dropped.
    g_object_unref(css);

    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window_), template_.caption.c_str());
    // The controls sit at fixed pixel positions, so the window keeps its size.
    gtk_window_set_resizable(GTK_WINDOW(window_), FALSE);
    gtk_window_set_modal(GTK_WINDOW(window_), TRUE);
    gtk_window_set_type_hint(GTK_WINDOW(window_), GDK_WINDOW_TYPE_HINT_DIALOG);
    gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);
    // Connected to the window, this handler sees each key before the focused control does.
    g_signal_connect(window_, "key-press-event", G_CALLBACK(on_key_press), this);
    g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);

    // GtkFixed places each child at exact pixel coordinates.
    GtkWidget* fixed = gtk_fixed_new();
    gtk_widget_set_size_request(fixed, to_pixels_x(template_.cx), to_pixels_y(template_.cy));
    gtk_container_add(GTK_CONTAINER(window_), fixed);
    GList* focus_chain = nullptr;
    std::vector<GtkWidget*> built;
    for (const DialogControl& control : template_.controls) {
        GtkWidget* w = make_control(control);
        // A control at (10, 20) units sits at (20, 50) pixels.
        gtk_fixed_put(GTK_FIXED(fixed), w, to_pixels_x(control.x), to_pixels_y(control.y));
        widgets_[control.id] = w;
        ids_[w] = control.id;
        built.push_back(w);
        // Only controls with WS_TABSTOP join the list, in template order.
        if (control.style & WS_TABSTOP) focus_chain = g_list_append(focus_chain, w);
    }
    give_labels_their_mnemonics(built);
    // Tab moves through the controls in template order.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_container_set_focus_chain(GTK_CONTAINER(fixed), focus_chain);
    // GTK keeps its own copy of the list, so ours is freed just below.
    G_GNUC_END_IGNORE_DEPRECATIONS
    g_list_free(focus_chain);
    gtk_widget_show(fixed);
}

int GtkDialog::enter_target() const {
    // When the focus is on a push button, Enter presses that button; otherwise it presses the
    // dialog's default button.
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window_));
    auto it = ids_.find(focus);
    if (it != ids_.end())
        for (const DialogControl& control : template_.controls)
            if (control.id == it->second && is_push_button(control)) return control.id;
    return default_button_id(template_);
}

bool GtkDialog::on_key(guint key) {
    switch (key) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter: {
        const int id = enter_target();
        GtkWidget* w = widget(id);
        // A disabled button takes Enter without any command. An id with no widget is still sent.
        if (!w || gtk_widget_get_sensitive(w)) send_command(id, BN_CLICKED);
        return true;
    }
    case GDK_KEY_Escape:
        // Escape always sends IDCANCEL, even when the template has no such button.
        send_command(IDCANCEL, BN_CLICKED);
        return true;
    default:
        return false;
    }
}

// Ctrl+C or kill: the way out that Escape takes, and the end of the dialog whatever the procedure
// makes of it.
void GtkDialog::answer_interrupt() {
    if (ended_) return;
    // The procedure may end the dialog with its own result first; end(IDCANCEL) only takes effect
    // when it has not.
    send_command(IDCANCEL, BN_CLICKED);
    end(IDCANCEL);
}

int GtkDialog::run() {
    // Init arrives before the window is shown, so the procedure can fill and set controls first.
    procedure_(*this, DialogMessage{DialogMessageKind::Init, 0, 0});
    // An interrupt that came during Init ends the dialog before it ever appears.
    if (!ended_ && interrupt_requested()) answer_interrupt();
    if (ended_) return result_;
    // The watch lasts only for this call, while the loop below runs.
    GtkInterruptWatch interrupt([this] { answer_interrupt(); });
    gtk_widget_show(window_);
    for (const DialogControl& control : template_.controls) {
        GtkWidget* w = widget(control.id);
        // The focus starts on the first enabled tab stop in template order.
        if ((control.style & WS_TABSTOP) && gtk_widget_get_sensitive(w)) {
            gtk_widget_grab_focus(w);
            break;
        }
    }
    while (!ended_) gtk_main_iteration();
    return result_;
}

class GtkDialogBackend : public DialogBackend {
public:
    int run(const DialogTemplate& dialog, const DialogProcedure& procedure) override {
        if (!gtk_session_available()) {
            // Nothing is built: the caption goes to stderr and the caller gets DIALOG_FAILED.
            std::fprintf(stderr, "The dialog \"%s\" cannot be shown: no display.\n", dialog.caption.c_str());
            return DIALOG_FAILED;
        }
        // The window is destroyed when handle goes out of scope, after run() returns.
        GtkDialog handle(dialog, procedure);
        handle.build();
        return handle.run();
    }
};

}  // namespace

DialogBackend& display_dialog_backend() {
    // One backend for the whole process, created on first use.
    static GtkDialogBackend backend;
    return backend;
}

}  // namespace platform
