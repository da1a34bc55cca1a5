#!/usr/bin/env bash
# A launcher that cannot be shown (the dialog toolkit finds no display it can use, though the X
# display is there) is a failure: one line on stderr and status 1, no window.
set -euo pipefail
source "$TMS_E2E_LIB"

start_show env GDK_BACKEND=wayland WAYLAND_DISPLAY=no-such-display "$TMS_EXECUTABLE"
expect_exit_status 1
expect_stderr_contains 'The dialog "Tarvolin Moth System" cannot be shown: no display.'
[ -e "$XDG_CONFIG_HOME/tarvolin/settings" ] && fail "settings were remembered though the show did not start"
true
