#!/usr/bin/env bash
# On Mesa's llvmpipe, the private X server's renderer, the launcher shows a note under the
# anti-aliasing choice: the show draws without graphics acceleration and "None" is much faster. The
# dialog grows by the note, and Escape still quits with status 0.
set -euo pipefail
source "$TMS_E2E_LIB"

start_show
dialog=$(wait_for_window "$CAPTION")
screenshot launcher_without_acceleration
size=$(window_size "$dialog")
# Without the note the dialog is 75 dialog units high: 188 pixels at 2.5 pixels a unit.
[ "${size#*x}" -gt 188 ] || fail "the launcher is $size, no taller than without the note"
# The note's rectangle (5,34 to 130,60 in dialog units; 2 pixels a unit across, 2.5 down) holds text.
left=$(xwininfo -id "$dialog" | awk '/Absolute upper-left X:/ {print $4}')
top=$(xwininfo -id "$dialog" | awk '/Absolute upper-left Y:/ {print $4}')
text=$(share_where launcher_without_acceleration "250x65+$((left + 10))+$((top + 85))" "intensity < 0.5")
check "$text > 0.03" "no text where the note belongs (dark share $text)"
press_keys "$dialog" Escape
expect_exit_status 0
