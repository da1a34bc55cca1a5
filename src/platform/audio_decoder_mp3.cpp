// MPEG audio through libmpg123, reading the caller's bytes through replaced I/O callbacks. The
// stream is scanned once when it opens, so the length is exact (gapless: encoder delay and
// padding removed) and seeks are sample-exact.
#include <mpg123.h>

#include <algorithm>
#include <mutex>

#include "platform/audio_decoder.h"

namespace platform::audio {
namespace {

mpg123_ssize_t read_callback(void* handle, void* out, size_t bytes) {
    return mpg123_ssize_t(static_cast<MemoryCursor*>(handle)->read(out, bytes));
}

off_t seek_callback(void* handle, off_t offset, int whence) {
    return off_t(static_cast<MemoryCursor*>(handle)->seek(int64_t(offset), whence));
}

class Mp3Decoder : public Decoder {
public:
    Mp3Decoder(const uint8_t* data, size_t size) : cursor_(data, size) {}
    ~Mp3Decoder() override {
        if (handle_ == nullptr) return;
        mpg123_close(handle_);
        mpg123_delete(handle_);
    }

    bool open(std::string& error);

    SourceFormat format() const override { return format_; }
    uint64_t length_frames() const override { return length_; }
    size_t read(float* out, size_t frames) override;
    bool seek(uint64_t frame) override {
        if (frame > length_ || mpg123_seek(handle_, off_t(frame), SEEK_SET) != off_t(frame)) return false;
        position_ = frame;
        return true;
    }

private:
    bool fail(std::string& error, const char* what) {
        error = std::string("MP3: ") + what + ": " + mpg123_strerror(handle_);
        return false;
    }

    MemoryCursor cursor_;
    mpg123_handle* handle_ = nullptr;
    SourceFormat format_;
    uint64_t length_ = 0;
    uint64_t position_ = 0;  // decoding never passes the scanned length, even in a damaged stream
};

bool Mp3Decoder::open(std::string& error) {
    static std::once_flag library_ready;
    std::call_once(library_ready, [] { mpg123_init(); });
    int status = MPG123_OK;
    handle_ = mpg123_new(nullptr, &status);
    if (handle_ == nullptr) {
        error = std::string("MP3: ") + mpg123_plain_strerror(status);
        return false;
    }
    // Float output at every rate the library knows, in the stream's own channel count.
    mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    mpg123_format_none(handle_);
    const long* rates = nullptr;
    size_t rate_count = 0;
    mpg123_rates(&rates, &rate_count);
    for (size_t i = 0; i < rate_count; ++i)
        mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);

    if (mpg123_replace_reader_handle(handle_, read_callback, seek_callback, nullptr) != MPG123_OK ||
        mpg123_open_handle(handle_, &cursor_) != MPG123_OK)
        return fail(error, "cannot open");
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK)
        return fail(error, "no audio frame");
    if (mpg123_scan(handle_) != MPG123_OK) return fail(error, "cannot scan");
    const off_t length = mpg123_length(handle_);
    if (length <= 0) {
        error = "MP3: no samples";
        return false;
    }
    format_ = SourceFormat{int(rate), channels, false};
    length_ = uint64_t(length);
    return true;
}

size_t Mp3Decoder::read(float* out, size_t frames) {
    frames = size_t(std::min<uint64_t>(frames, length_ - position_));
    if (frames == 0) return 0;
    const size_t frame_bytes = size_t(format_.channels) * sizeof(float);
    size_t done_bytes = 0;
    // A few empty rounds (format notices, skipped damaged frames) are normal; a run of them is
    // the end of usable data.
    for (int empty_rounds = 0; done_bytes == 0 && empty_rounds < 64; ++empty_rounds) {
        size_t bytes = 0;
        const int status = mpg123_read(handle_, out, frames * frame_bytes, &bytes);
        done_bytes = bytes;
        if (status == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(handle_, &rate, &channels, &encoding);
            // A change of format midway would garble the output; the stream ends there.
            if (rate != format_.frequency || channels != format_.channels) return 0;
        } else if (status != MPG123_OK) {
            break;
        }
    }
    position_ += done_bytes / frame_bytes;
    return done_bytes / frame_bytes;
}

}  // namespace

std::unique_ptr<Decoder> open_mp3_decoder(const uint8_t* data, size_t size, std::string& error) {
    auto decoder = std::make_unique<Mp3Decoder>(data, size);
    if (!decoder->open(error)) return nullptr;
    return decoder;
}

}  // namespace platform::audio
