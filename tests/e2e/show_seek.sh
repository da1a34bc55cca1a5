#!/usr/bin/env bash
# Started without the launcher at --from, paused and seeked as a viewer does: the paused picture
# holds, and a seek shows the frame the capture runner draws at that moment with the same size and
# seed. The window is compared as a viewer sees it, through the X server: the server's picture of a
# multisampled window differs from the frame read back from GL at the edges (24 to 35 dB here; the
# read-back itself is equal byte for byte, which demo_test checks), while the frames 1/30 s before
# and after are 2 to 11 dB away.
set -euo pipefail
source "$TMS_E2E_LIB"

readonly size=320x180 seed=7

# Waits until the show has logged $2 lines matching $1.
wait_for_logged() {
    for _ in $(seq 600); do
        [ "$(log_lines | grep -c "$1")" -ge "$2" ] && return 0
        kill -0 "$show_pid" 2>/dev/null || fail "the show ended before logging $1 ($2 times)"
        sleep 0.1
    done
    fail "the show logged $1 fewer than $2 times within a minute"
}
window_picture() { import -window "$window" "$artifacts/$1.png"; }
differing_pixels() { compare -metric AE "$artifacts/$1.png" "$artifacts/$2.png" null: 2>&1 || true; }

start_show "$TMS_EXECUTABLE" --windowed --no-launcher --size $size --seed $seed --from 20
window=$(wait_for_window "$CAPTION")
wait_for_logged '^Replayed' 1
log_lines | grep -q '^Seeking to frame 600$' || fail "--from 20 did not land on frame 600"
sleep 1
window_picture playing_a
sleep 0.5
window_picture playing_b
[ "$(differing_pixels playing_a playing_b)" != 0 ] || fail "the show does not move on after --from"

press_keys "$window" space
sleep 0.5
window_picture paused_a
sleep 1.5
window_picture paused_b
[ "$(differing_pixels paused_a paused_b)" = 0 ] || fail "the picture moved while paused"

press_keys "$window" Right
wait_for_logged '^Replayed' 2
sleep 1
window_picture seeked
sleep 1
window_picture seeked_later
[ "$(differing_pixels seeked seeked_later)" = 0 ] || fail "the show did not stay paused after the seek"
frame=$(log_lines | sed -n 's/^Seeking to frame \([0-9]*\)$/\1/p' | tail -n 1)
[ "$frame" -gt 600 ] || fail "Right seeked to frame $frame, not forward"

press_keys "$window" Escape
expect_exit_status 0
cp "$artifacts/stdout.txt" "$artifacts/show_log.txt"
cp "$artifacts/stderr.txt" "$artifacts/show_stderr.txt"

# The capture runner's frames at that moment and either side of it, uncompressed.
from=$(awk -v f="$frame" 'BEGIN { printf "%.6f", (f - 1) / 30 }')
to=$(awk -v f="$frame" 'BEGIN { printf "%.6f", (f + 2) / 30 }')
run_render --size $size --seed $seed --from "$from" --to "$to" --codec raw --output frames.avi
expect_render_status 0
for index in 0 1 2; do
    ffmpeg -v error -i "$workdir/frames.avi" -vf "select=eq(n\,$index)" -frames:v 1 "$artifacts/rendered_$index.png"
done
psnr() { compare -metric PSNR "$artifacts/$1.png" "$artifacts/$2.png" null: 2>&1 | sed 's/inf/99/' || true; }
at=$(psnr seeked rendered_1)
before=$(psnr seeked rendered_0)
after=$(psnr seeked rendered_2)
echo "frame $frame: $at dB against the rendered frame, $before and $after dB against the ones beside it"
check "$at >= 20" "the seeked frame $frame is $at dB from the rendered one"
check "$at >= $before + 10 && $at >= $after + 10" "the seek did not land on frame $frame ($before / $at / $after dB)"
