#!/usr/bin/env bash
# With no data.trv in the current folder, beside the executable or installed for it, Run ends in
# the standard report naming the file and every place looked at, and OK ends the run with status 1.
set -euo pipefail
source "$TMS_E2E_LIB"

rm "$workdir/data.trv"
# A copy of the show where no container lies beside it or in ../share/tarvolin.
mkdir -p "$workdir/bin"
cp "$TMS_EXECUTABLE" "$workdir/bin/tarvolin"
start_show "$workdir/bin/tarvolin"
dialog=$(wait_for_window "$CAPTION")
press_keys "$dialog" Return
box=$(wait_for_window 'Error in file src\\util\\data\\data.cpp:[0-9]+')
sleep 0.5
screenshot fatal_box
expect_stderr_contains 'Failed to open data file data.trv for reading.'
expect_stderr_contains "nor $workdir/bin/data.trv"
expect_stderr_contains "nor $workdir/share/tarvolin/data.trv"
press_keys "$box" Return
expect_exit_status 1
