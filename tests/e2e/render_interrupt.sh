#!/usr/bin/env bash
# Ctrl+C (SIGINT) during a capture ends the runner with status 130, and the file it leaves is
# finished and playable: every frame it logged, in order from the first, with its sound, and none
# it did not log.
set -euo pipefail
source "$TMS_E2E_LIB"

unset DISPLAY
readonly video="$workdir/out/Tarvolin Moth System.01.avi"
interrupt_render_once_writing 10 --size 320x180 --codec raw --output out

grep -qxF 'Finished AVI writing' "$artifacts/stdout.txt" || fail "no end line"
logged=$(grep -c '^Dumped frame [0-9]* and wrote 2940 samples of audio$' "$artifacts/stdout.txt")
[ "$(grep '^Dumped frame' "$artifacts/stdout.txt" | awk '{ print $3 }')" = "$(seq 0 $((logged - 1)))" ] ||
    fail "the logged frames are not 0 to $((logged - 1)) in order"
frames=$(ffprobe -v error -select_streams v -count_frames -show_entries stream=nb_read_frames -of csv=p=0 "$video")
[ "$frames" -eq "$logged" ] || fail "$frames frames in the file, $logged logged"
samples=$(ffmpeg -v error -i "$video" -map 0:a -f s16le - | wc -c)
[ "$samples" -eq $((frames * 1470 * 4)) ] || fail "$samples bytes of sound for $frames frames"
