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

bool AviWriter::open(const std::string& name, float frame_rate_, uint32_t codec_handler_, int32_t quality) {
    std::lock_guard<std::mutex> guard(lock);
    close_file();
    frame_width = frame_height = 0;
    video_frames_ = audio_samples_ = 0;
    frame_rate = frame_rate_;
    base_name = name;
    const size_t dot = base_name.rfind('.');
    const size_t slash = base_name.find_last_of("/\\");
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) base_name.resize(dot);
    segment_index_ = 1;
    codec_handler = codec_handler_;
    codec_quality = quality;
    is_open_ = false;
    video_format_set = false;
    return open_segment();
}

std::string AviWriter::file_name() const {
    std::lock_guard<std::mutex> guard(lock);
    return segment_file_name();
}

// Called with the lock held.
std::string AviWriter::segment_file_name() const {
    char number[16];
    std::snprintf(number, sizeof number, ".%02d.avi", int(segment_index_));
    return base_name + number;
}

// Called with the lock held.
bool AviWriter::open_segment() {
    segment_bytes = 0;
    if (codec_handler == ASK_VIEWER) {
        std::optional<Compressor> chosen;
        if (compressor_chooser) {
            chosen = compressor_chooser(Compressor{avi::HANDLER_UNCOMPRESSED, codec_quality});
        }
        // Kept, so that the later files of the same capture do not ask again.
        if (!chosen || chosen->handler == ASK_VIEWER) return false;
        codec_handler = chosen->handler;
        codec_quality = chosen->quality;
    }
    std::unique_ptr<avi::Sink> sink = avi::create_file_sink(segment_file_name());
    if (!sink) return false;
    avi::VideoSettings video;
    video.frame_rate = frame_rate;
    video.handler = codec_handler;
    video.quality = codec_quality;
    if (avi::AviFile::create(std::move(sink), video, file) != avi::Result::Ok) {
        close_file();
        return false;
    }
    is_open_ = true;
    return true;
}

// Called with the lock held.
bool AviWriter::set_video_format() {
    if (!is_open_) return false;
    if (file->set_video_format(frame_width, frame_height) != avi::Result::Ok) {
        close_file();
        return false;
    }
    video_frames_ = 0;
    video_format_set = true;
    return true;
}

// Called with the lock held.
bool AviWriter::create_audio_stream() {
    if (!is_open_) return false;
    if (file->add_audio_stream(wave_format) != avi::Result::Ok) {
        close_file();
        return false;
    }
    audio_samples_ = 0;
    audio_block_align = wave_format.block_align;
    return true;
}

void AviWriter::set_video_size(int32_t width, int32_t height) {
    std::lock_guard<std::mutex> guard(lock);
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
    if (!file->has_video_format()) {
        if (frame_width <= 0 || frame_height <= 0 || !set_video_format()) return false;
    }
    if (segment_bytes >= split_bytes) {
        const bool had_audio = file->has_audio_stream();
        if (!close_file()) return false;
        ++segment_index_;
        if (!open_segment() || !set_video_format()) return false;
        if (had_audio && !create_audio_stream()) return false;
    }
    size_t written = 0;
    if (file->write_video_frame(pixels, written) != avi::Result::Ok) {
        close_file();
        return false;
    }
    ++video_frames_;
    segment_bytes += int64_t(written);
    return true;
}

bool AviWriter::write_audio(const int16_t* values, int32_t sample_frames) {
    std::lock_guard<std::mutex> guard(lock);
    if (!is_open_) return false;
    if (!file->has_audio_stream() && !create_audio_stream()) return false;
    if (sample_frames <= 0 || !values) return false;
    size_t written = 0;
    if (file->write_audio(values, uint32_t(sample_frames), written) != avi::Result::Ok) {
        close_file();
        return false;
    }
    audio_samples_ += sample_frames;
    segment_bytes += int64_t(written);
    return true;
}

bool AviWriter::close() {
    std::lock_guard<std::mutex> guard(lock);
    return close_file();
}

// Called with the lock held.
bool AviWriter::close_file() {
    bool ok = true;
    if (file) ok = file->finish() == avi::Result::Ok;
    file.reset();
    is_open_ = false;
    return ok;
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
