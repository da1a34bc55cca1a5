#!/usr/bin/env bash
# Runs scene_inspect over every COLLADA file of a corpus nobody here wrote (Debian's
# assimp-testmodels) and checks each against the outcome listed below:
#  - a file the reader takes must load, and its cameras, lights and triangles must equal what
#    `assimp info` counts, and its bounds those of the vertices `assimp export -ptv` writes with
#    every node transform applied (that importer also turns the scene to its own unit and up axis,
#    so our box goes through the same turn and scale first);
#  - a file outside the reader's subset must end in the reader's fatal report, exit status 1, with
#    the listed message, and no sanitizer report.
# Usage: collada_corpus.sh SCENE_INSPECT [CORPUS_FOLDER]
set -uo pipefail

inspect=$1
corpus=${2:-/usr/share/assimp/models/Collada}
work=$(mktemp -d "${TMPDIR:-/tmp}/tms-corpus-XXXXXX")
trap 'rm -rf "$work"' EXIT

# file|outcome|what is compared. Outcomes: "load", or the start of the reader's fatal message.
# Comparisons: all (counts and bounds), counts (no bounds), lights (cameras and lights only).
expectations=(
    "COLLADA_triangulate.dae|load|all"
    "Cinema4D.dae|load|all"
    "cube_triangulate.dae|load|all"
    "duck_triangulate.dae|load|all"
    "kwxport_test_vcolors.dae|load|all"
    "regr01.dae|load|all"
    "sphere_triangulate.dae|load|all"
    "cube_with_2UVs.DAE|load|all"
    # Numbers written with decimal commas ("1,450607"): C's conversions stop at the comma, so the
    # reader's geometry is not the one the other importer reads; only the counts compare.
    "earthCylindrical.DAE|load|counts"
    "teapots.DAE|load|counts"
    # <instance_node> is not in the subset and is skipped, so the instanced copy is missing from
    # the bounds; the other importer also counts a lines primitive the reader ignores as a mesh.
    "teapot_instancenodes.DAE|load|counts"
    # Only lights: the other importer makes a stand-in mesh for a scene without one.
    "lights.dae|load|lights"
    # <polylist> primitives only.
    "COLLADA.dae|Found neither triangles nor polygons in mesh floor-lib"
    "ConcavePolygon.dae|Found neither triangles nor polygons in mesh mesh_object_lib"
    "box_nested_animation.dae|Found neither triangles nor polygons in mesh cube-mesh"
    "cube_UTF8BOM.dae|Found neither triangles nor polygons in mesh box-lib"
    "cube_emptyTags.dae|Found neither triangles nor polygons in mesh box-lib"
    "cube_xmlspecialchars.dae|Found neither triangles nor polygons in mesh \"&<box-lib>&\""
    "duck.dae|Found neither triangles nor polygons in mesh lod3spshape-lib"
    "sphere.dae|Found neither triangles nor polygons in mesh psphereshape1-lib"
    "anims_with_full_rotations_between_keys.DAE|Found neither triangles nor polygons in mesh box001-lib"
    # <tristrips> primitives only.
    "cube_tristrips.dae|Found neither triangles nor polygons in mesh bluesg"
    # An orthographic camera.
    "cameras.dae|No camera perspective info found for camera camera_002-camera"
    # A whole-transform channel ("armature/transform"), not a rotation, translation or matrix.
    "library_animation_clips.dae|Unknown animation target armature/transform"
    # UTF-16 text, which the XML parser does not read.
    "cube_UTF16LE.dae|Could not load $corpus/cube_UTF16LE.dae. Error='Error document empty.'"
)

failed_files=" "
failed=0
fail() {
    echo "FAIL $1: $2"
    case "$failed_files" in *" $1 "*) ;; *) failed_files+="$1 "; failed=$((failed + 1));; esac
}

# The value after "<name>" on the line of scene_inspect's output that starts with it.
field() { awk -v name="$1" '$1 == name { $1 = ""; sub(/^ /, ""); print; exit }' "$2"; }
# The number after "<label>:" in `assimp info` output.
assimp_count() { awk -v label="$1:" '$1 == label { print $2; exit }' "$2"; }

# Our box in the other importer's frame: scaled by the document's unit and turned to Y up.
converted_bounds() {
    local file=$1 bounds=$2 meter up
    meter=$(grep -o '<unit[^>]*meter="[^"]*"' "$file" | head -1 | sed 's/.*meter="\([^"]*\)"/\1/')
    up=$(grep -o '<up_axis>[^<]*' "$file" | head -1 | sed 's/<up_axis>//')
    awk -v b="$bounds" -v meter="${meter:-1}" -v up="${up:-Y_UP}" 'BEGIN {
        split(b, v, " ")
        for (i = 1; i <= 6; i++) v[i] *= meter
        if (up == "Z_UP") {  # (x, y, z) -> (x, z, -y)
            y0 = v[2]; y1 = v[5]; v[2] = v[3]; v[5] = v[6]; v[3] = -y1; v[6] = -y0
        } else if (up == "X_UP") {  # (x, y, z) -> (-y, x, z)
            x0 = v[1]; x1 = v[4]; v[1] = -v[5]; v[4] = -v[2]; v[2] = x0; v[5] = x1
        }
        printf "%.6g %.6g %.6g %.6g %.6g %.6g\n", v[1], v[2], v[3], v[4], v[5], v[6]
    }'
}

# The box of the vertices of an OBJ file.
obj_bounds() {
    awk '$1 == "v" {
        for (i = 1; i <= 3; i++) {
            x = $(i + 1) + 0
            if (n == 0 || x < lo[i]) lo[i] = x
            if (n == 0 || x > hi[i]) hi[i] = x
        }
        n++
    } END { printf "%.6g %.6g %.6g %.6g %.6g %.6g\n", lo[1], lo[2], lo[3], hi[1], hi[2], hi[3] }' "$1"
}

# Equal within a thousandth of the box's largest extent.
boxes_agree() {
    awk -v a="$1" -v b="$2" 'BEGIN {
        split(a, p, " "); split(b, q, " ")
        size = 0
        for (i = 1; i <= 3; i++) if (q[i + 3] - q[i] > size) size = q[i + 3] - q[i]
        for (i = 1; i <= 6; i++) {
            d = p[i] - q[i]; if (d < 0) d = -d
            if (d > size * 1e-3 + 1e-6) exit 1
        }
    }'
}

listed=" "
loaded=0
refused=0
for entry in "${expectations[@]}"; do
    IFS='|' read -r name outcome compare <<<"$entry"
    listed+="$name "
    file="$corpus/$name"
    [ -f "$file" ] || { fail "$name" "not in the corpus"; continue; }
    env -u DISPLAY "$inspect" "$file" >"$work/out" 2>"$work/err"
    status=$?
    if grep -qE 'AddressSanitizer|LeakSanitizer|runtime error:' "$work/err"; then
        fail "$name" "sanitizer report: $(grep -m1 -E 'Sanitizer|runtime error:' "$work/err")"
        continue
    fi
    if [ "$outcome" != load ]; then
        refused=$((refused + 1))
        if [ "$status" -ne 1 ]; then
            fail "$name" "exit status $status, expected the fatal report's 1"
        elif ! head -1 "$work/err" | grep -q '^Error in file src\\util\\objects3d\\dae_loader'; then
            fail "$name" "no report from the reader: $(head -1 "$work/err")"
        elif ! grep -qF -- "$outcome" "$work/err"; then
            fail "$name" "report is not \"$outcome\": $(sed -n 3p "$work/err")"
        fi
        continue
    fi

    loaded=$((loaded + 1))
    if [ "$status" -ne 0 ]; then
        fail "$name" "did not load: $(sed -n 3p "$work/err")"
        continue
    fi
    assimp info "$file" >"$work/info" 2>/dev/null || { fail "$name" "assimp info failed"; continue; }
    for kind in cameras lights triangles; do
        [ "$kind" = triangles ] && [ "$compare" = lights ] && continue
        label=$kind
        [ "$kind" = cameras ] && label=Cameras
        [ "$kind" = lights ] && label=Lights
        [ "$kind" = triangles ] && label=Faces
        ours=$(field "$kind" "$work/out")
        theirs=$(assimp_count "$label" "$work/info")
        [ "$ours" = "$theirs" ] || fail "$name" "$kind $ours, assimp counts $theirs"
    done
    if [ "$compare" = all ]; then
        assimp export "$file" "$work/scene.obj" -ptv >/dev/null 2>&1 || { fail "$name" "assimp export failed"; continue; }
        ours=$(converted_bounds "$file" "$(field bounds "$work/out")")
        theirs=$(obj_bounds "$work/scene.obj")
        boxes_agree "$ours" "$theirs" || fail "$name" "bounds $ours, assimp's vertices span $theirs"
        [ -n "${CORPUS_VERBOSE:-}" ] && echo "$name: ours $ours, theirs $theirs"
    fi
done

# A file the table does not know is a change of the corpus that wants a look.
for file in "$corpus"/*.[dD][aA][eE]; do
    case "$listed" in *" $(basename "$file") "*) ;; *) fail "$(basename "$file")" "not in the table";; esac
done

echo "corpus: $loaded loaded, $refused refused"
echo "$((loaded + refused - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
