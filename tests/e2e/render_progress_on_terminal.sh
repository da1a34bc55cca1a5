#!/usr/bin/env bash
# On a terminal the capture runner draws a progress line on stderr in place of the per-frame log
# lines; stdout keeps the start and end lines.
set -euo pipefail
source "$TMS_E2E_LIB"

unset DISPLAY
chmod 1777 "$show_tmpdir"
# `script` gives the runner a terminal as stderr and keeps what it showed there.
script -qefc "cd '$workdir' && TMPDIR='$show_tmpdir' '$TMS_RENDER' --size 320x180 --from 10 --to 11 --output out \
    >'$artifacts/stdout.txt'" /dev/null >"$artifacts/terminal.txt" ||
    fail "the runner failed; the terminal showed: $(tail -c 600 "$artifacts/terminal.txt")"
shown=$(tr '\r' '\n' <"$artifacts/terminal.txt")
grep -qE '^\[#{40}\] 30/30 frames  [0-9.]+ fps  0:00 left' <<<"$shown" ||
    fail "no finished progress line; the terminal showed: $(tail -n 3 <<<"$shown")"
log_lines | grep -q 'Dumped frame' && fail "per-frame lines beside the progress line"
log_lines | grep -qxF 'Dumping to video file Tarvolin Moth System.avi' || fail "no start line"
log_lines | grep -qxF 'Finished AVI writing' || fail "no end line"
expect_no_temp_files
