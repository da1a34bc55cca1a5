#!/usr/bin/env bash
# Frames of the real show's sound-system shot, captured at 640x360 in one range and kept as
# artifacts: beat 180.07 (frame 2235, 74.5 s; the middle of the ball screens' row, where this shot
# takes over), beat 181.03 (frame 2247, 74.9 s), the stage with its stacks in the middle of the
# picture while the camera still jolts, and beat 182.5 (frame 2265, 75.5 s) after the pulses. Beat b
# is at (b - 0.0294) * 60 / 145 s; frame n of the show at n / 30 s, frame n of a range at
# FROM + n / 30 s. The sprite field drifts behind the stage as in the whole show: its brown
# sprites crossing an edge strip cover a few percent of it (the giraffe 4 % at beat 182.5), a
# stage cut off by the frame far more (40 % of the bottom strip when the camera's view is
# narrowed to 20 degrees).
set -euo pipefail
source "$TMS_E2E_LIB"

unset DISPLAY

render_frames sound_system 74.5 75.54 0:beat_180 12:beat_181 30:beat_182_5

readonly middle=320x180+160+90 left_edge=40x300+0+0 right_edge=40x300+600+0 bottom_edge=640x20+0+340
readonly planks='r > 0.12 && r > g * 1.15 && g > b * 1.1'
for frame in beat_180 beat_181 beat_182_5; do
    wood=$(share_where "sound_system_$frame" "$middle" "$planks")
    lit=$(share_where "sound_system_$frame" "$middle" 'r + g + b > 0.12')
    left=$(share_where "sound_system_$frame" "$left_edge" "$planks")
    right=$(share_where "sound_system_$frame" "$right_edge" "$planks")
    bottom=$(share_where "sound_system_$frame" "$bottom_edge" "$planks")
    check "$wood > 0.08" "$frame: no stage planks in the middle: $wood"
    check "$lit > 0.25" "$frame: the middle is mostly dark: $lit"
    check "$left < 0.1 && $right < 0.1 && $bottom < 0.1" "$frame: the stage reaches the edges: $left, $right, $bottom"
    echo "$frame: middle planks $wood, lit $lit; planks at the left, right and bottom edges $left, $right, $bottom" \
        >>"$artifacts/figures.txt"
done
