#!/usr/bin/env bash
# Closing the window while the loading screen shows ends the run with status 1 at once, and no
# temporary file of the show is left behind.
set -euo pipefail
source "$TMS_E2E_LIB"

start_show
dialog=$(wait_for_window "$CAPTION")
# Alt+F unticks Fullscreen: a window with a close box.
press_keys "$dialog" alt+f
sleep 0.3
press_keys "$dialog" alt+r
wait_for_window_gone "$dialog"
window=$(wait_for_window "$CAPTION")
xwininfo -id "$window" | grep -q 'Override Redirect State: no' || fail "the window is not a managed window"
wait_for_loading_screen loading
"$TMS_CLOSE_WINDOW" "$window"
expect_exit_status 1
leftovers=$(ls -A "$show_tmpdir")
[ -z "$leftovers" ] || fail "temporary files left behind: $leftovers"
