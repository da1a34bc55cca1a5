#!/usr/bin/env bash
# The capture runner's command line: --help, and bad options refused in one line with status 2
# before anything is written (the output's names and codecs included).
set -euo pipefail
source "$TMS_E2E_LIB"

unset DISPLAY
run_render --help
expect_render_status 0
grep -q '^Usage: tarvolin-render' "$artifacts/stdout.txt" || fail "--help printed no usage"

while IFS='|' read -r arguments message; do
    # shellcheck disable=SC2086  # the arguments are split as typed
    run_render --output out $arguments
    expect_render_status 2
    [ "$(wc -l <"$artifacts/stderr.txt")" -eq 1 ] || fail "$arguments: not one line on stderr"
    grep -qF -- "tarvolin-render: $message" "$artifacts/stderr.txt" || fail "$arguments: stderr lacks: $message"
    [ -z "$(ls -A "$workdir/out" 2>/dev/null)" ] || fail "$arguments: files written: $(ls -A "$workdir/out")"
done <<'CASES'
--frame 3|unknown option '--frame'
--size 1280|bad value '1280' for --size
--quality 0|bad value '0' for --quality
--codec ask|--codec ask needs a display to ask on
--from 9999|--from is past the end of the show (
--codec h264 --from 9999|--from is past the end of the show (
-o out/clip.mkv|cannot write '.mkv' files: name a .avi or .mp4 file, or a folder (
--codec mjpeg -o out/clip.mp4|--codec mjpeg does not write .mp4 files (--codec h264 does)
--codec h264 --output out/clip.AVI|--codec h264 does not write .avi files (mjpeg, raw and ask do)
--display|--display needs a display ($DISPLAY is not set)
CASES
expect_no_temp_files
