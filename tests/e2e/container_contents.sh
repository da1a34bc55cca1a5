#!/usr/bin/env bash
# The build run stored what the show asked for: the music description, its score and template,
# and the sound track, each byte for byte as in the data folder (the score, which the show reads
# with a terminator, with its terminating zero byte).
set -euo pipefail
source "$TMS_E2E_LIB"

"$TMS_INSPECT" data.trv >"$artifacts/entries.txt" || fail "the inspector could not read data.trv"
expect_entry() {
    local entry=$1 expected=$2
    grep -q " $entry\$" "$artifacts/entries.txt" || fail "data.trv lacks $entry"
    "$TMS_INSPECT" data.trv "$entry" "$artifacts/extracted" || fail "could not extract $entry"
    cmp -s "$artifacts/extracted" "$expected" || fail "$entry differs from the data folder"
}
for entry in data/common/music/ss12.xml data/common/music/ss12.mp3 data/common/music/lfo_template.xml; do
    expect_entry "$entry" "$entry"
done
{ cat data/common/music/ss12.mid; printf '\0'; } >"$artifacts/ss12.mid.terminated"
expect_entry data/common/music/ss12.mid "$artifacts/ss12.mid.terminated"
