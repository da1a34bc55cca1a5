#!/usr/bin/env bash
# Installed to a prefix, the capture runner finds the installed container from its own place and
# renders from a folder that holds none; with the container gone too, it ends in the standard
# report, which names every place it looked.
set -euo pipefail
source "$TMS_E2E_LIB"

unset DISPLAY
readonly empty="$workdir/empty"
install_to_prefix
[ -x "$prefix/bin/tarvolin" ] || fail "no installed show"
[ -s "$prefix/share/tarvolin/data.trv" ] || fail "no installed container"
mkdir -p "$empty"
chmod 1777 "$show_tmpdir"
render_installed() {  # render_installed ARGS...: the installed runner in the empty folder
    render_status=0
    (cd "$empty" && TMPDIR="$show_tmpdir" exec "$prefix/bin/tarvolin-render" "$@") \
        >"$artifacts/stdout.txt" 2>"$artifacts/stderr.txt" || render_status=$?
}

render_installed --size 160x90 --codec raw --to 1 --output out
expect_render_status 0
video="$empty/out/Tarvolin Moth System.01.avi"
streams=$(ffprobe -v error -count_frames -show_entries stream=codec_type,nb_read_frames -of csv=p=0 "$video")
echo "$streams" >"$artifacts/streams.txt"
grep -qx 'video,30' <<<"$streams" || fail "not 30 frames of video: $streams"
grep -q '^audio' <<<"$streams" || fail "no sound: $streams"

rm "$prefix/share/tarvolin/data.trv"
render_installed --size 160x90 --codec raw --to 1 --output out2
expect_render_status 1
expect_stderr_contains 'Failed to open data file data.trv for reading.'
expect_stderr_contains "nor $prefix/share/tarvolin/data.trv"
expect_no_temp_files
