#!/usr/bin/env bash
# Frames of the real show with the sprite field behind the other scenes, captured at 640x360 and
# kept as artifacts: beside the opening's spaniel, three quarters of a beat later, beside the flag
# on its way out, and round the hopping floor in the middle of the show. A range shows what the
# whole show shows at its frames, the field stepped there from its start, so each range holds just
# the frames kept. Beat b is at (b - 0.0294) * 60 / 145 s; frame n of the show at n / 30 s, frame n
# of a range at FROM + n / 30 s.
set -euo pipefail
source "$TMS_E2E_LIB"

unset DISPLAY

# The share of pixels brighter than 15 % grey in the WxH+X+Y area of a frame.
lit_share() { convert "$artifacts/$1.png" -crop "$2" +repage -colorspace Gray -threshold 15% -format '%[fx:mean]' info:; }
readonly star_gold='r > 0.6 && g > 0.4 && b < 0.6 * r' leaf_green='g > 0.25 && g > r + 0.08 && g > b + 0.08'
# The share of pixels that differ by more than 10 % between two frames in the WxH+X+Y area.
changed_share() {
    convert "$artifacts/$1.png" -crop "$3" +repage "$artifacts/crop_a.png"
    convert "$artifacts/$2.png" -crop "$3" +repage "$artifacts/crop_b.png"
    local pixels
    pixels=$(compare -metric AE -fuzz 10% "$artifacts/crop_a.png" "$artifacts/crop_b.png" null: 2>&1 || true)
    rm -f "$artifacts/crop_a.png" "$artifacts/crop_b.png"
    awk -v p="$pixels" -v area="${3%%+*}" 'BEGIN { split(area, s, "x"); print p / (s[1] * s[2]) }'
}

# Frames 260 (8.67 s, beat 21.0) and 270 (9.0 s, beat 21.8, before the drum flash of beat 22): the
# opening's spaniel and flag on the right; left of them and above the subtitles only the field.
render_frames opening 8.6667 9.02 0:beside_the_spaniel 10:later
readonly left_of_the_spaniel=300x290+0+0
lit=$(lit_share opening_beside_the_spaniel "$left_of_the_spaniel")
check "$lit > 0.015" "no field left of the spaniel: $lit of the area lit"
# The stars' gold and the pot plants' green among the sprites.
gold=$(share_where opening_beside_the_spaniel "$left_of_the_spaniel" "$star_gold")
check "$gold > 0.003" "no stars left of the spaniel: $gold"
green=$(share_where opening_beside_the_spaniel "$left_of_the_spaniel" "$leaf_green")
check "$green > 0.0015" "no plants left of the spaniel: $green"
moved=$(changed_share opening_beside_the_spaniel opening_later "$left_of_the_spaniel")
check "$moved > 0.01" "the field stood still: $moved of the area changed"

# Beat 45 (frame 560, 18.67 s): the flag leaves at the upper left; the field fills the rest, right
# of the flag and below it.
render_frames leaving 18.6667 18.7 0:beside_the_flag
for area in 300x290+340+0 300x150+0+140; do
    lit=$(lit_share leaving_beside_the_flag "$area")
    check "$lit > 0.01" "no field in $area beside the flag: $lit"
done

# Beat 100 (frame 1250, 41.67 s): the field round the hopping floor, from edge to edge of the
# picture.
render_frames middle 41.6667 41.7 0:around_the_floor
for area in 320x150+0+0 320x150+320+0 320x150+0+150 320x150+320+150; do
    lit=$(lit_share middle_around_the_floor "$area")
    check "$lit > 0.01" "the field leaves $area empty: $lit"
done
# Stars beside the floor, in the strip right of it that only the field reaches.
gold=$(share_where middle_around_the_floor 120x360+520+0 "$star_gold")
check "$gold > 0.001" "no stars right of the floor: $gold"
