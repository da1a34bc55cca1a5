#!/usr/bin/env bash
# Keeps the picture honest across speed work: captures the whole show uncompressed with a fixed
# seed, keeps the frames at a dozen beats spread over the timeline as PNGs, and compares two such
# sets by PSNR (ImageMagick). It prints figures and never judges speed.
#
#   bench/picture/frames_at_beats.sh capture BUILD_DIR OUT_DIR [WxH]
#       renders with BUILD_DIR/tarvolin-render (--codec raw --seed 1, default 640x360), prints the
#       time the whole capture took, and leaves beat_<B>.png in OUT_DIR (the video is removed).
#   bench/picture/frames_at_beats.sh compare REFERENCE_DIR NEW_DIR
#       prints the PSNR of every kept frame and the lowest; exits 1 when one is below 40 dB.
set -euo pipefail

BEATS=(20 40 58 58.25 90 100 128 132 164 182 198 234)
MIN_PSNR=40
BPM=145
BEAT_OFFSET=0.0294

frame_of_beat() {  # the capture's frame n shows the music at n / 30 s
    awk -v b="$1" -v bpm="$BPM" -v off="$BEAT_OFFSET" 'BEGIN { printf "%d", ((b - off) * 60 / bpm) * 30 + 0.5 }'
}

capture_show() {
    local build=$1 out=$2 size=${3:-640x360}
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$out"
    local start end
    start=$(date +%s.%N)
    (unset DISPLAY; "$build/tarvolin-render" --codec raw --seed 1 --size "$size" --output "$work" >/dev/null)
    end=$(date +%s.%N)
    awk -v s="$start" -v e="$end" -v size="$size" 'BEGIN { printf "whole show captured at %s in %.1f s\n", size, e - s }'
    local list="$work/pieces.txt"
    for piece in "$work"/*.avi; do printf "file '%s'\n" "$piece"; done >"$list"
    local beat
    for beat in "${BEATS[@]}"; do
        ffmpeg -v error -y -f concat -safe 0 -i "$list" \
            -vf "select=eq(n\\,$(frame_of_beat "$beat"))" -frames:v 1 "$out/beat_$beat.png"
    done
    echo "kept ${#BEATS[@]} frames in $out"
}

compare_sets() {
    local reference=$1 new=$2 lowest="" failed=0 beat psnr
    for beat in "${BEATS[@]}"; do
        psnr=$(command compare -metric PSNR "$reference/beat_$beat.png" "$new/beat_$beat.png" null: 2>&1 || true)
        psnr=${psnr%% *}
        [ "$psnr" = inf ] && psnr=999
        printf "beat %-6s %s dB\n" "$beat" "$psnr"
        if awk -v p="$psnr" -v m="$MIN_PSNR" 'BEGIN { exit !(p < m) }'; then failed=1; fi
        if [ -z "$lowest" ] || awk -v p="$psnr" -v l="$lowest" 'BEGIN { exit !(p < l) }'; then lowest=$psnr; fi
    done
    echo "lowest PSNR: $lowest dB (999: identical)"
    return $failed
}

case "${1:-}" in
    capture) shift; capture_show "$@" ;;
    compare) shift; compare_sets "$@" ;;
    *) sed -n '2,11p' "$0" >&2; exit 2 ;;
esac
