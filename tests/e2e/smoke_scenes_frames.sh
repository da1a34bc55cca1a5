#!/usr/bin/env bash
# Frames of the real show's smoke scenes, beats 116 to 148, captured at 640x360 in one range and
# kept as artifacts: the grey smoke before the picture slides in, the picture in before the flame,
# the frame before the credits, beat 128 (the middle of the show: the sprite field's and the
# subtitles' rows), the flame with the first credit line, three lines with the smoke column
# rising, and all six with the column grown. A range shows what the whole show shows at its
# frames, the smoke stepped there from the scenes' first beat, so the range runs from the first
# frame kept to the last. The figures measured are kept in figures.txt. Beat b is at
# (b - 0.0294) * 60 / 145 s; frame n of the show at n / 30 s, and frame 1477 (49.23 s, beat 119.0)
# is frame 0 of the range.
set -euo pipefail
source "$TMS_E2E_LIB"

unset DISPLAY

# Frames 1477 (beat 119.0), 1527 (123.0), 1589 (128.0), 1636 (131.8), 1657 (133.5), 1701 (137.1),
# 1775 (143.0).
render_frames smoke 49.2333 59.2 0:before_picture 50:picture_in 112:beat_128 159:beat_131_8 180:first_credit \
    224:three_credits 298:six_credits

readonly grey='abs(r-g) < 0.03 && abs(g-b) < 0.03 && r > 0.12 && r < 0.65'
readonly coloured='max(r, max(g, b)) - min(r, min(g, b)) > 0.25'
readonly warm='r > 0.78 && g > 0.35 && b < 0.4'
readonly light='min(r, min(g, b)) > 0.86'
# The picture's half and the credits' part of the frame; the flame's quad over the pipe's bowl
# (x 0.466 to 0.4905, y 0.1855 to 0.2525 from the bottom) with a few pixels round it.
readonly picture_half=320x360+0+0 credits_area=240x330+400+0 flame_area=28x36+294+266
mean_of() { convert "$artifacts/smoke_$1.png" -crop "$2" +repage -colorspace Gray -format '%[fx:mean]' info:; }
# How much lighter the column's middle (x 303 to 308) is than the smoke beside it (6 pixels each
# side, 6 pixels off), over the hundred rows above the flame; the smoke behind is smooth at that
# scale, so only the column makes a difference.
column_contrast() {
    local middle left right
    middle=$(mean_of "$1" 6x100+303+166)
    left=$(mean_of "$1" 6x100+291+166)
    right=$(mean_of "$1" 6x100+315+166)
    awk "BEGIN { print $middle - ($left + $right) / 2 }"
}

# Before the picture: Smokin's grey smoke over the whole width, nothing coloured on the left.
smoke_right=$(share_where smoke_before_picture 320x360+320+0 "$grey")
check "$smoke_right > 0.05" "no grey smoke before the picture comes in: $smoke_right"
colour_left=$(share_where smoke_before_picture "$picture_half" "$coloured")
check "$colour_left < 0.001" "the picture is in too early: $colour_left coloured"

# The middle of the show: smoke over the right half, the picture on the left.
smoke_middle=$(share_where smoke_beat_128 320x360+320+0 "$grey")
colour_middle=$(share_where smoke_beat_128 "$picture_half" "$coloured")
check "$smoke_middle > 0.3 && $colour_middle > 0.02" "beat 128: smoke $smoke_middle, picture $colour_middle"

# The picture in, no flame yet.
colour_in=$(share_where smoke_picture_in "$picture_half" "$coloured")
check "$colour_in > 0.03" "the picture has not slid in by beat 123: $colour_in coloured"
warm_unlit=$(share_where smoke_picture_in "$flame_area" "$warm")
check "$warm_unlit < 0.01" "flame colours before the flame: $warm_unlit"

# The flame burns on the bowl and the first credit shows; smoke is still drawn round the picture.
warm_lit=$(share_where smoke_first_credit "$flame_area" "$warm")
check "$warm_lit > 0.02 && $warm_lit > $warm_unlit + 0.02" "no flame on the bowl: $warm_lit warm ($warm_unlit before)"
smoke_later=$(share_where smoke_first_credit 320x360+320+0 "$grey")
check "$smoke_later > 0.05" "the grey smoke is gone at beat 133.5: $smoke_later"
column_unlit=$(column_contrast picture_in)
check "$column_unlit < 0.03" "a column before the smoke starts: contrast $column_unlit"

# Light credit pixels grow with the lines: none at 131.8, then one, three and six lines.
none=$(share_where smoke_beat_131_8 "$credits_area" "$light")
one=$(share_where smoke_first_credit "$credits_area" "$light")
three=$(share_where smoke_three_credits "$credits_area" "$light")
six=$(share_where smoke_six_credits "$credits_area" "$light")
check "$none < 0.0005" "credit pixels before beat 132: $none"
check "$one > 0.003" "no first credit line at beat 133.5: $one"
check "$three > $one * 2" "three lines ($three) not more than twice one ($one)"
check "$six > $three * 1.5" "six lines ($six) not half as much again as three ($three)"

# The column rises over the flame and grows: lighter than the smoke beside it with three lines,
# more so with six.
column_three=$(column_contrast three_credits)
column_six=$(column_contrast six_credits)
check "$column_three > 0.03" "no column over the flame at beat 137: contrast $column_three"
check "$column_six > $column_three + 0.05" "the column did not grow: contrast $column_six ($column_three at beat 137)"

cat >"$artifacts/figures.txt" <<EOF
grey smoke share, right half: before the picture $smoke_right, at beat 133.5 $smoke_later
coloured share, left half: before the picture $colour_left, picture in $colour_in
warm share in the flame's area: before the flame $warm_unlit, at beat 133.5 $warm_lit
column contrast: before the smoke $column_unlit, beat 137 $column_three, beat 143 $column_six
light share in the credits' area: 0 lines $none, 1 line $one, 3 lines $three, 6 lines $six
EOF
