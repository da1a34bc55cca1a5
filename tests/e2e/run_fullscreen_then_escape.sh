#!/usr/bin/env bash
# The launcher appears; Enter runs the show fullscreen at the largest mode; Escape ends it with 0.
set -euo pipefail
source "$TMS_E2E_LIB"

start_show
dialog=$(wait_for_window "$CAPTION")
sleep 0.5
screenshot launcher
expect_colours_at_least launcher 20

press_keys "$dialog" Return
wait_for_window_gone "$dialog"
window=$(wait_for_window "$CAPTION")
[ "$window" != "$dialog" ] || fail "the launcher is still the window"
wait_for_show_started
# Fullscreen: the window covers the screen and bypasses the window manager (a managed window of
# the screen's size would not).
size=$(window_size "$window")
[ "$size" = "640x360" ] || fail "window is $size, expected the whole 640x360 screen"
fullscreen_window_shown || fail "no window covers the screen past the window manager"
screenshot show

press_keys "$window" Escape
expect_exit_status 0
