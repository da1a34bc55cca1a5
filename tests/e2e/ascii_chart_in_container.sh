#!/usr/bin/env bash
# The build run stored the ASCII engine's character chart, though nothing draws with it, byte for
# byte as in the data folder, and asked for it in its place among the Demo's shared objects: after
# the shader library's sources and before the music description.
set -euo pipefail
source "$TMS_E2E_LIB"

chart=data/common/images/asciichart.png
"$TMS_INSPECT" data.trv | awk '{ print $2 }' >"$artifacts/entries.txt" || fail "the inspector could not read data.trv"
grep -qx "$chart" "$artifacts/entries.txt" || fail "data.trv lacks $chart"
"$TMS_INSPECT" data.trv "$chart" "$artifacts/chart.png" || fail "could not extract $chart"
cmp -s "$artifacts/chart.png" "$chart" || fail "$chart differs from the data folder"

before=$(grep -x -B1 "$chart" "$artifacts/entries.txt" | head -n1)
after=$(grep -x -A1 "$chart" "$artifacts/entries.txt" | tail -n1)
[[ $before == data/common/shaders/* ]] || fail "the chart came after $before, not after the shaders"
[ "$after" = data/common/music/ss12.xml ] || fail "the chart came before $after, not before the music"
