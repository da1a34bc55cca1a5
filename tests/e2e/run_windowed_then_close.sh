#!/usr/bin/env bash
# Unticking Fullscreen and choosing no anti-aliasing gives a window; closing it ends the run with 0.
# The log begins with the GL renderer's name.
set -euo pipefail
source "$TMS_E2E_LIB"

start_show
dialog=$(wait_for_window "$CAPTION")
# From the resolution list, Tab reaches Anti-aliasing and Home picks "None"; Alt+F unticks Fullscreen.
press_keys "$dialog" Tab Home alt+f
sleep 0.3
screenshot launcher_changed
press_keys "$dialog" alt+r
wait_for_window_gone "$dialog"
window=$(wait_for_window "$CAPTION")
wait_for_show_started
# A fullscreen window bypasses the window manager; this one must not.
xwininfo -id "$window" | grep -q 'Override Redirect State: no' || fail "the window is not a managed window"
fullscreen_window_shown && fail "a window covers the screen past the window manager"
"$TMS_CLOSE_WINDOW" "$window"
expect_exit_status 0
first_line=$(log_lines | head -n 1)
[[ "$first_line" == "GL renderer: llvmpipe ("* ]] || fail "the log begins with: $first_line"
