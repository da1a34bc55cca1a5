#!/usr/bin/env bash
# The sound-system model through scene_inspect and through an independent importer (`assimp
# info`): both read three cameras, two lights and the same meshes and triangles, and the tree holds
# the parts the show names.
# Usage: sound_system_inspect.sh SCENE_INSPECT MODEL_FILE
set -uo pipefail

inspect=$1
model=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/tms-model-XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $1"; failed=1; }

"$inspect" --tree "$model" > "$work/ours" 2> "$work/ours.err" || { cat "$work/ours.err"; fail "scene_inspect refused the model"; }
assimp info "$model" > "$work/theirs" 2>&1 || fail "assimp refused the model"

field() { awk -v name="$1" '$1 == name { print $2; exit }' "$work/ours"; }
assimp_count() { awk -v label="$1:" '$1 == label { print $2; exit }' "$work/theirs"; }

check() {  # what ours theirs
    if [ -z "$2" ] || [ "$2" != "$3" ]; then fail "$1: scene_inspect says '$2', assimp says '$3'"; fi
}
[ "$(field cameras)" = 3 ] || fail "cameras: $(field cameras), not 3"
[ "$(field lights)" -ge 2 ] 2> /dev/null || fail "lights: $(field lights), fewer than 2"
check cameras "$(field cameras)" "$(assimp_count Cameras)"
check lights "$(field lights)" "$(assimp_count Lights)"
check "objects/meshes" "$(field objects)" "$(assimp_count Meshes)"
check triangles "$(field triangles)" "$(assimp_count Faces)"
# Materials: ours counts the reader's built-in one as well.
check materials "$(( $(field materials) - 1 ))" "$(assimp_count Materials)"
check bones 2 "$(assimp_count Bones)"

for name in big_screen_poles canvas speaker_stack_left speaker_stack_right amplifier mixing_desk flag_root flag_tip; do
    grep -Eq "^ *$name \(objects" "$work/ours" || fail "no node $name in the tree"
done

if [ "$failed" = 0 ]; then echo "sound-system model: $(field objects) objects, $(field triangles) triangles agree"; fi
exit "$failed"
