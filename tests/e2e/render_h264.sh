#!/usr/bin/env bash
# --codec h264 writes one MP4 ready to share: one H.264 stream in yuv420p at exactly 30 frames per
# second holding every frame rendered, one AAC stream of 44.1 kHz stereo lasting as long as the
# pictures, the index before the media data. Against the same frames captured uncompressed, the
# pictures come close (PSNR) and the sound is the track's, in step with them (cross-correlation).
set -euo pipefail
source "$TMS_E2E_LIB"

unset DISPLAY
# Three seconds of the hopping floor: colour, motion and music.
readonly range=(--size 320x180 --from 30 --to 33) frames=90
readonly video="$workdir/mp4/Tarvolin Moth System.mp4" raw="$workdir/raw/Tarvolin Moth System.01.avi"
run_render "${range[@]}" --codec raw --output raw
expect_render_status 0
run_render "${range[@]}" --codec h264 --output mp4
expect_render_status 0
expect_no_temp_files
[ "$(ls -A "$workdir/mp4")" = "Tarvolin Moth System.mp4" ] || fail "files written: $(ls -A "$workdir/mp4")"
log_lines | grep -qxF 'Dumping to video file Tarvolin Moth System.mp4' || fail "no start line"
log_lines | grep -qxF 'Finished MP4 writing' || fail "no end line"
grep -qx 'Video written to .*/mp4: Tarvolin Moth System\.mp4' "$artifacts/stdout.txt" || fail "no line naming the file"

streams=$(ffprobe -v error -show_entries stream=codec_type -of csv=p=0 "$video" | tr '\n' ' ')
[ "$streams" = "video audio " ] || fail "streams: $streams"
probe() { ffprobe -v error -select_streams "$1" -count_frames -show_entries "stream=$2" -of csv=p=0 "$video"; }
[ "$(probe v codec_name,width,height,pix_fmt,r_frame_rate,avg_frame_rate,nb_read_frames)" = \
    "h264,320,180,yuv420p,30/1,30/1,$frames" ] ||
    fail "video stream: $(probe v codec_name,width,height,pix_fmt,r_frame_rate,avg_frame_rate,nb_read_frames)"
[ "$(probe a codec_name,sample_rate,channels)" = "aac,44100,2" ] || fail "sound stream: $(probe a codec_name,sample_rate,channels)"
# Within one AAC frame of 1024 samples, in the stream's duration and in the samples a player decodes.
sound=$(probe a duration) pictures=$(probe v duration)
check "$sound - $pictures <= 1024 / 44100 && $pictures - $sound <= 1024 / 44100" \
    "sound of $sound s for pictures of $pictures s"
samples=$(($(ffmpeg -v error -i "$video" -map 0:a -f s16le - | wc -c) / 4))
check "$samples - $frames * 1470 < 1024 && $frames * 1470 - $samples < 1024" "$samples samples decoded for $frames frames"
# Top-level boxes in file order: the index (moov) comes before the media data (mdat).
boxes=$(ffprobe -v trace "$video" 2>&1 | sed -n "s/.*type:'\([a-z0-9 ]*\)' parent:'root'.*/\1/p" | tr '\n' ' ')
[[ "$boxes" == "ftyp moov "*mdat* ]] || fail "boxes in the file: $boxes"

# Pictures: the uncompressed frames take the file's conversion (BT.709, video range, 4:2:0), so the
# measure is the encoder's loss over every frame (the 4:2:0 colour planes alone cost the red
# channel some 4 dB at this size).
ffmpeg -hide_banner -i "$raw" -i "$video" -lavfi \
    "[0:v]scale=out_color_matrix=bt709:out_range=tv:flags=bicubic+accurate_rnd,format=yuv420p[raw];[raw][1:v]psnr=stats_file=$artifacts/psnr.txt" \
    -f null - 2>&1 | grep -o 'PSNR y:.*' >"$artifacts/psnr_summary.txt" || fail "no PSNR figures"
[ "$(wc -l <"$artifacts/psnr.txt")" -eq "$frames" ] || fail "PSNR of $(wc -l <"$artifacts/psnr.txt") frames"
lowest=$(sed -n 's/.* min:\([0-9.]*\) .*/\1/p' "$artifacts/psnr_summary.txt")
check "$lowest >= 38" "the worst frame has a PSNR of $lowest dB: $(cat "$artifacts/psnr_summary.txt")"

# Sound: one second of the decoded AAC (mono, 11025 Hz: a lag is found to 4 samples of the track)
# correlates best with the uncompressed capture's sound at lag 0, closely.
mono() { ffmpeg -v error -i "$1" -map 0:a -ac 1 -ar 11025 -f s16le - | od -An -v -td2 -w2; }
mono "$raw" >"$artifacts/raw_sound.txt"
mono "$video" >"$artifacts/mp4_sound.txt"
read -r lag correlation < <(awk -v start=5512 -v count=11025 -v range=400 '
    NR == FNR { a[FNR - 1] = $1; next }
    { b[FNR - 1] = $1 }
    END {
        for (i = start; i < start + count; ++i) aa += a[i] * a[i]
        best = -2
        for (lag = -range; lag <= range; ++lag) {
            ab = 0; bb = 0
            for (i = start; i < start + count; ++i) { y = b[i + lag]; ab += a[i] * y; bb += y * y }
            r = bb > 0 ? ab / sqrt(aa * bb) : 0
            if (r > best) { best = r; at = lag }
        }
        print at, best
    }' "$artifacts/raw_sound.txt" "$artifacts/mp4_sound.txt")
[ "$lag" -eq 0 ] || fail "the sound lags the pictures by $lag samples at 11025 Hz (correlation $correlation)"
check "$correlation >= 0.99" "the sound correlates with the track's by only $correlation"
