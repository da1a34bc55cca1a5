#!/usr/bin/env bash
# The capture runner with --codec ask, on a display: the compressor question appears while the
# show loads. "cancel": Escape ends the run with the capture's fatal report (a box, and stderr),
# status 1, before any frame. "raw": the person picks uncompressed frames and presses Enter; the video holds them.
set -euo pipefail
source "$TMS_E2E_LIB"

case=$1
start_show "$TMS_RENDER" --codec ask --size 320x180 --to 0.5 --output out
dialog=$(wait_for_window 'Video Compression')
sleep 0.5
screenshot question
if [ "$case" = cancel ]; then
    press_keys "$dialog" Escape
    box=$(wait_for_window 'Error in file src\\scenes\\scenes.cpp:[0-9]+')
    sleep 0.5
    screenshot fatal_box
    press_keys "$box" Return
    expect_exit_status 1
    expect_stderr_contains 'Failed to open video file Tarvolin Moth System.avi'
    grep -q '^Dumped frame' "$artifacts/stdout.txt" && fail "a frame was drawn"
else
    # The list has the focus and proposes Motion JPEG; Up picks the uncompressed frames.
    press_keys "$dialog" Up Return
    expect_exit_status 0
    codec=$(ffprobe -v error -select_streams v -show_entries stream=codec_name -of csv=p=0 \
        "$workdir/out/Tarvolin Moth System.01.avi")
    [ "$codec" = rawvideo ] || fail "codec $codec, expected rawvideo"
fi
[ -z "$(ls -A "$show_tmpdir")" ] || fail "temporary files left: $(ls -A "$show_tmpdir")"
