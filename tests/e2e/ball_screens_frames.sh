#!/usr/bin/env bash
# Frames of the real show's ball screens, captured at 640x360 and kept as artifacts: the heap of
# balls on the reflecting floor under the moth picture (frame 1890, 63.0 s, beat 152.3, four beats
# after the drop), the wall of screens at frame 2310 (77.0 s, beat 186.05) with three screens
# refreshed and the rest still noise, and at frame 2455 (81.83 s, beat 197.7) with every screen
# showing the heap. A range shows what the whole show shows at its frames, so each is a range of
# its one frame. Beat b is at (b - 0.0294) * 60 / 145 s; frame n of the show at n / 30 s.
set -euo pipefail
source "$TMS_E2E_LIB"

unset DISPLAY

render_frames balls 63.0 63.04 0:heap
render_frames screens 77.0 77.04 0:three_refreshed
render_frames screens 81.8333 81.87 0:all_refreshed

readonly saturated='max(r, max(g, b)) - min(r, min(g, b)) > 0.3'
readonly noise='abs(r - g) < 0.04 && abs(g - b) < 0.04 && r > 0.3'
readonly lit_floor='b > r + 0.08 && b > 0.3'
readonly below_picture=640x110+0+250 whole=640x360+0+0

# Red, yellow and green balls below the picture; the floor's bluish light over the rest.
heap=$(share_where balls_heap "$below_picture" "$saturated")
check "$heap > 0.003" "no balls below the picture: $heap of its area coloured"
echo "beat 152.3: coloured ball pixels below the picture $heap" >"$artifacts/figures.txt"

# Noise fades from the wall as the screens are refreshed, the lit floor of the heap's views grows.
early_noise=$(share_where screens_three_refreshed "$whole" "$noise")
early_floor=$(share_where screens_three_refreshed "$whole" "$lit_floor")
late_noise=$(share_where screens_all_refreshed "$whole" "$noise")
late_floor=$(share_where screens_all_refreshed "$whole" "$lit_floor")
check "$early_noise > 0.4 && $early_floor > 0.05" "beat 186: noise $early_noise, lit floor $early_floor"
check "$late_noise < 0.1 && $late_floor > 0.3" "beat 197.7: noise $late_noise, lit floor $late_floor"
cat >>"$artifacts/figures.txt" <<FIGURES
beat 186.05: noise $early_noise, lit floor $early_floor
beat 197.7: noise $late_noise, lit floor $late_floor
FIGURES
