#!/usr/bin/env bash
# Escape while the loading screen shows ends the run with status 1 at once, and no temporary
# file of the show is left behind.
set -euo pipefail
source "$TMS_E2E_LIB"

start_show
dialog=$(wait_for_window "$CAPTION")
press_keys "$dialog" Return
wait_for_window_gone "$dialog"
window=$(wait_for_window "$CAPTION")
wait_for_loading_screen loading
xdotool key Escape
expect_exit_status 1
leftovers=$(ls -A "$show_tmpdir")
[ -z "$leftovers" ] || fail "temporary files left behind: $leftovers"
