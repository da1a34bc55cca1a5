#!/usr/bin/env bash
# Frames of the real show with the sprite field behind the other scenes, captured at 640x360 and
# kept as artifacts: beside the opening's spaniel, three quarters of a beat later, beside the flag
# on its way out, and round the hopping floor in the middle of the show. A capture started part-way lays the field out afresh
# and its first frames step it by the whole way from the start, so the frames kept come some
# frames in. Beat b is at (b - 0.0294) * 60 / 145 s; frame n of a range at FROM + n / 30 s.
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

# Beats 20 to 22.4 (8.2 s on): the opening's spaniel and flag on the right; left of them and above
# the subtitles only the field. Frame 14 is beat 21.0, frame 24 beat 21.8, before the drum flash of
# beat 22.
render_frames opening 8.2 9.2 14:beside_the_spaniel 24:later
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

# Beat 45 (18.2 s on, frame 14): the flag leaves at the upper left; the field fills the rest,
# right of the flag and below it.
render_frames leaving 18.2 18.8 14:beside_the_flag
for area in 300x290+340+0 300x150+0+140; do
    lit=$(lit_share leaving_beside_the_flag "$area")
    check "$lit > 0.01" "no field in $area beside the flag: $lit"
done

# Beat 100 (41.2 s on, frame 14): the field round the hopping floor, from edge to edge of the
# picture.
render_frames middle 41.2 41.8 14:around_the_floor
for area in 320x150+0+0 320x150+320+0 320x150+0+150 320x150+320+150; do
    lit=$(lit_share middle_around_the_floor "$area")
    check "$lit > 0.01" "the field leaves $area empty: $lit"
done
# Stars beside the floor, in the strip right of it that only the field reaches.
gold=$(share_where middle_around_the_floor 120x360+520+0 "$star_gold")
check "$gold > 0.001" "no stars right of the floor: $gold"
