#!/usr/bin/env bash
# The capture runner's output is named as video tools name it: a file name is the file (its
# extension picks the codec unless --codec does), a folder keeps the show's names inside it, an
# existing video is refused in one line (status 1, before any work) unless --overwrite replaces it,
# and --quiet prints nothing at all on success.
set -euo pipefail
source "$TMS_E2E_LIB"

unset DISPLAY
codec_of() { ffprobe -v error -select_streams v -show_entries stream=codec_name -of csv=p=0 "$1"; }
render_ok() {
    run_render --size 160x90 --from 20 --to 20.2 "$@"
    expect_render_status 0
}

# NAME.mp4 (made in a folder that did not exist), NAME.avi, NAME.avi with --codec raw.
render_ok -o videos/clip.mp4
[ "$(codec_of "$workdir/videos/clip.mp4")" = h264 ] || fail "clip.mp4 is not H.264"
grep -qx "Video written to $workdir/videos: clip.mp4" "$artifacts/stdout.txt" || fail "no line naming clip.mp4"
render_ok --output videos/clip.avi
[ "$(codec_of "$workdir/videos/clip.avi")" = mjpeg ] || fail "clip.avi is not Motion JPEG"
render_ok --codec raw --output "$workdir/videos/raw.avi"
[ "$(codec_of "$workdir/videos/raw.avi")" = rawvideo ] || fail "raw.avi is not uncompressed"
[ "$(ls "$workdir/videos" | tr '\n' ' ')" = "clip.avi clip.mp4 raw.avi " ] ||
    fail "files: $(ls "$workdir/videos")"

# A folder, by a name ending in / or by a folder that exists.
render_ok -o pieces/
[ -f "$workdir/pieces/Tarvolin Moth System.01.avi" ] || fail "no numbered AVI in pieces/"
render_ok --codec h264 -o pieces
[ -f "$workdir/pieces/Tarvolin Moth System.mp4" ] || fail "no MP4 in the existing folder pieces"

# An existing file is refused before any work and left as it was; --overwrite and -y replace it.
before=$(md5sum <"$workdir/videos/clip.avi")
touch -d '2020-01-01' "$workdir/videos/clip.avi"
run_render --size 160x90 --from 20 --to 20.2 --codec raw -o videos/clip.avi
expect_render_status 1
[ "$(cat "$artifacts/stderr.txt")" = "tarvolin-render: $workdir/videos/clip.avi: the file exists (--overwrite replaces it)" ] ||
    fail "refusal: $(cat "$artifacts/stderr.txt")"
[ ! -s "$artifacts/stdout.txt" ] || fail "the refused run did work: $(head -2 "$artifacts/stdout.txt")"
[ "$(md5sum <"$workdir/videos/clip.avi")" = "$before" ] || fail "the refused run changed the file"
for flag in --overwrite -y; do
    touch -d '2020-01-01' "$workdir/videos/clip.avi"
    render_ok --codec raw -o videos/clip.avi "$flag"
    [ "$(codec_of "$workdir/videos/clip.avi")" = rawvideo ] || fail "$flag did not replace the file"
done

# --quiet: nothing on stdout or stderr, the file written all the same.
render_ok --quiet -o quiet.mp4
[ ! -s "$artifacts/stdout.txt" ] && [ ! -s "$artifacts/stderr.txt" ] || fail "--quiet printed: $(cat "$artifacts"/std*.txt | head -3)"
[ "$(codec_of "$workdir/quiet.mp4")" = h264 ] || fail "--quiet wrote no MP4"
expect_no_temp_files
