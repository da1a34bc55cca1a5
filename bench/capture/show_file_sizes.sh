#!/usr/bin/env bash
# The file size of a capture with each codec of the capture runner, and the time each capture took:
# renders the show (seed 1, no display: a private Xvfb server) into a temporary folder, one codec
# after the other, and prints the bytes of all its files, per second of show too. It prints figures
# and never judges them.
#
#   bench/capture/show_file_sizes.sh BUILD_DIR [WxH] [TO_SECONDS] [CODEC ...]
#       BUILD_DIR holds tarvolin-render (a Release build); WxH 1280x720 by default; TO_SECONDS
#       "end" (the default: the whole show, some 107 s) or the seconds of music to stop at;
#       codecs mjpeg raw h264 by default. The whole show uncompressed takes some 9 GB at
#       1280x720: a shorter capture gives its size per second (every raw frame has one size).
set -euo pipefail

build=$(cd "$1" && pwd)
size=${2:-1280x720}
to=${3:-end}
shift $(($# < 3 ? $# : 3))
codecs=("$@")
[ ${#codecs[@]} -gt 0 ] || codecs=(mjpeg raw h264)
range=()
[ "$to" = end ] || range=(--to "$to")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '# %s, %s, seed 1; bytes of every file the capture wrote\n' "$size" "${range[*]:-the whole show}"
for codec in "${codecs[@]}"; do
    start=$(date +%s.%N)
    (unset DISPLAY; "$build/tarvolin-render" --codec "$codec" --size "$size" "${range[@]}" --seed 1 \
        --output "$work/$codec" >"$work/$codec.log")
    end=$(date +%s.%N)
    frames=$(grep -c ' Dumped frame ' "$work/$codec.log")
    bytes=$(cat "$work/$codec"/* | wc -c)
    awk -v codec="$codec" -v bytes="$bytes" -v frames="$frames" -v s="$start" -v e="$end" 'BEGIN {
        printf "%-6s %12.0f bytes  %9.1f MB  %7.0f KB per second of show  %5d frames in %6.1f s (%.1f frames/s)\n",
            codec, bytes, bytes / 1e6, bytes / 1000 / (frames / 30), frames, e - s, frames / (e - s) }'
    rm -rf "${work:?}/$codec"
done
