/*
 * Writes an MP4 with H.264 video and AAC sound through FFmpeg. open sets up the container, both
 * encoders, the colour converter and the resampler, then writes the header. write_video_frame
 * converts bottom-up BGR24 pictures to yuv420p and encodes them. write_audio resamples 16-bit PCM
 * into a queue that is drained in whole AAC frames. finish flushes the sound, then the video, then
 * writes the trailer. State moves through a phase: the first failure releases every FFmpeg object,
 * discards the partial file through file_in_progress, and is returned again to every later call.
 */
#include "platform/video_file_mp4.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/file_in_progress.h"

namespace platform {
namespace {

const char* const VIDEO_ENCODER = "libx264";
const char* const X264_PRESET = "medium";
const char* const SOUND_ENCODER = "aac";  // FFmpeg's own
constexpr int SOUND_RATE = 44100;
constexpr int SOUND_CHANNELS = 2;
constexpr int64_t SOUND_BIT_RATE = 192000;

// The last error FFmpeg logged on this thread: x264, for one, says why it refuses a size only in
// its log, while the call itself returns "Invalid argument".
thread_local std::string logged_error;

// Only messages at error level or more severe are kept, since lower AV_LOG values are more severe.
// Messages are cut to 511 characters, and trailing newlines and spaces are trimmed. A line that
// ends up empty leaves the previous error in place.
void keep_logged_errors(void*, int level, const char* format, va_list arguments) {
    if (level > AV_LOG_ERROR) return;
    char line[512];
    std::vsnprintf(line, sizeof line, format, arguments);
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    if (!text.empty()) logged_error = text;
}

void take_over_log() {
    static std::once_flag once;
    // The log callback is process-wide, so it is installed once; the thread_local string keeps
    // each thread's last error apart.
    std::call_once(once, [] { av_log_set_callback(keep_logged_errors); });
}

// "<what>: <FFmpeg's text for code> (<what it logged>)".
std::string reason(const std::string& what, int code) {
    // For example, reason("cannot write the file", AVERROR(ENOSPC)) with nothing logged gives
    // "cannot write the file: No space left on device".
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    std::string result = what + ": " + text;
    if (!logged_error.empty()) result += " (" + logged_error + ")";
    // Each logged message is consumed by one reason, so a later failure cannot repeat a stale one;
    // the public calls also clear it before they start.
    logged_error.clear();
    return result;
}

}  // namespace

struct VideoFileMp4::State {
    // CLOSED until open succeeds, OPEN while pictures and sound may be written, FINISHED after a
    // good finish, FAILED after the first error. Nothing leads back to CLOSED, so one object
    // writes at most one file.
    enum class Phase { CLOSED, OPEN, FINISHED, FAILED };
    Phase phase = Phase::CLOSED;
    std::string path, failure;
    FileInProgress file_in_progress;  // removed unless finished
    int width = 0, height = 0;
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* sound = nullptr;
    AVStream* video_stream = nullptr;
    AVStream* sound_stream = nullptr;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    AVAudioFifo* fifo = nullptr;  // converted sound waiting for a whole AAC frame
    AVFrame* picture = nullptr;
    AVFrame* sound_frame = nullptr;
    AVPacket* packet = nullptr;
    // One float plane per output channel, filled by the resampler before the samples are copied
    // into the queue. The planes only ever grow, to the largest bound seen.
    std::vector<float> converted[SOUND_CHANNELS];
    // Presentation timestamps: the video time base is 1/fps and the sound time base is 1/44100, so
    // each picture's pts is its index and each sound frame's pts is the count of samples before
    // it.
    int64_t next_frame = 0;   // in frames
    int64_t next_sample = 0;  // in sample frames at SOUND_RATE

    ~State() { release(); }

    // Each step accepts an already released member and leaves it null, so release may run more
    // than once: from fail, from finish, and again from the destructor. The file's I/O context is
    // closed before the format context is freed, because freeing the context does not close it.
    void release() {
        if (format) {
            if (format->pb) avio_closep(&format->pb);
            avformat_free_context(format);
            format = nullptr;
        }
        avcodec_free_context(&video);
        avcodec_free_context(&sound);
        sws_freeContext(scaler);
        scaler = nullptr;
        swr_free(&resampler);
        if (fifo) av_audio_fifo_free(fifo);
        fifo = nullptr;
        av_frame_free(&picture);
        av_frame_free(&sound_frame);
        av_packet_free(&packet);
    }

    // Ends the file for good. Its index is written last, by the finish, which then moves it in front
    // of the media data: a file that fails before that cannot be played, so it is removed.
    std::string fail(const std::string& why) {
        // Only the first reason is kept, so later calls report the original cause rather than a
        // follow-on error.
        if (phase == Phase::FAILED) return failure;
        failure = why;
        phase = Phase::FAILED;
        release();
        file_in_progress.discard();
        return failure;
    }

    std::string not_open() const { return phase == Phase::FAILED ? failure : "the file is not open"; }

    AVStream* add_stream(const AVCodecContext* codec) {
        AVStream* stream = avformat_new_stream(format, nullptr);
        // The parameters are copied only after avcodec_open2, because the opened encoder is what
        // fills in extradata for the global header.
        if (!stream || avcodec_parameters_from_context(stream->codecpar, codec) < 0) return nullptr;
        // Writing the header may replace this time base, so packets are rescaled to
        // stream->time_base when they are written instead of assuming it is still the codec's.
        stream->time_base = codec->time_base;
        return stream;
    }

    std::string open_video(int frames_per_second, int crf) {
        const AVCodec* codec = avcodec_find_encoder_by_name(VIDEO_ENCODER);
        if (!codec) return "this FFmpeg has no H.264 encoder (libx264)";
        video = avcodec_alloc_context3(codec);
        if (!video) return reason("cannot set up the H.264 encoder", AVERROR(ENOMEM));
        video->width = width;
        video->height = height;
        video->pix_fmt = AV_PIX_FMT_YUV420P;
        // With a time base of 1/fps, a picture's pts is its frame number: at 30 fps, picture 90
        // has pts 90, which is 3 s.
        video->time_base = AVRational{1, frames_per_second};
        video->framerate = AVRational{frames_per_second, 1};
        // What players assume for HD, said in the stream so that every size looks the same.
        video->color_range = AVCOL_RANGE_MPEG;
        video->colorspace = AVCOL_SPC_BT709;
        video->color_primaries = AVCOL_PRI_BT709;
        video->color_trc = AVCOL_TRC_BT709;
        // When the container wants global headers, the encoder must put its stream headers in
        // extradata instead of repeating them in the packets.
        if (format->oformat->flags & AVFMT_GLOBALHEADER) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        AVDictionary* options = nullptr;
        av_dict_set(&options, "preset", X264_PRESET, 0);
        // crf is always within MIN_CRF..MAX_CRF here, because open checks it before calling this.
        av_dict_set_int(&options, "crf", crf, 0);
        const int result = avcodec_open2(video, codec, &options);
        av_dict_free(&options);
        if (result < 0) return reason("the H.264 encoder refused the settings", result);
        video_stream = add_stream(video);
        if (!video_stream) return "cannot add the video stream";
        video_stream->avg_frame_rate = video_stream->r_frame_rate = video->framerate;

        picture = av_frame_alloc();
        if (!picture) return reason("cannot set up the pictures", AVERROR(ENOMEM));
        picture->format = video->pix_fmt;
        picture->width = width;
        picture->height = height;
        // An alignment of 0 lets FFmpeg choose one for the current CPU, so linesize may be larger
        // than the picture width.
        if (const int got = av_frame_get_buffer(picture, 0); got < 0)
            return reason("cannot set up the pictures", got);
        // The input and output sizes are equal, so the scaler only converts from BGR24 to yuv420p.
        scaler =
            sws_getContext(width, height, AV_PIX_FMT_BGR24, width, height, AV_PIX_FMT_YUV420P,
                           SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INP, nullptr, nullptr, nullptr);
        if (!scaler) return "cannot convert the pictures to yuv420p";
        const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
        // The arguments are the BT.709 matrix on both sides, source range 1 (full-range RGB),
        // destination range 0 (limited, matching AVCOL_RANGE_MPEG), brightness 0, and contrast and
        // saturation 1 << 16, which is 1.0 in 16.16 fixed point.
        sws_setColorspaceDetails(scaler, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
        return {};
    }

    std::string open_sound(const WaveFormat& input) {
        // Only uncompressed 16-bit PCM with 1 or 2 channels is accepted. The rate must fit in an
        // int, because the resampler takes it as one.
        if (input.format_tag != 1 || input.bits_per_sample != 16 || input.channels < 1 ||
            input.channels > 2 || input.samples_per_second == 0 || input.samples_per_second > INT_MAX)
            return "the sound is not 16-bit PCM in 1 or 2 channels";
        const AVCodec* codec = avcodec_find_encoder_by_name(SOUND_ENCODER);
        if (!codec) return "this FFmpeg has no AAC encoder";
        sound = avcodec_alloc_context3(codec);
        if (!sound) return reason("cannot set up the AAC encoder", AVERROR(ENOMEM));
        sound->sample_fmt = AV_SAMPLE_FMT_FLTP;
        sound->sample_rate = SOUND_RATE;
        // Two channels give the default stereo layout, which is also the layout the sound frames
        // copy.
        av_channel_layout_default(&sound->ch_layout, SOUND_CHANNELS);
        sound->bit_rate = SOUND_BIT_RATE;
        sound->time_base = AVRational{1, SOUND_RATE};
        if (format->oformat->flags & AVFMT_GLOBALHEADER) sound->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        int result = avcodec_open2(sound, codec, nullptr);
        if (result < 0) return reason("the AAC encoder refused the settings", result);
        sound_stream = add_stream(sound);
        if (!sound_stream) return "cannot add the sound stream";

        AVChannelLayout layout{};
        av_channel_layout_default(&layout, input.channels);
        result = swr_alloc_set_opts2(&resampler, &sound->ch_layout, sound->sample_fmt, SOUND_RATE, &layout,
                                     AV_SAMPLE_FMT_S16, int(input.samples_per_second), 0, nullptr);
        // One channel goes to both as it is, not 3 dB down as a centre speaker's share would.
        const double mono_to_both[SOUND_CHANNELS] = {1.0, 1.0};
        // The matrix has one row per output channel and one coefficient per row (stride 1), so
        // each output receives the single input at gain 1.0. It must be set before swr_init.
        if (result >= 0 && input.channels == 1) result = swr_set_matrix(resampler, mono_to_both, 1);
        if (result >= 0) result = swr_init(resampler);
        if (result < 0) return reason("cannot convert the sound", result);
        // The queue starts with room for one encoder frame and grows as av_audio_fifo_write needs.
        fifo = av_audio_fifo_alloc(sound->sample_fmt, SOUND_CHANNELS, sound->frame_size);
        sound_frame = av_frame_alloc();
        if (!fifo || !sound_frame) return reason("cannot set up the sound", AVERROR(ENOMEM));
        sound_frame->format = sound->sample_fmt;
        // frame_size is fixed by the opened encoder. Every frame sent except the final one must
        // hold exactly that many samples, which is why sound is queued.
        sound_frame->nb_samples = sound->frame_size;
        sound_frame->sample_rate = SOUND_RATE;
        result = av_channel_layout_copy(&sound_frame->ch_layout, &sound->ch_layout);
        if (result >= 0) result = av_frame_get_buffer(sound_frame, 0);
        if (result < 0) return reason("cannot set up the sound", result);
        return {};
    }

    std::string open_file() {
        int result = avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE);
        if (result < 0) return reason("cannot create the file", result);
        // Only from here on does a file exist on disk, so this is where fail() gets a file to
        // discard.
        file_in_progress = FileInProgress(path);
        AVDictionary* options = nullptr;
        // faststart makes the trailer rewrite the file with its index in front, which is part of
        // the work finish does.
        av_dict_set(&options, "movflags", "+faststart", 0);
        result = avformat_write_header(format, &options);
        av_dict_free(&options);
        if (result < 0) return reason("cannot write the file", result);
        return {};
    }

    // Hands `frame` (null: the end) to the encoder and writes the packets it gives back. At the end
    // the encoder works through the frames it held back to look ahead, one packet at a time, and
    // `give_up` is asked before each.
    std::string encode(AVCodecContext* codec, AVStream* stream, const AVFrame* frame,
                       const std::function<bool()>& give_up = {}) {
        // A null frame puts the encoder into draining. The receive loop then ends normally on
        // EAGAIN (more input is needed) or on AVERROR_EOF (fully drained).
        int result = avcodec_send_frame(codec, frame);
        while (result >= 0) {
            if (give_up && give_up()) return "interrupted while finishing";
            // The single packet is reused, because av_interleaved_write_frame takes its data and
            // leaves it blank for the next receive.
            result = avcodec_receive_packet(codec, packet);
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return {};
            if (result < 0) break;
            // Every picture lasts one frame, the last one too: a constant frame rate to the end.
            if (codec == video) packet->duration = 1;
            // If the muxer chose 1/15360 for a 30 fps stream, pts 3 becomes 3 × 15360 / 30 = 1536
            // and duration 1 becomes 512.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            result = av_interleaved_write_frame(format, packet);
            if (result < 0) return reason("cannot write the file", result);
        }
        // Reached when the send or the receive fails with any other code. The message names the
        // encoder, as in "the encoder libx264 failed: …".
        return reason(std::string("the encoder ") + codec->codec->name + " failed", result);
    }

    // Converts sound to the encoder's format into the queue; null values take what the resampler
    // holds back.
    std::string queue_sound(const int16_t* values, int32_t sample_frames) {
        // The result bounds the output for this input plus whatever the resampler still holds, and
        // the planes are sized to that bound. For example, 1000 frames at 22050 Hz yield about
        // 2000 at 44100.
        const int capacity = swr_get_out_samples(resampler, sample_frames);
        if (capacity < 0) return reason("cannot convert the sound", capacity);
        uint8_t* planes[SOUND_CHANNELS];
        for (int channel = 0; channel < SOUND_CHANNELS; ++channel) {
            converted[channel].resize(std::max<size_t>(converted[channel].size(), size_t(capacity)));
            planes[channel] = reinterpret_cast<uint8_t*>(converted[channel].data());
        }
        const uint8_t* input = reinterpret_cast<const uint8_t*>(values);
        // Null values with 0 frames drain the resampler's held-back samples; count may be less
        // than capacity.
        const int count = swr_convert(resampler, planes, capacity, values ? &input : nullptr, sample_frames);
        if (count < 0) return reason("cannot convert the sound", count);
        // The planes match the queue's layout: planar float, one plane per channel.
        if (av_audio_fifo_write(fifo, reinterpret_cast<void**>(planes), count) < count)
            return reason("cannot queue the sound", AVERROR(ENOMEM));
        return {};
    }

    // Encodes the queued sound in whole encoder frames and, at the end, the rest in a shorter one.
    std::string encode_sound(bool to_the_end) {
        while (av_audio_fifo_size(fifo) >= sound->frame_size ||
               (to_the_end && av_audio_fifo_size(fifo) > 0)) {
            // With 2500 samples queued and a frame size of 1024, two full frames go out and 452
            // samples stay queued; at the end those 452 go out as one shorter last frame.
            const int count = std::min(av_audio_fifo_size(fifo), sound->frame_size);
            // The encoder may still reference the previous frame's buffers, so they are copied
            // away before the frame is refilled.
            int result = av_frame_make_writable(sound_frame);
            if (result < 0) return reason("cannot encode the sound", result);
            sound_frame->nb_samples = count;
            if (av_audio_fifo_read(fifo, reinterpret_cast<void**>(sound_frame->data), count) < count)
                return reason("cannot encode the sound", AVERROR_BUG);
            sound_frame->pts = next_sample;
            next_sample += count;
            if (std::string why = encode(sound, sound_stream, sound_frame); !why.empty()) return why;
        }
        return {};
    }
};

VideoFileMp4::VideoFileMp4() : state(std::make_unique<State>()) {}

VideoFileMp4::~VideoFileMp4() { abandon(); }

void VideoFileMp4::abandon() {
    // An object destroyed while open fails itself, so a partial file is never left behind as if it
    // were complete.
    if (state->phase == State::Phase::OPEN) state->fail("not finished");
}

std::string VideoFileMp4::open(const std::string& path, int width, int height, int frames_per_second, int crf,
                               const WaveFormat& sound) {
    State& s = *state;
    // Only a fresh object may open; FINISHED and FAILED are refused too.
    if (s.phase != State::Phase::CLOSED) return "the file was opened before";
    take_over_log();
    logged_error.clear();
    s.path = path;
    s.width = width;
    s.height = height;
    if (width < 1 || height < 1 || frames_per_second < 1 || crf < MIN_CRF || crf > MAX_CRF)
        return s.fail("bad settings for the video");
    // The muxer is named as "mp4" rather than guessed from the path's extension.
    if (const int result = avformat_alloc_output_context2(&s.format, nullptr, "mp4", path.c_str());
        result < 0)
        return s.fail(reason("cannot set up an MP4 file", result));
    s.packet = av_packet_alloc();
    if (!s.packet) return s.fail(reason("cannot set up an MP4 file", AVERROR(ENOMEM)));
    // Order matters: both encoders and both streams must exist before open_file writes the header.
    // Each step runs only when the one before it left `why` empty.
    std::string why = s.open_video(frames_per_second, crf);
    if (why.empty()) why = s.open_sound(sound);
    if (why.empty()) why = s.open_file();
    if (!why.empty()) return s.fail(why);
    s.phase = State::Phase::OPEN;
    return {};
}

std::string VideoFileMp4::write_video_frame(const uint8_t* pixels) {
    State& s = *state;
    if (s.phase != State::Phase::OPEN) return s.not_open();
    if (!pixels) return s.fail("no pixels for a frame");
    logged_error.clear();
    if (const int result = av_frame_make_writable(s.picture); result < 0)
        return s.fail(reason("cannot convert a frame", result));
    // Bottom-up rows read from the last one up: a negative stride turns them top-down.
    const int row_bytes = s.width * 3;
    // With width 4 and height 3, row_bytes is 12: reading starts at byte 24, the last stored row,
    // and each following row lies 12 bytes before the previous one. The rows are taken as packed,
    // with no padding.
    const uint8_t* top_row[1] = {pixels + size_t(s.height - 1) * size_t(row_bytes)};
    const int stride[1] = {-row_bytes};
    if (sws_scale(s.scaler, top_row, stride, 0, s.height, s.picture->data, s.picture->linesize) != s.height)
        return s.fail("cannot convert a frame to yuv420p");
    s.picture->pts = s.next_frame++;
    const std::string why = s.encode(s.video, s.video_stream, s.picture);
    return why.empty() ? why : s.fail(why);
}

std::string VideoFileMp4::write_audio(const int16_t* values, int32_t sample_frames) {
    State& s = *state;
    if (s.phase != State::Phase::OPEN) return s.not_open();
    if (!values || sample_frames < 1) return s.fail("no sound to write");
    logged_error.clear();
    std::string why = s.queue_sound(values, sample_frames);
    if (why.empty()) why = s.encode_sound(false);
    return why.empty() ? why : s.fail(why);
}

std::string VideoFileMp4::finish(const std::function<bool()>& give_up) {
    State& s = *state;
    if (s.phase != State::Phase::OPEN) return s.not_open();
    logged_error.clear();
    // Finish order: the resampler's held samples go into the queue, the queue empties including a
    // short last frame, the sound encoder drains, then the video encoder drains while give_up is
    // asked, and only then is the trailer written.
    std::string why = s.queue_sound(nullptr, 0);
    if (why.empty()) why = s.encode_sound(true);
    if (why.empty()) why = s.encode(s.sound, s.sound_stream, nullptr);
    if (why.empty()) why = s.encode(s.video, s.video_stream, nullptr, give_up);
    // The trailer writes the index and moves it in front of the media data.
    if (int result = why.empty() ? av_write_trailer(s.format) : 0; result < 0)
        why = reason("cannot finish the file", result);
    // The close result matters because buffered data is written on close; a full disk may show
    // only here.
    if (int result = why.empty() ? avio_closep(&s.format->pb) : 0; result < 0)
        why = reason("cannot close the file", result);
    if (!why.empty()) return s.fail(why);
    s.phase = State::Phase::FINISHED;
    // The file is kept before release frees the objects; from now on every call answers "the file
    // is not open".
    s.file_in_progress.keep();
    s.release();
    return {};
}

}  // namespace platform
