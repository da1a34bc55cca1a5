#!/usr/bin/env bash
# Frames of the real show's opening, greetings and end, captured at 640x360 in short ranges and
# kept as artifacts: the sliding picture, a drum flash and the frame half a beat after it, a
# subtitle, the greetings over the peace picture, and the fade to black over the last eight beats.
# Beat b is at (b - 0.0294) * 60 / 145 s; frame n of the show at n / 30 s.
set -euo pipefail
source "$TMS_E2E_LIB"

unset DISPLAY

# Before the picture comes in: frames 138 (4.6 s, the first phrase is due at 4.65 s) and 147.
render_frames subtitle 4.5 5.0 3:before 12:shown
readonly subtitle_area=480x90+80+270 subtitle_gold='#c29430'
before=$(share_of_colour subtitle_before "$subtitle_area" "$subtitle_gold")
shown=$(share_of_colour subtitle_shown "$subtitle_area" "$subtitle_gold")
check "$shown > 0.01 && $before < 0.002" "subtitle pixels $before before the phrase, $shown while it is heard"

# Beat 40, the middle of the opening (frame 496); the C5 press at beat 42 (frame 521) and half a
# beat later (frame 527).
render_frames opening 16.5 17.6 1:middle 26:drum_hit 32:half_beat_later
middle=$(mean opening_middle)
hit=$(mean opening_drum_hit)
later=$(mean opening_half_beat_later)
check "$middle > 0.05" "the middle of the opening is dark: mean $middle"
check "$hit > $later + 0.3" "no flash on the drum hit: mean $hit against $later half a beat later"

# Beat 234, the middle of the greetings (frame 2905): greeting 11 in red, low on the left.
render_frames greetings 96.7 97.0 4:middle
check "$(mean greetings_middle) > 0.05" "the peace picture is missing"
red=$(share_of_colour greetings_middle 280x75+0+285 '#cc0505')
check "$red > 0.005" "no red greeting low on the left: $red"

# Beats 244 (frame 3029) and 252 (frame 3128): half-way through the fade the picture is darker.
render_frames before_fade 100.9 101.1 2:beat_244
render_frames fading 104.2 104.4 2:beat_252
bright=$(mean before_fade_beat_244)
faded=$(mean fading_beat_252)
check "$faded < $bright * 0.7 && $faded > $bright * 0.3" "fade: mean $faded at beat 252 against $bright at beat 244"
