#!/usr/bin/env bash
# Ctrl+C (SIGINT) or kill (SIGTERM) ends the capture runner at every stage with status 130, at
# once, leaving a finished, playable file of every frame it logged or no file at all:
#   loading  while the scenes load (the file was opened with the Demo): no file
#   replay   while the frames before a range are stepped through: no frame, no file
#   capture  while frames are written: the file holds every frame logged, in order, with its
#            sound, finished
#   drain    while the MP4 encoder works through the frames it held back to look ahead: no file
# The time from the signal to the end is kept in the artifacts (latency.txt).
# Usage: render_interrupt_stage.sh STAGE INT|TERM
set -euo pipefail
source "$TMS_E2E_LIB"

stage=$1 signal=$2
unset DISPLAY
mkdir -p "$workdir/out"
case $stage in
loading) arguments=(--size 320x180 --to 1 -o out/clip.avi) ready='^Dumping to video file' ;;
replay) arguments=(--size 320x180 --from 100 --to 100.2 -o out/clip.avi) ready='^Replaying' ;;
capture) arguments=(--size 320x180 --codec raw --to 20 -o out/clip.avi) ready='^Dumped frame' ;;
# 30 frames at 1280x720: the encoder holds every one of them back until the finish.
drain) arguments=(--size 1280x720 --from 30 --to 31 -o out/clip.mp4) ready='^  Finished dumping' ;;
*) fail "unknown stage $stage" ;;
esac

start_render_until_logged "$ready" "${arguments[@]}"
started=$(date +%s%N)
kill -s "$signal" "$show_pid" || fail "the runner had ended before the signal"
# 5 s tells a signal that goes unanswered from a slow sanitizer build under load.
expect_exit_status 130 5
echo "SIG$signal during $stage: $((($(date +%s%N) - started) / 1000000)) ms" | tee "$artifacts/latency.txt"

logged=$(log_lines | grep -c '^Dumped frame' || true)
if [ "$stage" = capture ]; then
    video="$workdir/out/clip.avi"
    [ "$logged" -gt 0 ] || fail "no frame logged"
    log_lines | grep -qxF 'Finished AVI writing' || fail "no end line"
    [ "$(log_lines | grep '^Dumped frame' | awk '{ print $3 }')" = "$(seq 0 $((logged - 1)))" ] ||
        fail "the logged frames are not 0 to $((logged - 1)) in order"
    frames=$(ffprobe -v error -select_streams v -count_frames -show_entries stream=nb_read_frames -of csv=p=0 "$video")
    [ "$frames" -eq "$logged" ] || fail "$frames frames in the file, $logged logged"
    samples=$(ffmpeg -v error -i "$video" -map 0:a -f s16le - | wc -c)
    [ "$samples" -eq $((frames * 1470 * 4)) ] || fail "$samples bytes of sound for $frames frames"
    grep -qxF "Video written to $workdir/out: clip.avi" "$artifacts/stdout.txt" || fail "no line naming the file"
else
    [ "$stage" = drain ] || [ "$logged" -eq 0 ] || fail "$logged frames logged before the $stage stage ended"
    [ -z "$(ls -A "$workdir/out")" ] || fail "files left: $(ls -A "$workdir/out")"
    log_lines | grep -q '^Video written' && fail "told of a video written"
fi
expect_no_temp_files
