#!/usr/bin/env bash
# The frames never depend on the desktop. Three renders of the same range at the same size and
# seed: without a display (a private server); with a display whose screen (160x120) is smaller
# than the video (320x180), by default (the private server all the same); and on that display with
# --display (an off-screen picture of the video's size, multisampled as the window is). The first
# two give the same frames, byte for byte. The off-screen picture shows the same frame too, but
# llvmpipe rasterizes a window upside down and a framebuffer object the right way up, so edges
# and tiny sprites take other samples: at the wall of screens (the range below, all thin edges)
# 33 dB, in flat scenes 43 to 65 dB. A picture that followed the small screen, or moved by a
# pixel, falls far below 30 dB.
set -euo pipefail
source "$TMS_E2E_LIB"

readonly with_xvfb=$(cd "$(dirname "$0")/../.." && pwd)/tools/with-xvfb
range=(--size 320x180 --codec raw --seed 1 --from 80.9 --to 81.2)
unset DISPLAY
run_render "${range[@]}" --output private
expect_render_status 0

# On a small screen: the test's own commands run there, with the runner among them.
on_small_screen() { TMS_XVFB_SCREEN=160x120x24 "$with_xvfb" "$@"; }
export TMS_RENDER workdir show_tmpdir artifacts
run_on_display() {
    local folder=$1
    shift
    on_small_screen bash -c '
        xdpyinfo | grep -q "dimensions: *160x120 pixels" || { echo "the screen is not 160x120" >&2; exit 3; }
        cd "$workdir" && TMPDIR="$show_tmpdir" "$TMS_RENDER" "$@" --output "$0"' "$folder" "$@" \
        >"$artifacts/$folder.stdout.txt" 2>"$artifacts/$folder.stderr.txt" ||
        fail "$folder: status $?: $(tail -3 "$artifacts/$folder.stderr.txt")"
}
run_on_display default "${range[@]}"
run_on_display offscreen "${range[@]}" --display
grep -q 'Finished AVI writing' "$artifacts/offscreen.stdout.txt" || fail "the --display run did not finish"

frames_of() {
    ffmpeg -v error -i "$workdir/$1/Tarvolin Moth System.01.avi" -map 0:v -f framemd5 - | grep -v '^#'
}
frames_of private >"$artifacts/private.framemd5"
[ "$(wc -l <"$artifacts/private.framemd5")" -eq 9 ] || fail "$(wc -l <"$artifacts/private.framemd5") frames, expected 9"
frames_of default >"$artifacts/default.framemd5"
cmp -s "$artifacts/private.framemd5" "$artifacts/default.framemd5" ||
    fail "with a display, the default run's frames differ from the private display's"
ffmpeg -hide_banner -i "$workdir/offscreen/Tarvolin Moth System.01.avi" \
    -i "$workdir/private/Tarvolin Moth System.01.avi" -lavfi psnr -f null - 2>&1 |
    grep -o 'PSNR.*' | tee "$artifacts/offscreen_psnr.txt"
ffmpeg -v error -i "$workdir/offscreen/Tarvolin Moth System.01.avi" -i "$workdir/private/Tarvolin Moth System.01.avi" \
    -lavfi psnr=stats_file="$artifacts/offscreen_psnr_frames.txt" -f null -
[ "$(wc -l <"$artifacts/offscreen_psnr_frames.txt")" -eq 9 ] || fail "not 9 frames compared"
worst=$(awk '{ for (i = 1; i <= NF; i++) if ($i ~ /^psnr_avg:/) { v = substr($i, 10); if (min == "" || v < min) min = v } }
    END { print min }' "$artifacts/offscreen_psnr_frames.txt")
check "$worst >= 30" "--display: the worst frame is $worst dB from the private display's"

ffmpeg -v error -i "$workdir/offscreen/Tarvolin Moth System.01.avi" -vf "select=eq(n\,8)" -frames:v 1 \
    "$artifacts/offscreen_last_frame.png"
expect_no_temp_files
