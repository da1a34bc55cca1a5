#!/usr/bin/env bash
# An MP4 capture that fails ends the run with one line on stderr naming the file and the reason,
# status 1, and neither the unfinished MP4 (unplayable without its index) nor a temporary file left:
#   locked        an output folder the runner may not write to
#   full          a disk that takes no more bytes (the file's header fails)
#   odd_size      a size the H.264 encoder refuses (yuv420p halves both sides: the width must be even)
#   limit_writing a file size limit the MP4 reaches while frames are written
#   limit_finish  ... that it reaches as it is finished: the encoder holds back its first 40-odd
#                 frames to look ahead, so a shorter capture writes nothing but its header before
# The limit (600 KB) lies above the run's temporary files (the largest asset is under 500 KB); the
# largest quality makes the frames large.
set -euo pipefail
source "$TMS_E2E_LIB"

unset DISPLAY
readonly name='Tarvolin Moth System.mp4'
mkdir -p "$workdir/out"
case $1 in
locked)
    lock_output_folder "$workdir/out"
    run_render --size 320x180 --to 1 --codec h264 --output out
    reason='cannot create the file: Permission denied'
    ;;
full)
    ln -s /dev/full "$workdir/out/$name"
    run_render --size 320x180 --to 2 --codec h264 --output out --overwrite
    reason='No space left on device'
    ;;
odd_size)
    run_render --size 321x180 --to 1 --codec h264 --output out
    reason='the H.264 encoder refused the settings: Generic error in an external library (width not divisible by 2 (321x180))'
    ;;
limit_writing | limit_finish)
    render_prefix=(bash -c 'trap "" XFSZ; ulimit -f 600; exec "$@"' limit)
    if [ "$1" = limit_writing ]; then
        run_render --size 320x180 --from 30 --to 35 --quality 100 --codec h264 --output out
        log_lines | grep -q '^  Finished dumping' && fail "the last frame was written"
    else
        run_render --size 640x360 --from 30 --to 31 --quality 100 --codec h264 --output out
        log_lines | grep -q '^  Finished dumping' || fail "not every frame was written"
    fi
    log_lines | grep -q '^Dumped frame' || fail "no frame was written"
    reason='cannot write the file: File too large'
    ;;
esac
log_lines | grep -q '^Finished MP4 writing' && fail "logged as finished"
expect_render_status 1
[ "$(wc -l <"$artifacts/stderr.txt")" -eq 1 ] || fail "not one line on stderr"
line=$(cat "$artifacts/stderr.txt")
[[ "$line" == "tarvolin-render: $workdir/out/$name: "*"$reason"* ]] || fail "stderr: $line"
[ -z "$(ls -A "$workdir/out")" ] || fail "files left: $(ls -A "$workdir/out")"
expect_no_temp_files
