#!/usr/bin/env bash
# An output folder the runner may not write to ends the run with the capture's fatal report,
# status 1, before any frame is drawn.
set -euo pipefail
source "$TMS_E2E_LIB"

unset DISPLAY
mkdir -p "$workdir/locked"
if [ "$(id -u)" -eq 0 ]; then
    # Root writes anywhere: run as the user nobody, with an output folder only root may write to,
    # from a folder everyone may write to (so that a file put in the wrong folder would be written).
    render_prefix=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    chmod 1777 "$workdir"
    chmod 755 "$workdir/locked"
else
    chmod 555 "$workdir/locked"
fi
run_render --size 320x180 --to 1 --output locked
expect_render_status 1
expect_stderr_contains 'Failed to open video file Tarvolin Moth System.avi'
grep -q '^Dumped frame' "$artifacts/stdout.txt" && fail "a frame was drawn"
[ -z "$(ls -A "$workdir/locked")" ] || fail "files written: $(ls -A "$workdir/locked")"
expect_no_temp_files
