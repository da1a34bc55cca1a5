#!/usr/bin/env bash
# The build run stored what the show asked for: the music description, its score and template,
# the sound track, the smoker's picture and its glow program, each byte for byte as in the data
# folder (the score and the program's sources, which the show reads with a terminator, with their
# terminating zero byte).
set -euo pipefail
source "$TMS_E2E_LIB"

"$TMS_INSPECT" data.trv >"$artifacts/entries.txt" || fail "the inspector could not read data.trv"
expect_entry() {
    local entry=$1 expected=$2
    grep -q " $entry\$" "$artifacts/entries.txt" || fail "data.trv lacks $entry"
    "$TMS_INSPECT" data.trv "$entry" "$artifacts/extracted" || fail "could not extract $entry"
    cmp -s "$artifacts/extracted" "$expected" || fail "$entry differs from the data folder"
}
for entry in data/common/music/ss12.xml data/common/music/ss12.mp3 data/common/music/lfo_template.xml \
    data/mocasrasta/mocasrasta.png; do
    expect_entry "$entry" "$entry"
done
for entry in data/common/music/ss12.mid data/mocasrasta/simple.vert data/mocasrasta/jointshader.frag; do
    { cat "$entry"; printf '\0'; } >"$artifacts/terminated"
    expect_entry "$entry" "$artifacts/terminated"
done
