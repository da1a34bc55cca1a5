#!/usr/bin/env bash
# The capture runner on a machine without a display: it draws on a private X server of its own,
# writes two seconds of the show with its sound as one AVI file that an independent reader (ffprobe,
# ffmpeg) accepts, stops that server, and leaves no temporary file.
set -euo pipefail
source "$TMS_E2E_LIB"

unset DISPLAY
readonly video="$workdir/out/Tarvolin Moth System.01.avi"
run_render --size 320x180 --to 2 --output out
expect_render_status 0
[ -f "$video" ] || fail "no video file"
expect_no_temp_files

probe() { ffprobe -v error -select_streams "$1" -count_frames -show_entries "stream=$2" -of csv=p=0 "$video"; }
[ "$(probe v codec_type,codec_name,width,height,r_frame_rate)" = "mjpeg,video,320,180,30/1" ] ||
    fail "video stream: $(probe v codec_type,codec_name,width,height,r_frame_rate)"
frames=$(probe v nb_read_frames)
[ "$frames" -ge 59 ] && [ "$frames" -le 61 ] || fail "$frames frames, expected 60 +- 1"
[ "$(probe a codec_type,codec_name,sample_rate,channels)" = "pcm_s16le,audio,44100,2" ] ||
    fail "sound stream: $(probe a codec_type,codec_name,sample_rate,channels)"
# The sound lasts as long as the pictures: 1470 sample frames for each.
samples=$(ffmpeg -v error -i "$video" -map 0:a -f s16le - | wc -c)
[ "$samples" -eq $((frames * 1470 * 4)) ] || fail "$samples bytes of sound for $frames frames"

# The log of the run, as the show's capture writes it (stderr is no terminal: no progress bar): its
# lines stamped with the local date and time.
grep -qE '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}:[0-9]{3} Dumping to video file ' "$artifacts/stdout.txt" ||
    fail "the start line is no log line"
[ "$(grep -c 'Dumped frame' "$artifacts/stdout.txt")" -eq "$(grep -cE '^[0-9-]{10} [0-9:]{12} Dumped frame' "$artifacts/stdout.txt")" ] ||
    fail "a frame's line is no log line"
log_lines | grep -qxF 'Dumping to video file Tarvolin Moth System.avi' || fail "no start line"
[ "$(log_lines | grep -c '^Dumped frame [0-9]* and wrote 2940 samples of audio$')" -eq "$frames" ] ||
    fail "not one log line per frame"
log_lines | grep -qxF 'Finished AVI writing' || fail "no end line"

# The last frame, for a look.
ffmpeg -v error -i "$video" -vf "select=eq(n\,$((frames - 1)))" -frames:v 1 "$artifacts/last_frame.png"
[ -s "$artifacts/last_frame.png" ] || fail "no frame extracted"
