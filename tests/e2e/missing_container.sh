#!/usr/bin/env bash
# Without data.trv beside it, Run ends in the standard report naming the file, and OK ends the
# run with status 1.
set -euo pipefail
source "$TMS_E2E_LIB"

rm "$workdir/data.trv"
start_show
dialog=$(wait_for_window "$CAPTION")
press_keys "$dialog" Return
box=$(wait_for_window 'Error in file src\\util\\data\\data.cpp:[0-9]+')
sleep 0.5
screenshot fatal_box
expect_stderr_contains 'Failed to open data file data.trv for reading.'
press_keys "$box" Return
expect_exit_status 1
