/*
 * Implements the segmented capture file. open records the naming and codec settings and opens the
 * first segment. The first frame fixes the video format. Once a segment's byte count reaches
 * split_bytes, the next frame write finishes that file and opens the next numbered one, with the
 * same video format and, if the old file had sound, a sound stream. Every public method takes the
 * one mutex, and the private helpers assume it is held. Each failure goes through fail, and
 * close_file decides whether the file in progress stays on disk.
 */
#include "util/avi/avi_writer.h"

#include <cstdio>
#include <vector>

namespace avi = platform::avi;

AviWriter::AviWriter(int64_t split_bytes_) : split_bytes(split_bytes_) {}

AviWriter::~AviWriter() { close(); }

void AviWriter::set_compressor_chooser(CompressorChooser chooser) {
    std::lock_guard<std::mutex> guard(lock);
    compressor_chooser = std::move(chooser);
}

void AviWriter::set_failure_reporter(CaptureFailureReporter reporter) {
    std::lock_guard<std::mutex> guard(lock);
    failure_reporter = std::move(reporter);
}

void AviWriter::set_first_file_unnumbered(bool unnumbered) {
    std::lock_guard<std::mutex> guard(lock);
    first_file_unnumbered = unnumbered;
}

bool AviWriter::open(const std::string& name, float frame_rate_, uint32_t codec_handler_, int32_t quality) {
    std::lock_guard<std::mutex> guard(lock);
    close_file();
    frame_width = frame_height = 0;
    video_frames_ = audio_samples_ = 0;
    frame_rate = frame_rate_;
    given_name = base_name = name;
    // The extension is cut only when its dot comes after the last separator: "out/clip.avi" gives
    // "out/clip", while "my.dir/clip" keeps its whole name.
    const size_t dot = base_name.rfind('.');
    const size_t slash = base_name.find_last_of("/\\");
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) base_name.resize(dot);
    // Numbering starts at 1, so the first file is "<base>.01.avi" unless it is left unnumbered.
    segment_index_ = 1;
    codec_handler = codec_handler_;
    codec_quality = quality;
    is_open_ = false;
    // Cleared so that set_video_size may set a new size for this capture.
    video_format_set = false;
    // Cleared so that this capture's first failure is reported even if an earlier capture already
    // reported one.
    reported = false;
    return open_segment();
}

std::string AviWriter::file_name() const {
    std::lock_guard<std::mutex> guard(lock);
    return segment_file_name();
}

// Called with the lock held.
std::string AviWriter::segment_file_name() const {
    if (first_file_unnumbered && segment_index_ == 1) return given_name;
    char number[16];
    // For example, segment 3 of "clip" gives "clip.03.avi". From 100 on, the number takes three
    // digits.
    std::snprintf(number, sizeof number, ".%02d.avi", int(segment_index_));
    return base_name + number;
}

// Called with the lock held.
bool AviWriter::open_segment() {
    segment_bytes = 0;
    if (codec_handler == ASK_VIEWER) {
        std::optional<Compressor> chosen;
        if (compressor_chooser) {
            // The proposal is uncompressed, with the quality given to open. A cancel, or an answer
            // that is ASK_VIEWER again, fails below.
            chosen = compressor_chooser(Compressor{avi::HANDLER_UNCOMPRESSED, codec_quality});
        }
        // Kept, so that the later files of the same capture do not ask again.
        if (!chosen || chosen->handler == ASK_VIEWER) return fail("no compressor was chosen");
        codec_handler = chosen->handler;
        codec_quality = chosen->quality;
    }
    const std::string path = segment_file_name();
    std::string why;
    std::unique_ptr<avi::Sink> sink = avi::create_file_sink(path, &why);
    if (!sink) return fail("cannot create the file: " + why);
    // From here the path is a file in progress. The discard below, or close_file's keep or
    // discard, settles whether it remains.
    file_in_progress = platform::FileInProgress(path);
    avi::VideoSettings video;
    video.frame_rate = frame_rate;
    video.handler = codec_handler;
    video.quality = codec_quality;
    if (const avi::Result result = avi::AviFile::create(std::move(sink), video, file);
        result != avi::Result::Ok) {
        // create keeps no file object on failure: the sink's reason went with it.
        file_in_progress.discard();
        return fail(std::string("cannot write the file: ") + (result == avi::Result::WriteFailed
                                                                  ? "the first bytes were not taken"
                                                                  : avi::describe(result)));
    }
    is_open_ = true;
    return true;
}

// Called with the lock held.
bool AviWriter::fail(const std::string& reason) {
    // Only the first failure since open reaches the reporter. Later ones still return false,
    // silently.
    if (!reported && failure_reporter) failure_reporter(segment_file_name(), reason);
    reported = true;
    return false;
}

// Called with the lock held, the file open.
std::string AviWriter::sink_reason(const char* what, avi::Result result) const {
    // Prefers the sink's own account of the failure and falls back to describing the result code
    // when the sink recorded none.
    const std::string why = file->sink_failure();
    return std::string(what) + ": " + (why.empty() ? avi::describe(result) : why);
}

// Called with the lock held.
bool AviWriter::set_video_format() {
    if (!is_open_) return false;
    if (const avi::Result result = file->set_video_format(frame_width, frame_height);
        result != avi::Result::Ok) {
        const std::string reason = sink_reason("bad frame size", result);
        close_file();
        return fail(reason);
    }
    // The frame count restarts with each file, so video_frames counts the current segment only.
    video_frames_ = 0;
    video_format_set = true;
    return true;
}

// Called with the lock held.
bool AviWriter::create_audio_stream() {
    if (!is_open_) return false;
    if (const avi::Result result = file->add_audio_stream(wave_format); result != avi::Result::Ok) {
        const std::string reason = sink_reason("bad sound format", result);
        close_file();
        return fail(reason);
    }
    audio_samples_ = 0;
    audio_block_align = wave_format.block_align;
    return true;
}

void AviWriter::set_video_size(int32_t width, int32_t height) {
    std::lock_guard<std::mutex> guard(lock);
    // Once the first frame has fixed the format, later sizes are ignored, so every segment of a
    // capture has the same frame size.
    if (video_format_set) return;
    frame_width = width;
    frame_height = height;
}

void AviWriter::set_audio_format(const avi::WaveFormat& format) {
    std::lock_guard<std::mutex> guard(lock);
    wave_format = format;
}

bool AviWriter::write_video_frame(const uint8_t* pixels) {
    std::lock_guard<std::mutex> guard(lock);
    if (!is_open_ || !pixels) return false;
    // The first frame of each file sets its format. With no size set, this returns false without
    // reporting anything.
    if (!file->has_video_format()) {
        if (frame_width <= 0 || frame_height <= 0 || !set_video_format()) return false;
    }
    // The check comes before the write, so a file may exceed split_bytes by its last frame and
    // sound. For example, with a split of 100 and 90 bytes written, a 30-byte frame still goes in
    // (120), and the next frame starts a new file.
    if (segment_bytes >= split_bytes) {
        // Read before close_file drops the file object.
        const bool had_audio = file->has_audio_stream();
        if (const std::string reason = close_file(); !reason.empty()) return fail(reason);
        // Incremented only after the old file is finished, so a failure to finish it is reported
        // under the old file's name.
        ++segment_index_;
        // Without sound in the old file, no stream is made here; the first write_audio of the new
        // file creates it.
        if (!open_segment() || !set_video_format()) return false;
        if (had_audio && !create_audio_stream()) return false;
    }
    size_t written = 0;
    if (const avi::Result result = file->write_video_frame(pixels, written); result != avi::Result::Ok) {
        const std::string reason = sink_reason("cannot write the file", result);
        close_file();
        return fail(reason);
    }
    ++video_frames_;
    // Both frame and sound bytes count towards the split, as the file object reports them written.
    segment_bytes += int64_t(written);
    return true;
}

bool AviWriter::write_audio(const int16_t* values, int32_t sample_frames) {
    std::lock_guard<std::mutex> guard(lock);
    if (!is_open_) return false;
    // Each file's sound stream is created on its first sound write, from the format stored then,
    // so set_audio_format must come before that write. This happens before the count check, so a
    // call with no samples still creates the stream.
    if (!file->has_audio_stream() && !create_audio_stream()) return false;
    if (sample_frames <= 0 || !values) return false;
    size_t written = 0;
    if (const avi::Result result = file->write_audio(values, uint32_t(sample_frames), written);
        result != avi::Result::Ok) {
        const std::string reason = sink_reason("cannot write the file", result);
        close_file();
        return fail(reason);
    }
    // Counts sample frames, not values, and restarts with each file's sound stream.
    audio_samples_ += sample_frames;
    segment_bytes += int64_t(written);
    return true;
}

bool AviWriter::close() {
    std::lock_guard<std::mutex> guard(lock);
    const std::string reason = close_file();
    // With nothing open, close_file returns an empty reason, so close succeeds. A finish failure
    // is reported like any other.
    return reason.empty() || fail(reason);
}

void AviWriter::abandon() {
    std::lock_guard<std::mutex> guard(lock);
    // The file object is dropped without finish, and nothing is reported.
    file.reset();
    is_open_ = false;
    file_in_progress.discard();
}

// Called with the lock held. The index and the headers are written last: a file that cannot be
// finished cannot be played, so it is removed. Returns why it could not be finished, or "".
std::string AviWriter::close_file() {
    std::string reason;
    if (file) {
        const avi::Result result = file->finish();
        if (result != avi::Result::Ok) reason = sink_reason("cannot finish the file", result);
    }
    // Dropped even after a failed finish, so no later write can reach that file.
    file.reset();
    is_open_ = false;
    if (reason.empty())
        file_in_progress.keep();
    else
        file_in_progress.discard();
    return reason;
}

bool AviWriter::is_open() const {
    std::lock_guard<std::mutex> guard(lock);
    return is_open_;
}

int32_t AviWriter::segment_index() const {
    std::lock_guard<std::mutex> guard(lock);
    return segment_index_;
}

int32_t AviWriter::video_frames() const {
    std::lock_guard<std::mutex> guard(lock);
    return video_frames_;
}

int32_t AviWriter::audio_samples() const {
    std::lock_guard<std::mutex> guard(lock);
    return audio_samples_;
}
