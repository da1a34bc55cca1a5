#!/usr/bin/env bash
# The capture runner with --codec ask, on a display: the compressor question appears before any
# work. "cancel": Escape ends the run with one line naming the file, status 1, no box and no file.
# "raw": the person picks uncompressed frames and presses Enter; the video holds them.
set -euo pipefail
source "$TMS_E2E_LIB"

case=$1
start_show "$TMS_RENDER" --codec ask --size 320x180 --to 0.5 --output out
dialog=$(wait_for_window 'Video Compression')
sleep 0.5
screenshot question
if [ "$case" = cancel ]; then
    press_keys "$dialog" Escape
    expect_exit_status 1
    [ "$(cat "$artifacts/stderr.txt")" = \
        "tarvolin-render: $workdir/out/Tarvolin Moth System.01.avi: no compressor was chosen" ] ||
        fail "stderr: $(cat "$artifacts/stderr.txt")"
    log_lines | grep -q '^Dumped frame' && fail "a frame was drawn"
    [ -z "$(ls -A "$workdir/out" 2>/dev/null)" ] || fail "files left: $(ls -A "$workdir/out")"
else
    # The list has the focus and proposes Motion JPEG; Up picks the uncompressed frames.
    press_keys "$dialog" Up Return
    expect_exit_status 0
    codec=$(ffprobe -v error -select_streams v -show_entries stream=codec_name -of csv=p=0 \
        "$workdir/out/Tarvolin Moth System.01.avi")
    [ "$codec" = rawvideo ] || fail "codec $codec, expected rawvideo"
fi
[ -z "$(ls -A "$show_tmpdir")" ] || fail "temporary files left: $(ls -A "$show_tmpdir")"
