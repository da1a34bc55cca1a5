#!/usr/bin/env bash
# "Get mp3" writes the stored sound track into the current folder with a "Success" notice each
# time, and the launcher stays open.
set -euo pipefail
source "$TMS_E2E_LIB"

start_show
dialog=$(wait_for_window "$CAPTION")
for round in 1 2; do
    rm -f "$workdir/ss12.mp3"
    press_keys "$dialog" alt+m
    box=$(wait_for_window 'Success')
    sleep 0.3
    screenshot "success_$round"
    press_keys "$box" Return
    wait_for_window_gone "$box"
    cmp "$workdir/ss12.mp3" "$stored_track" || fail "the exported file differs from the stored entry"
    xwininfo -id "$dialog" | grep -q IsViewable || fail "the launcher closed after the export"
done
press_keys "$dialog" Escape
expect_exit_status 0
[ "$(grep -c '^Successfully exported ss12.mp3 to the current folder$' "$artifacts/stderr.txt")" -eq 2 ] ||
    fail "stderr lacks the two notices"
