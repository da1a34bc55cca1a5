#!/usr/bin/env bash
# --seed makes a capture repeat: two captures of the balls' drop (where the show draws random
# numbers as it runs) with one seed are equal frame for frame, and another seed drops another heap.
# The seed in use is named in the log.
set -euo pipefail
source "$TMS_E2E_LIB"

unset DISPLAY
# Beats 149.8 to 152.2: the drop scatters the balls from random starting points.
capture() {  # capture NAME SEED
    run_render --size 320x180 --codec raw --from 62 --to 63 --seed "$2" --output "out-$1"
    expect_render_status 0
    grep -qxF "Random numbers seeded with $2" "$artifacts/stdout.txt" || fail "$1: no line naming seed $2"
    ffmpeg -v error -i "$workdir/out-$1/Tarvolin Moth System.01.avi" -map 0:v -f framemd5 "$artifacts/$1.framemd5"
    [ "$(grep -vc '^#' "$artifacts/$1.framemd5")" -eq 30 ] || fail "$1: not 30 frames"
    ffmpeg -v error -i "$workdir/out-$1/Tarvolin Moth System.01.avi" -vf "select=eq(n\,29)" -frames:v 1 \
        "$artifacts/$1_last_frame.png"
}
capture first 7
capture again 7
capture other 8

same=$(diff <(grep -v '^#' "$artifacts/first.framemd5") <(grep -v '^#' "$artifacts/again.framemd5") | wc -l)
[ "$same" -eq 0 ] || fail "two captures with seed 7 differ: $(diff "$artifacts/first.framemd5" "$artifacts/again.framemd5" | head -4)"
differing=$(join -j1 <(grep -v '^#' "$artifacts/first.framemd5" | awk -F', *' '{ print $2, $6 }') \
                     <(grep -v '^#' "$artifacts/other.framemd5" | awk -F', *' '{ print $2, $6 }') |
    awk '$2 != $3' | wc -l)
[ "$differing" -ge 20 ] || fail "seeds 7 and 8 gave only $differing different frames of 30"
