#!/usr/bin/env bash
# Frames of the real show's rasta bars and hopping floor, captured at 640x360 and kept as
# artifacts. The bars: the middle of their range (beat 58.03, frame 720 at 24.0 s), circling under
# the caption, with the opening's drum flash of beat 58 still over the picture behind them, and a
# quarter of a beat later (frame 723, 24.1 s) with the flash gone. The floor: the middle of its
# range, beat 90.01 (frame 1117, 37.23 s), where a Skullsnaps kick and snare have just thrown the
# cubes up, and half a beat later (frame 1123, beat 90.49), the cubes risen round the snare's cell.
# A range shows what the whole show shows at its frames, so each range holds just the frames kept.
# Beat b is at (b - 0.0294) * 60 / 145 s; frame n of the show at n / 30 s, frame n of a range at
# FROM + n / 30 s.
set -euo pipefail
source "$TMS_E2E_LIB"

unset DISPLAY

render_frames bars 24.0 24.14 0:middle 3:after_flash

readonly lower_half=640x180+0+180 caption_area=360x70+60+25
red=$(share_where bars_middle "$lower_half" 'r > 0.5 && g < 0.35 && b < 0.35')
yellow=$(share_where bars_middle "$lower_half" 'r > 0.6 && g > 0.6 && b < 0.35')
green=$(share_where bars_middle "$lower_half" 'g > 0.5 && r < 0.35 && b < 0.4')
caption=$(share_where bars_middle "$caption_area" 'min(r, min(g, b)) > 0.9')
check "$red > 0.05 && $yellow > 0.05 && $green > 0.05" "bars missing: red $red, yellow $yellow, green $green"
check "$caption > 0.1" "no caption: $caption of its area white"
# The flash shows above the bars right of the caption, and is gone a quarter of a beat later.
readonly beside_caption=180x50+440+40
flash=$(convert "$artifacts/bars_middle.png" -crop "$beside_caption" +repage -colorspace Gray -format '%[fx:mean]' info:)
after=$(convert "$artifacts/bars_after_flash.png" -crop "$beside_caption" +repage -colorspace Gray -format '%[fx:mean]' info:)
check "$flash > 0.5 && $after < 0.1" "the drum flash: $flash at beat 58.03, $after a quarter of a beat later"
# The picture fills a 16:9 frame to its top row: the flash's grey behind the caption reaches it
# (a viewport one row short left that row black).
top_row=$(convert "$artifacts/bars_middle.png" -crop 400x1+0+0 +repage -colorspace Gray -format '%[fx:mean]' info:)
below=$(convert "$artifacts/bars_middle.png" -crop 400x1+0+2 +repage -colorspace Gray -format '%[fx:mean]' info:)
check "$top_row > 0.8 * $below" "the top row is dark: $top_row against $below two rows below"
cat >"$artifacts/figures.txt" <<FIGURES
beat 58, lower half: red $red, yellow $yellow, green $green; caption area white $caption
beat 58.03, beside the caption: $flash; a quarter of a beat later $after
FIGURES

render_frames floor 37.2333 37.46 0:middle_hit 6:half_beat_later
for frame in middle_hit half_beat_later; do
    red=$(share_where "floor_$frame" 640x360+0+0 'r > 0.5 && g < 0.35 && b < 0.35')
    green=$(share_where "floor_$frame" 640x360+0+0 'g > 0.4 && r < 0.35')
    check "$red > 0.01 && $green > 0.005" "$frame: the cubes' rows missing: red $red, green $green"
    echo "floor $frame: red $red, green $green" >>"$artifacts/figures.txt"
done

