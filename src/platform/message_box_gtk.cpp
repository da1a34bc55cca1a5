#include <gtk/gtk.h>

#include "platform/displayable_text.h"
#include "platform/gtk_session.h"
#include "platform/message_box.h"

namespace platform {

int show_message_box_on_display(const std::string& text, const std::string& caption, unsigned type) {
    if (!gtk_session_available()) return 0;
    const bool question = (type & MB_OKCANCEL) != 0;
    // GTK shows only valid UTF-8; a report may quote raw bytes of a damaged file.
    GtkWidget* box = gtk_message_dialog_new(
        nullptr, GTK_DIALOG_MODAL, (type & MB_ICONQUESTION) ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_OTHER,
        question ? GTK_BUTTONS_OK_CANCEL : GTK_BUTTONS_OK, "%s", displayable_text(text).c_str());
    gtk_window_set_title(GTK_WINDOW(box), displayable_text(caption).c_str());
    gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER);
    gtk_window_set_keep_above(GTK_WINDOW(box), TRUE);
    gtk_dialog_set_default_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
    gint response = GTK_RESPONSE_NONE;
    {
        GtkInterruptWatch interrupt(
            [box] { gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_DELETE_EVENT); });
        response = gtk_dialog_run(GTK_DIALOG(box));
    }
    gtk_widget_destroy(box);
    gtk_session_flush();
    if (response == GTK_RESPONSE_OK) return IDOK;
    // Closing a plain box is its only answer; closing a question declines it.
    return question ? IDCANCEL : IDOK;
}

}  // namespace platform
