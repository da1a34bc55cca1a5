#pragma once
// Decoders of sound files held in memory, one per format, behind one interface. They read the
// caller's bytes in place and produce interleaved float samples from -1 to 1.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform::audio {

struct SourceFormat {
    int frequency = 0;
    int channels = 0;
    bool eight_bit = false;
};

class Decoder {
public:
    virtual ~Decoder() = default;
    virtual SourceFormat format() const = 0;
    // Frames (one sample per channel) in the whole stream, known when the decoder opens.
    virtual uint64_t length_frames() const = 0;
    // Decodes up to `frames` frames from the read position into `out`; returns the frames
    // written. 0 means the end of the stream, or damage that stops decoding.
    virtual size_t read(float* out, size_t frames) = 0;
    // Moves the read position to `frame`, sample-exact; `frame` may equal the length.
    virtual bool seek(uint64_t frame) = 0;
};

// Recognises the format from the bytes: Ogg Vorbis, RIFF WAVE with 8- or 16-bit PCM, or MPEG
// audio (an ID3v2 tag or a frame header first). Null, with `error` set, for anything else or
// for a file its decoder cannot open.
std::unique_ptr<Decoder> open_decoder(const void* data, size_t size, std::string& error);

std::unique_ptr<Decoder> open_mp3_decoder(const uint8_t* data, size_t size, std::string& error);
std::unique_ptr<Decoder> open_vorbis_decoder(const uint8_t* data, size_t size, std::string& error);
std::unique_ptr<Decoder> open_wav_decoder(const uint8_t* data, size_t size, std::string& error);

// A read cursor over the caller's bytes, for the libraries' read and seek callbacks.
class MemoryCursor {
public:
    MemoryCursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    // Copies up to `bytes` from the position on; returns the count copied.
    size_t read(void* out, size_t bytes);
    // whence as for fseek. A position before the start fails (-1); past the end is allowed and
    // then reads nothing. Returns the new position.
    int64_t seek(int64_t offset, int whence);
    int64_t tell() const { return int64_t(position_); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

}  // namespace platform::audio
