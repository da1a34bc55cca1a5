#!/usr/bin/env bash
# Frames of the real show's rasta bars, captured at 640x360 and kept as artifacts: the middle of
# their range (beat 58, frame 720 at 24.0 s), the bars circling under the caption. Beat b is at
# (b - 0.0294) * 60 / 145 s; frame n of the show at n / 30 s, and frame 717 (23.9 s) is frame 0 of
# the range.
set -euo pipefail
source "$TMS_E2E_LIB"

unset DISPLAY

render_frames bars 23.9 24.2 3:middle

# The share of pixels of the WxH+X+Y area of a frame for which the fx expression is true.
share() { convert "$artifacts/bars_$1.png" -crop "$2" +repage -fx "$3 ? 1 : 0" -format '%[fx:mean]' info:; }
readonly lower_half=640x180+0+180 caption_area=360x70+60+25
red=$(share middle "$lower_half" 'r > 0.5 && g < 0.35 && b < 0.35')
yellow=$(share middle "$lower_half" 'r > 0.6 && g > 0.6 && b < 0.35')
green=$(share middle "$lower_half" 'g > 0.5 && r < 0.35 && b < 0.4')
caption=$(share middle "$caption_area" 'min(r, min(g, b)) > 0.9')
check "$red > 0.05 && $yellow > 0.05 && $green > 0.05" "bars missing: red $red, yellow $yellow, green $green"
check "$caption > 0.1" "no caption: $caption of its area white"

cat >"$artifacts/figures.txt" <<FIGURES
beat 58, lower half: red $red, yellow $yellow, green $green; caption area white $caption
FIGURES
