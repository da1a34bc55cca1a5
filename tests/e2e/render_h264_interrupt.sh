#!/usr/bin/env bash
# Ctrl+C (SIGINT) during an MP4 capture ends the runner with status 130 and a finished, playable
# file: every frame it logged, and with them their sound.
set -euo pipefail
source "$TMS_E2E_LIB"

unset DISPLAY
readonly video="$workdir/out/Tarvolin Moth System.mp4"
chmod 1777 "$show_tmpdir"
start_show "$TMS_RENDER" --size 320x180 --codec h264 --output out
# The log reaches its file a block at a time: the first block tells that frames are being written.
for _ in $(seq 600); do
    grep -q '^Dumped frame' "$artifacts/stdout.txt" && break
    kill -0 "$show_pid" 2>/dev/null || fail "the runner ended before any frame was written"
    sleep 0.1
done
kill -s INT "$show_pid"
expect_exit_status 130 20
expect_no_temp_files

grep -qxF 'Finished MP4 writing' "$artifacts/stdout.txt" || fail "no end line"
logged=$(grep -c '^Dumped frame' "$artifacts/stdout.txt")
ffmpeg -v error -i "$video" -f null - 2>"$artifacts/decode_errors.txt" || fail "the file does not decode"
[ ! -s "$artifacts/decode_errors.txt" ] || fail "decoding: $(head -3 "$artifacts/decode_errors.txt")"
frames=$(ffprobe -v error -select_streams v -count_frames -show_entries stream=nb_read_frames -of csv=p=0 "$video")
[ "$frames" -eq "$logged" ] || fail "$frames frames in the file, $logged logged"
samples=$(($(ffmpeg -v error -i "$video" -map 0:a -f s16le - | wc -c) / 4))
check "$samples - $frames * 1470 < 1024 && $frames * 1470 - $samples < 1024" "$samples samples for $frames frames"
