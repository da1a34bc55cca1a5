// Ogg Vorbis through libvorbisfile, reading the caller's bytes through custom callbacks, which
// also make the stream seekable: its length is exact and seeks are sample-exact.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>

#include "platform/audio_decoder.h"

namespace platform::audio {
namespace {

size_t read_callback(void* out, size_t size, size_t count, void* source) {
    if (size == 0) return 0;
    return static_cast<MemoryCursor*>(source)->read(out, size * count) / size;
}

int seek_callback(void* source, ogg_int64_t offset, int whence) {
    return static_cast<MemoryCursor*>(source)->seek(offset, whence) < 0 ? -1 : 0;
}

long tell_callback(void* source) { return long(static_cast<MemoryCursor*>(source)->tell()); }

class VorbisDecoder : public Decoder {
public:
    VorbisDecoder(const uint8_t* data, size_t size) : cursor_(data, size) {}
    ~VorbisDecoder() override {
        if (open_) ov_clear(&file_);
    }

    bool open(std::string& error);

    SourceFormat format() const override { return format_; }
    uint64_t length_frames() const override { return length_; }
    size_t read(float* out, size_t frames) override;
    bool seek(uint64_t frame) override {
        return frame <= length_ && ov_pcm_seek(&file_, ogg_int64_t(frame)) == 0;
    }

private:
    MemoryCursor cursor_;
    OggVorbis_File file_{};
    bool open_ = false;
    SourceFormat format_;
    uint64_t length_ = 0;
};

bool VorbisDecoder::open(std::string& error) {
    const ov_callbacks callbacks{read_callback, seek_callback, nullptr, tell_callback};
    // On failure the library has already released what it took.
    const int status = ov_open_callbacks(&cursor_, &file_, nullptr, 0, callbacks);
    if (status < 0) {
        error = "Ogg Vorbis: cannot open (error " + std::to_string(status) + ")";
        return false;
    }
    open_ = true;
    const vorbis_info* info = ov_info(&file_, -1);
    const ogg_int64_t length = ov_pcm_total(&file_, -1);
    if (info == nullptr || info->channels < 1 || info->rate < 1 || length <= 0) {
        error = "Ogg Vorbis: no samples";
        return false;
    }
    format_ = SourceFormat{int(info->rate), info->channels, false};
    length_ = uint64_t(length);
    return true;
}

size_t VorbisDecoder::read(float* out, size_t frames) {
    // Never past the length given at opening, whatever a damaged stream's pages claim.
    const ogg_int64_t position = std::max<ogg_int64_t>(0, ov_pcm_tell(&file_));
    const uint64_t left = length_ > uint64_t(position) ? length_ - uint64_t(position) : 0;
    const int wanted = int(std::min<uint64_t>({frames, left, uint64_t(INT_MAX)}));
    if (wanted == 0) return 0;
    // Holes (lost pages) are skipped; each one moves the stream on, so the loop ends.
    for (int holes = 0; holes < 1000; ++holes) {
        float** channels = nullptr;
        int link = 0;
        const long decoded = ov_read_float(&file_, &channels, wanted, &link);
        if (decoded == OV_HOLE) continue;
        if (decoded <= 0) return 0;
        const vorbis_info* info = ov_info(&file_, link);
        // A chained stream whose next link changes the format ends where the change is.
        if (info == nullptr || info->channels != format_.channels || info->rate != format_.frequency)
            return 0;
        const int channel_count = format_.channels;
        for (long i = 0; i < decoded; ++i)
            for (int c = 0; c < channel_count; ++c)
                out[size_t(i) * size_t(channel_count) + size_t(c)] = channels[c][i];
        return size_t(decoded);
    }
    return 0;
}

}  // namespace

std::unique_ptr<Decoder> open_vorbis_decoder(const uint8_t* data, size_t size, std::string& error) {
    auto decoder = std::make_unique<VorbisDecoder>(data, size);
    if (!decoder->open(error)) return nullptr;
    return decoder;
}

}  // namespace platform::audio
