#!/usr/bin/env bash
# --seed makes a capture repeat: two captures of the balls' drop (where the show draws random
# numbers as it runs) with one seed are equal frame for frame, and another seed drops another heap
# in every frame. The seed in use is named in the log.
set -euo pipefail
source "$TMS_E2E_LIB"

unset DISPLAY
# Frames 1839 to 1874 (61.3 to 62.5 s, beats 148.2 to 151): the drop at beat 148 (61.23 s) has
# scattered the balls from random starting points. The frames before it are alike for every seed,
# and a range that starts after the smoke scenes' last beat need not replay their simulation.
readonly frames=36
capture() {  # capture NAME SEED
    run_render --size 320x180 --codec raw --from 61.3 --to 62.5 --seed "$2" --output "out-$1"
    expect_render_status 0
    grep -qxF "Random numbers seeded with $2" "$artifacts/stdout.txt" || fail "$1: no line naming seed $2"
    ffmpeg -v error -i "$workdir/out-$1/Tarvolin Moth System.01.avi" -map 0:v -f framemd5 "$artifacts/$1.framemd5"
    [ "$(grep -vc '^#' "$artifacts/$1.framemd5")" -eq $frames ] || fail "$1: not $frames frames"
    ffmpeg -v error -i "$workdir/out-$1/Tarvolin Moth System.01.avi" -vf "select=eq(n\,$((frames - 1)))" \
        -frames:v 1 "$artifacts/$1_last_frame.png"
}
capture first 7
capture again 7
capture other 8

same=$(diff <(grep -v '^#' "$artifacts/first.framemd5") <(grep -v '^#' "$artifacts/again.framemd5") | wc -l)
[ "$same" -eq 0 ] || fail "two captures with seed 7 differ: $(diff "$artifacts/first.framemd5" "$artifacts/again.framemd5" | head -4)"
hashes() { grep -v '^#' "$artifacts/$1.framemd5" | awk -F', *' '{ print $6 }'; }
differing=$(paste -d' ' <(hashes first) <(hashes other) | awk '$1 != $2' | wc -l)
[ "$differing" -eq $frames ] || fail "seeds 7 and 8 gave only $differing different frames of $frames"
