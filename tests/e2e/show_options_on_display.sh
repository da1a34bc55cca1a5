#!/usr/bin/env bash
# The display mode given on the command line: a fullscreen size the display does not offer is a
# usage error naming the sizes it does offer, before any window; a window takes any size at once.
set -euo pipefail
source "$TMS_E2E_LIB"

start_show "$TMS_EXECUTABLE" --fullscreen --no-launcher --size 1234x567
expect_exit_status 2
expect_stderr_contains "tarvolin: --size 1234x567 is not a fullscreen mode of this display (it offers 640x360) (see --help)"

start_show "$TMS_EXECUTABLE" --windowed --no-launcher --size 300x170 --samples 0
window=$(wait_for_window "$CAPTION")
size=$(window_size "$window")
[ "$size" = "300x170" ] || fail "the window is $size, not the 300x170 asked for"
grep -qx 'size=300x170' "$XDG_CONFIG_HOME/tarvolin/settings" || fail "the options were not remembered"
press_keys "$window" Escape
expect_exit_status 1  # still loading
