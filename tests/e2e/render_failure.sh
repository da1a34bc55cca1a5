#!/usr/bin/env bash
# Every failure of the capture runner ends it with one line on stderr naming what failed and the
# system's reason, status 1, and no video file left that cannot be played (nor a temporary file):
#   folder     the output's folder cannot be made (a file stands where a folder should be)
#   open       the file cannot be created (a folder the runner may not write to)
#   write      the first writes fail (a disk that takes no more bytes)
#   finish     the finish fails after every frame was written: a file-size limit that lets the 30
#              frames through and stops the index written after them
#   container  the container is damaged (cut short)
#   display    no private display can be had (no Xvfb on the PATH)
# With "on_display" the run has an X display as on a desktop: it must not wait for a box there.
# Usage: render_failure.sh CASE [on_display]
set -euo pipefail
source "$TMS_E2E_LIB"

case=$1
[ "${2:-}" = on_display ] || unset DISPLAY
if [ -n "${DISPLAY:-}" ] && [ -n "$(xdotool search --onlyvisible --name . 2>/dev/null)" ]; then
    fail "a window is on the display before the run"
fi
mkdir -p "$workdir/out"
out=$workdir/out
case $case in
folder)
    touch "$workdir/not-a-folder"
    arguments=(--output "$workdir/not-a-folder/videos/")
    what="$workdir/not-a-folder/videos/"
    reason='cannot make the folder: Not a directory'
    ;;
open)
    lock_output_folder "$out"
    arguments=(--output out/clip.avi)
    what="$out/clip.avi"
    reason='cannot create the file: Permission denied'
    ;;
write)
    ln -s /dev/full "$out/clip.avi"
    arguments=(--codec raw --output out/clip.avi --overwrite)
    what="$out/clip.avi"
    reason='cannot write the file: No space left on device'
    ;;
finish)
    # 30 raw frames of 320x180 with their sound end at byte 1036 + 30 x (172808 + 5888) = 5361916;
    # the index after them ends at 5362884: a limit of 5237 KiB (5362688 bytes) falls between.
    render_prefix=(bash -c 'trap "" XFSZ; ulimit -f 5237; exec "$@"' limit)
    arguments=(--codec raw --output out/clip.avi)
    what="$out/clip.avi"
    reason='cannot finish the file: File too large'
    ;;
container)
    rm "$workdir/data.trv"
    head -c 300000 "$PWD/data.trv" >"$workdir/data.trv"
    arguments=(--output out/clip.avi)
    what="$workdir/data.trv"
    reason='Compressed datafile body ends before its'
    ;;
display)
    mkdir -p "$workdir/no-xvfb"
    render_prefix=(env PATH="$workdir/no-xvfb")
    arguments=(--output out/clip.avi)
    what='no private display'
    reason='Xvfb did not start (is the xvfb package installed?)'
    ;;
*) fail "unknown case $case" ;;
esac

started=$(date +%s)
run_render --size 320x180 --to 1 "${arguments[@]}"
expect_render_status 1
[ $(($(date +%s) - started)) -lt 60 ] || fail "the run took a minute: did it wait for somebody?"
[ "$(wc -l <"$artifacts/stderr.txt")" -eq 1 ] || fail "not one line on stderr"
line=$(cat "$artifacts/stderr.txt")
[[ "$line" == "tarvolin-render: $what: $reason"* ]] || fail "stderr: $line"
if [ "$case" = finish ]; then
    [ "$(log_lines | grep -c '^Dumped frame')" -eq 30 ] || fail "not every frame was written"
fi
log_lines | grep -q '^Finished AVI writing' && fail "logged as finished"
log_lines | grep -q '^Video written' && fail "told of a video written"
left=$(find "$out" -mindepth 1 ! -type l)
[ -z "$left" ] || fail "files left: $left"
expect_no_temp_files
[ -z "${DISPLAY:-}" ] || [ -z "$(xdotool search --onlyvisible --name . 2>/dev/null)" ] || fail "a window is left"
