#!/usr/bin/env bash
# The module graph check on a small tree built with the project's own CMake helpers: an include
# passes when the including target is the header's module, links it, or gets it through a PUBLIC
# link; it fails, naming file, line and header's module, otherwise (up the layers, across src/util,
# through a PRIVATE link, from a test's or tool's helper header). Links up the layers or in a
# circle fail, as do a header of no module, a stale drawing and a module table that says other
# links, folders or GL need than the build.
# Usage: check_module_graph_test.sh CHECK_SCRIPT
set -euo pipefail
check=$(realpath "$1")
repo=$(cd "$(dirname "$check")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/tree
build=$work/build

# module FOLDER NAME SOURCE PUBLIC PRIVATE: a module of one .cpp and its .h, appended to FOLDER's
# CMakeLists.txt; ${LINKS_<NAME>} adds links from the cmake command line.
module() {
    local folder=$1 name=$2 source=$3 public=$4 private=$5
    mkdir -p "$tree/$folder"
    printf '#include "%s/%s.h"\n' "${folder#src/}" "$source" >"$tree/$folder/$source.cpp"
    printf '#pragma once\n' >"$tree/$folder/$source.h"
    printf 'tms_add_module(%s SOURCES %s.cpp PUBLIC %s PRIVATE %s ${LINKS_%s})\n' \
        "$name" "$source" "$public" "$private" "$name" >>"$tree/$folder/CMakeLists.txt"
}

make_tree() {
    rm -rf "$tree"
    mkdir -p "$tree/tools" "$tree/fuzz"
    module src/platform tms_platform clock "" ""
    module src/util/math tms_math vector "" ""
    module src/util/data tms_container container "" ""
    module src/util/data tms_data data tms_container tms_platform
    module src/util/objects3d tms_objects3d objects3d tms_math tms_data
    module src/effects tms_effects effect "" "tms_objects3d OpenGL::GL"
    module src/scenes tms_scenes scene tms_effects tms_data
    # A header of tms_container with no .cpp of its own, in a folder of two modules.
    printf '#pragma once\n' >"$tree/src/util/data/little_endian.h"
    sed -i 's/tms_container SOURCES container.cpp/& HEADERS little_endian.h/' \
        "$tree/src/util/data/CMakeLists.txt"
    printf '#include "helper.h"\n' >"$tree/tools/inspect.cpp"
    printf '#pragma once\n' >"$tree/tools/helper.h"
    printf '#include "util/data/container.h"\n' >"$tree/fuzz/harness.cpp"
    cat >"$tree/tools/CMakeLists.txt" <<'EOF'
add_executable(inspect inspect.cpp)
target_link_libraries(inspect PRIVATE tms_scenes)
EOF
    cat >"$tree/fuzz/CMakeLists.txt" <<'EOF'
add_executable(harness harness.cpp)
target_link_libraries(harness PRIVATE tms_container)
set_property(TARGET harness PROPERTY TMS_SERVES tms_platform)
EOF
    cat >"$tree/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.22)
project(module_graph_fixture LANGUAGES CXX)
include($repo/cmake/Modules.cmake)
add_library(OpenGL::GL INTERFACE IMPORTED)
foreach(folder src/platform src/util/math src/util/data src/util/objects3d src/effects src/scenes
               tools fuzz)
  add_subdirectory(\${folder})
endforeach()
include($repo/cmake/ModuleGraph.cmake)
EOF
}

configured_links=unset
configure() {
    [ "$1" = "$configured_links" ] && return
    local args=(-DLINKS_tms_platform= -DLINKS_tms_math=)
    [ -n "$1" ] && args+=("-D$1")
    cmake -S "$tree" -B "$build" "${args[@]}" >"$work/cmake.log" 2>&1 || {
        cat "$work/cmake.log"
        exit 1
    }
    configured_links=$1
}

# case: expected status | what the output must say ("-": nothing in particular) | extra link
# (NAME=TARGETS, "-": none) | then pairs of file and the line appended to it (a new file is made)
cases=(
    "0|-|-|src/scenes/scene.cpp|#include \"util/data/data.h\""
    "0|-|-|src/scenes/scene.cpp|#include \"util/data/container.h\""
    "1|src/scenes/scene.cpp:2: includes platform/clock.h of tms_platform, which tms_scenes neither is nor links|-|src/scenes/scene.cpp|#include \"platform/clock.h\""
    "0|-|-|tools/inspect.cpp|#include \"effects/effect.h\""
    "1|tools/inspect.cpp:2: includes util/objects3d/objects3d.h of tms_objects3d, which inspect neither|-|tools/inspect.cpp|#include \"util/objects3d/objects3d.h\""
    "1|src/util/math/vector.cpp:2: includes util/objects3d/objects3d.h of tms_objects3d, which tms_math|-|src/util/math/vector.cpp|#include \"util/objects3d/objects3d.h\""
    "0|-|-|src/util/objects3d/objects3d.cpp|#include \"util/math/vector.h\""
    "1|src/platform/clock.cpp:2: includes scenes/scene.h of tms_scenes|-|src/platform/clock.cpp|#include \"scenes/scene.h\""
    "1|src/platform/clock.h:2: includes scenes/scene.h of tms_scenes, which tms_platform|-|src/platform/clock.h|#include <scenes/scene.h>"
    "1|src/util/data/data.cpp:2: includes effects/effect.h|-|src/util/data/data.cpp|  #  include \"effects/effect.h\""
    "0|-|-|src/util/data/data.cpp|// includes \"scenes/scene.h\" only in a comment"
    "0|-|-|src/util/data/container.cpp|#include \"util/data/little_endian.h\""
    "1|src/effects/effect.cpp:2: includes util/data/little_endian.h of tms_container, which tms_effects|-|src/effects/effect.cpp|#include \"util/data/little_endian.h\""
    "1|tools/helper.h:2: includes platform/clock.h of tms_platform, which inspect neither|-|tools/helper.h|#include \"platform/clock.h\""
    "0|-|-|fuzz/harness.cpp|#include \"platform/clock.h\""
    "1|fuzz/harness.cpp:2: includes util/data/data.h of tms_data, which harness|-|fuzz/harness.cpp|#include \"util/data/data.h\""
    "1|src/util/data/stray.h: belongs to no target (list it with the sources of one of tms_container, tms_data)|-|src/util/data/stray.h|#pragma once"
    "1|tms_platform (src/platform) links tms_scenes of src/scenes, a layer above its own|LINKS_tms_platform=tms_scenes"
    "1|links run in a circle: tms_objects3d -> tms_math -> tms_objects3d|LINKS_tms_math=tms_objects3d"
    "0|-|LINKS_tms_platform=tms_platform_extra_outside_library"
)
failures=0
for entry in "${cases[@]}"; do
    IFS='|' read -r -a fields <<<"$entry"
    expected=${fields[0]} says=${fields[1]} links=${fields[2]}
    [ "$links" = "-" ] && links=""
    make_tree
    for ((i = 3; i + 1 < ${#fields[@]}; i += 2)); do
        printf '%s\n' "${fields[i + 1]}" >>"$tree/${fields[i]}"
    done
    configure "$links"
    status=0
    output=$("$check" --graph "$build/module_graph.txt" "$tree" 2>&1) || status=$?
    if [ "$status" != "$expected" ] || { [ "$says" != "-" ] && [[ $output != *"$says"* ]]; }; then
        echo "FAILED: $entry"
        echo "  status $status, expected $expected; output:"
        sed 's/^/    /' <<<"$output"
        failures=$((failures + 1))
    fi
done

# The drawing's source: the graph drawn now passes, a stale one fails.
make_tree
configure ""
drawing=$work/module_graph.dot
python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); import module_graph, module_graph_dot
print(module_graph_dot.dot(module_graph.load(sys.argv[2], sys.argv[3])), end="")' \
    "$repo/scripts" "$tree" "$build/module_graph.txt" >"$drawing"
for stale in no yes; do
    [ "$stale" = yes ] && sed -i '/"tms_scenes" -> "tms_effects"/d' "$drawing"
    status=0
    "$check" --graph "$build/module_graph.txt" --drawing "$drawing" "$tree" >"$work/out" 2>&1 || status=$?
    if [ "$status" != "$([ $stale = yes ] && echo 1 || echo 0)" ]; then
        echo "FAILED: drawing (stale: $stale): status $status"
        cat "$work/out"
        failures=$((failures + 1))
    fi
done

# The module table: as the build declares it passes; each way of saying otherwise fails.
page=$work/architecture.md
table_cases=(
    '0|-|-'
    '1|tms_scenes links data, effects (handed on: effects), not **effects**|s/\*\*effects\*\*, data/**effects**/'
    '1|tms_data links container, platform (handed on: container), not container, platform|s/\*\*container\*\*/container/'
    '1|tms_effects: GL is yes by its links, not no|/tms_effects/s/yes |$/no |/'
    '1|the module table has no row for tms_math|/tms_math/d'
    '1|tms_light is no module of src/ in the build|$a | src/util/light | `tms_light` | lights | | no |'
    '1|tms_container: its folder is src/util/data, not src/util/math|s,src/util/data | `tms_container,src/util/math | `tms_container,'
)
for entry in "${table_cases[@]}"; do
    IFS='|' read -r expected says edit <<<"$entry"
    cat >"$page" <<'EOF'
| Folder | Library | Its one job | Links | GL |
|---|---|---|---|---|
| src/platform | `tms_platform` | services | | no |
| src/util/math | `tms_math` | arithmetic | | no |
| src/util/data | `tms_container` | the format | | no |
| src/util/data | `tms_data` | the datafile | **container**, platform | no |
| src/util/objects3d | `tms_objects3d` | 3D scenes | **math**, data | no |
| src/effects | `tms_effects` | effects | objects3d | yes |
| src/scenes | `tms_scenes` | scenes | **effects**, data | yes |
EOF
    [ "$edit" = "-" ] || sed -i "$edit" "$page"
    status=0
    output=$("$check" --graph "$build/module_graph.txt" --table "$page" "$tree" 2>&1) || status=$?
    if [ "$status" != "$expected" ] || { [ "$says" != "-" ] && [[ $output != *"$says"* ]]; }; then
        echo "FAILED: table case $entry"
        echo "  status $status, expected $expected; output:"
        sed 's/^/    /' <<<"$output"
        failures=$((failures + 1))
    fi
done

total=$((${#cases[@]} + 2 + ${#table_cases[@]}))
echo "$((total - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
