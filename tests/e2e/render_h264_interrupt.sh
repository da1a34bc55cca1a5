#!/usr/bin/env bash
# Ctrl+C (SIGINT) during an MP4 capture ends the runner with status 130 and a finished, playable
# file: every frame it logged, and with them their sound.
set -euo pipefail
source "$TMS_E2E_LIB"

unset DISPLAY
readonly video="$workdir/out/Tarvolin Moth System.mp4"
interrupt_render_once_writing 20 --size 320x180 --codec h264 --output out

log_lines | grep -qxF 'Finished MP4 writing' || fail "no end line"
logged=$(log_lines | grep -c '^Dumped frame')
ffmpeg -v error -i "$video" -f null - 2>"$artifacts/decode_errors.txt" || fail "the file does not decode"
[ ! -s "$artifacts/decode_errors.txt" ] || fail "decoding: $(head -3 "$artifacts/decode_errors.txt")"
frames=$(ffprobe -v error -select_streams v -count_frames -show_entries stream=nb_read_frames -of csv=p=0 "$video")
[ "$frames" -eq "$logged" ] || fail "$frames frames in the file, $logged logged"
samples=$(($(ffmpeg -v error -i "$video" -map 0:a -f s16le - | wc -c) / 4))
check "$samples - $frames * 1470 < 1024 && $frames * 1470 - $samples < 1024" "$samples samples for $frames frames"
