#!/usr/bin/env bash
# The show plays its music through and the process ends by itself with status 0 when the music
# ends (some 107 s); the container holds what the build run collected.
set -euo pipefail
source "$TMS_E2E_LIB"

start_show
dialog=$(wait_for_window "$CAPTION")
press_keys "$dialog" Return
wait_for_window_gone "$dialog"
wait_for_window "$CAPTION" >/dev/null
sleep 20
screenshot show_at_20s
kill -0 "$show_pid" 2>/dev/null || fail "the show ended early"
expect_exit_status 0 150
