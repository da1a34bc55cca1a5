#!/usr/bin/env bash
# A range shows exactly what a render from the start shows at the same moments: its frames equal,
# byte for byte in raw video, those of one render from the start with the same size and seed. The
# ranges start inside the floor's hops (beat 80), the smoke's fire (beat 130), the balls' drop
# (beat 160), the sound system's jolts in the screens' gap (beat 182), the wall of screens (beat
# 196) and the greetings after it (beat 213), where the scenes carry positions, feedback textures,
# random numbers and pictures of their own from frame to frame.
set -euo pipefail
source "$TMS_E2E_LIB"

unset DISPLAY
readonly size=128x72 frames=15
readonly starts=(33.1:hops 53.8:fire 66.2:drop 75.3:jolts 81.1:screens 88.1:greetings)

frame_hashes() {  # frame_hashes VIDEO: one md5 per frame, in order
    ffmpeg -v error -i "$1" -map 0:v -f framemd5 - | grep -v '^#' | awk -F', *' '{ print $6 }'
}

run_render --size "$size" --codec raw --to 88.6 --output whole
expect_render_status 0
frame_hashes "$workdir/whole/Tarvolin Moth System.01.avi" >"$artifacts/whole.md5"

for start in "${starts[@]}"; do
    from=${start%%:*} label=${start#*:}
    run_render --size "$size" --codec raw --from "$from" --to "$(echo "$from + $frames / 30" | bc -l)" \
        --output "$label"
    expect_render_status 0
    log_lines | grep -q "^Replayed $(echo "$from * 30 / 1" | bc) frames before the first in " ||
        fail "$label: no replay before frame $from s"
    frame_hashes "$workdir/$label/Tarvolin Moth System.01.avi" >"$artifacts/$label.md5"
    first=$(echo "$from * 30 / 1 + 1" | bc)
    sed -n "${first},$((first + frames - 1))p" "$artifacts/whole.md5" >"$artifacts/${label}_whole.md5"
    [ "$(wc -l <"$artifacts/$label.md5")" -eq "$frames" ] || fail "$label: not $frames frames"
    equal=$(paste -d' ' "$artifacts/${label}_whole.md5" "$artifacts/$label.md5" | awk '$1 == $2' | wc -l)
    echo "$label (from $from s): $equal of $frames frames equal" >>"$artifacts/figures.txt"
    [ "$equal" -eq "$frames" ] || fail "$label: only $equal of $frames frames equal those of the render from the start"
done
