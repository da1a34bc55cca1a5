#!/usr/bin/env bash
# The layering check on small trees: an include that runs up the layers fails it, one that runs
# down passes. Usage: check_layers_test.sh CHECK_SCRIPT
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

# case: file, the line it holds, expected status of the check
cases=(
    "platform/clock.cpp|#include \"util/data/data.h\"|1"
    "platform/audio.h|#include <scenes/scene.h>|1"
    "util/data/loading_screen.cpp|#include \"scenes/scene.h\"|1"
    "util/texture/texture.cpp|  #  include \"main/video.h\"|1"
    "scenes/scenes.h|#include \"main/event_loop.h\"|1"
    "scenes/scene.cpp|#include \"util/music/music.h\"|0"
    "main/video.cpp|#include \"scenes/scenes.h\"|0"
    "util/fbo/fbo.cpp|#include \"util/texture/texture.h\"|0"
    "util/fbo/fbo.h|#include \"effects/effect.h\"|1"
    "effects/effect.cpp|#include \"scenes/scene.h\"|1"
    "effects/firesl/firesl.cpp|#include \"util/fbo/fbo.h\"|0"
    "scenes/scene.h|#include \"effects/effect.h\"|0"
    "util/data/data.cpp|// includes \"scenes/scene.h\" only in a comment|0"
)
failures=0
for entry in "${cases[@]}"; do
    IFS='|' read -r file line expected <<<"$entry"
    rm -rf "${tree:?}/src"
    mkdir -p "$tree/src/$(dirname "$file")"
    printf '%s\n' "$line" >"$tree/src/$file"
    status=0
    "$check" "$tree" >/dev/null || status=$?
    if [ "$status" != "$expected" ]; then
        echo "FAILED: src/$file with '$line': status $status, expected $expected"
        failures=$((failures + 1))
    fi
done
echo "$(( ${#cases[@]} - failures )) passed, $failures failed"
[ "$failures" -eq 0 ]
