#!/usr/bin/env bash
# --seed makes a capture repeat: two captures of the balls' drop (where the show draws random
# numbers as it runs) with one seed are equal frame for frame, and another seed drops another heap.
# The seed in use is named in the log.
set -euo pipefail
source "$TMS_E2E_LIB"

unset DISPLAY
# Beats 145 to 151: the drop at 148 scatters the balls from random starting points.
capture() {  # capture NAME SEED
    run_render --size 320x180 --codec raw --from 60 --to 62.5 --seed "$2" --output "out-$1"
    expect_render_status 0
    grep -qxF "Random numbers seeded with $2" "$artifacts/stdout.txt" || fail "$1: no line naming seed $2"
    ffmpeg -v error -i "$workdir/out-$1/Tarvolin Moth System.01.avi" -map 0:v -f framemd5 "$artifacts/$1.framemd5"
    [ "$(grep -vc '^#' "$artifacts/$1.framemd5")" -eq 75 ] || fail "$1: not 75 frames"
    ffmpeg -v error -i "$workdir/out-$1/Tarvolin Moth System.01.avi" -vf "select=eq(n\,74)" -frames:v 1 \
        "$artifacts/$1_last_frame.png"
}
capture first 7
capture again 7
capture other 8

same=$(diff <(grep -v '^#' "$artifacts/first.framemd5") <(grep -v '^#' "$artifacts/again.framemd5") | wc -l)
[ "$same" -eq 0 ] || fail "two captures with seed 7 differ: $(diff "$artifacts/first.framemd5" "$artifacts/again.framemd5" | head -4)"
hashes() { grep -v '^#' "$artifacts/$1.framemd5" | awk -F', *' '{ print $6 }'; }
differing=$(paste -d' ' <(hashes first) <(hashes other) | awk '$1 != $2' | wc -l)
[ "$differing" -ge 35 ] || fail "seeds 7 and 8 gave only $differing different frames of 75"
