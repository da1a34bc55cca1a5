#!/usr/bin/env bash
# 16x anti-aliasing has no matching GL visual on this X server: the mode switch fails, the
# standard report appears as a box and on stderr, and OK ends the run with status 1.
set -euo pipefail
source "$TMS_E2E_LIB"

start_show
dialog=$(wait_for_window "$CAPTION")
# Tab from the resolution list to Anti-aliasing; End picks the last entry, "16x".
press_keys "$dialog" Tab End
press_keys "$dialog" Return
box=$(wait_for_window 'Error in file src\\main\\video.cpp:[0-9]+')
sleep 0.5
screenshot fatal_box
expect_stderr_contains 'Video mode set failed: '
press_keys "$box" Return
expect_exit_status 1
