#!/usr/bin/env bash
# A video file that stops taking bytes (a full disk) ends the run with a fatal report and status 1,
# never a crash or a hang, and the run's temporary files are removed.
set -euo pipefail
source "$TMS_E2E_LIB"

unset DISPLAY
mkdir -p "$workdir/full"
ln -s /dev/full "$workdir/full/Tarvolin Moth System.01.avi"
run_render --size 320x180 --to 2 --codec raw --output full
expect_render_status 1
expect_stderr_contains 'Failed assert success'
expect_no_temp_files
