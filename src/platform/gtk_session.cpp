#include "platform/gtk_session.h"

#include <gtk/gtk.h>

#include <cstdlib>

namespace platform {

bool gtk_session_available() {
    static const bool available = [] {
        // Keep the C locale: log lines and numbers must not change with the user's language.
        gtk_disable_setlocale();
        // No accessibility bus on a bare X server; without this GTK warns on every start.
        setenv("NO_AT_BRIDGE", "1", 0);
        return gtk_init_check(nullptr, nullptr) != FALSE;
    }();
    return available;
}

void gtk_session_flush() {
    while (gtk_events_pending()) gtk_main_iteration();
    gdk_display_sync(gdk_display_get_default());
}

}  // namespace platform
