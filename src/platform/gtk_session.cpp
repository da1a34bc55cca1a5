#include "platform/gtk_session.h"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <cstdlib>

#include "platform/interrupt.h"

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

struct GtkInterruptSource {
    static gboolean on_readable(gint, GIOCondition, gpointer watch) {
        static_cast<GtkInterruptWatch*>(watch)->fire();
        return G_SOURCE_REMOVE;
    }
};

GtkInterruptWatch::GtkInterruptWatch(std::function<void()> answer) : answer_(std::move(answer)) {
    const int descriptor = interrupt_descriptor();
    if (descriptor >= 0) source_ = g_unix_fd_add(descriptor, G_IO_IN, GtkInterruptSource::on_readable, this);
}

GtkInterruptWatch::~GtkInterruptWatch() {
    if (source_ != 0) g_source_remove(source_);
}

void GtkInterruptWatch::fire() {
    source_ = 0;  // the source removes itself
    answer_();
}

}  // namespace platform
