/*
 * Writes an AVI file through a Sink, leaving the header space to be filled last. create writes a
 * first header block of MOVI_OFFSET bytes and the movi list header. Each frame or sound block is
 * then appended as a chunk at end_ and recorded in index_. finish writes the idx1 index at end_
 * and rewrites the headers at offset 0 with the final counts and sizes. FileSink seeks and writes
 * in a stdio file and keeps the first error text, and Bytes builds the little-endian header bytes.
 */
#include "platform/avi_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/avi_jpeg.h"

// write_audio hands the int16_t values to the sink as raw bytes, and ids and sizes are copied with
// memcpy, so both need a little-endian host.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "sound values are written in memory order");

namespace platform::avi {
namespace {

// The headers of two streams take 342 bytes; the rest of this space is a JUNK chunk.
constexpr uint32_t MOVI_OFFSET = 1024;
// idx1 offsets count from the "movi" code of the list.
constexpr uint32_t MOVI_CODE_OFFSET = MOVI_OFFSET + 8;
// Every index entry carries this flag, for video and sound chunks alike.
constexpr uint32_t KEYFRAME = 0x10;        // AVIIF_KEYFRAME
constexpr uint32_t HAS_INDEX = 0x10;       // AVIF_HASINDEX
constexpr uint32_t TRUST_CK_TYPE = 0x800;  // AVIF_TRUSTCKTYPE
// Stream 0 is the video and stream 1 the sound, in the order headers() writes their stream lists.
constexpr uint32_t VIDEO_CHUNK = fourcc('0', '0', 'd', 'c');
constexpr uint32_t AUDIO_CHUNK = fourcc('0', '1', 'w', 'b');

class FileSink : public Sink {
public:
    explicit FileSink(std::FILE* file) : file_(file) {}
    ~FileSink() override {
        if (file_) std::fclose(file_);
    }
    bool write_at(uint64_t offset, const void* data, size_t size) override {
        // Offsets past MAX_FILE_BYTES are refused before the cast to long, the type fseek takes.
        if (!file_ || offset > uint64_t(MAX_FILE_BYTES)) return false;
        // Cleared so that failed() can tell a system error from a short write that set no errno.
        errno = 0;
        if (std::fseek(file_, long(offset), SEEK_SET) != 0) return failed();
        return std::fwrite(data, 1, size, file_) == size || failed();
    }
    bool finish() override {
        if (!file_) return false;
        // The buffered bytes reach the disk here: a full disk often shows only now.
        errno = 0;
        // The handle is dropped whether or not fclose succeeds, so the destructor closes nothing
        // twice.
        const bool ok = std::fclose(file_) == 0;
        file_ = nullptr;
        return ok || failed();
    }
    std::string failure() const override { return failure_; }

private:
    bool failed() {
        // Only the first failure is kept; later ones return false without replacing it.
        if (failure_.empty()) failure_ = errno != 0 ? std::strerror(errno) : "the bytes were not taken";
        return false;
    }

    std::FILE* file_;
    std::string failure_;
};

// Little-endian values appended to a byte vector.
struct Bytes {
    std::vector<uint8_t> data;
    // Keeps only the low 16 bits of value, lowest byte first.
    void u16(uint32_t value) {
        data.push_back(uint8_t(value));
        data.push_back(uint8_t(value >> 8));
    }
    void u32(uint32_t value) {
        u16(value & 0xFFFF);
        u16(value >> 16);
    }
    // Starts a chunk or list; its size is filled in by end().
    size_t begin(uint32_t id) {
        u32(id);
        u32(0);
        // The returned start lies just past the size field; end() writes the byte count since then
        // at start - 4.
        return data.size();
    }
    void end(size_t start) {
        // The recorded size excludes the pad byte: a 5-byte chunk records 5 and is followed by one
        // zero, so the next chunk starts on an even offset.
        const uint32_t size = uint32_t(data.size() - start);
        std::memcpy(&data[start - 4], &size, 4);
        if (size % 2) data.push_back(0);
    }
};

// Rounds 3 bytes per pixel up to a multiple of 4: width 5 gives 15 bytes, padded to 16.
uint32_t padded_stride(int width) { return (uint32_t(width) * 3 + 3) & ~3u; }

}  // namespace

bool MemorySink::write_at(uint64_t offset, const void* data, size_t size) {
    // The first test keeps the subtraction from wrapping, and the subtraction keeps offset + size
    // from overflowing.
    if (offset > MAX_FILE_BYTES || size > MAX_FILE_BYTES - offset) return false;
    // Growing fills any gap with zeros; the header block written at offset 0 later covers the
    // front.
    if (bytes_.size() < offset + size) bytes_.resize(offset + size);
    if (size) std::memcpy(bytes_.data() + offset, data, size);
    return true;
}

std::unique_ptr<Sink> create_file_sink(const std::string& path, std::string* why) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        if (why) *why = std::strerror(errno);
        return nullptr;
    }
    return std::make_unique<FileSink>(file);
}

const char* describe(Result result) {
    switch (result) {
    case Result::Ok:
        return "ok";
    case Result::BadArgument:
        return "bad argument";
    case Result::UnknownHandler:
        return "unknown video handler";
    case Result::WrongState:
        return "call out of order";
    case Result::TooLarge:
        return "file would pass 2 GiB";
    case Result::WriteFailed:
        return "write failed";
    case Result::EncodeFailed:
        return "JPEG encoding failed";
    }
    return "unknown result";
}

AviFile::AviFile(std::unique_ptr<Sink> sink, const VideoSettings& video)
    : sink_(std::move(sink)), video_(video) {
    // Chunks begin after the header space and the 12 bytes of "LIST", size and "movi".
    end_ = MOVI_OFFSET + 12;
}

Result AviFile::create(std::unique_ptr<Sink> sink, const VideoSettings& video,
                       std::unique_ptr<AviFile>& file) {
    file.reset();
    // The rate is stored as a uint32_t count per 10000, so frame_rate x 10000, rounded, must fit:
    // 30 fps gives 300000.
    if (!sink || !std::isfinite(video.frame_rate) || video.frame_rate <= 0.0f ||
        video.frame_rate * 10000.0f + 0.5f >= 4294967296.0f) {
        return Result::BadArgument;
    }
    VideoSettings settings = video;
    if (settings.handler == 0) settings.handler = HANDLER_UNCOMPRESSED;
    if (settings.handler != HANDLER_UNCOMPRESSED && settings.handler != HANDLER_MJPEG) {
        return Result::UnknownHandler;
    }
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<AviFile> made(new AviFile(std::move(sink), settings));
    // The header space is written now so that a sink that cannot take bytes fails here.
    const std::vector<uint8_t> first = made->headers();
    if (!made->sink_->write_at(0, first.data(), first.size())) {
        // Marked finished so that the destructor of `made` does not run finish() on a sink that
        // already refused bytes.
        made->finished_ = true;
        return Result::WriteFailed;
    }
    file = std::move(made);
    return Result::Ok;
}

AviFile::~AviFile() {
    if (!finished_) finish();
}

Result AviFile::set_video_format(int width, int height) {
    // has_video_format tests width_ > 0, so a second call is WrongState.
    if (finished_ || has_video_format()) return Result::WrongState;
    if (width < 1 || height < 1 || width > MAX_DIMENSION || height > MAX_DIMENSION)
        return Result::BadArgument;
    width_ = width;
    height_ = height;
    return Result::Ok;
}

Result AviFile::add_audio_stream(const WaveFormat& format) {
    if (finished_ || has_audio_) return Result::WrongState;
    // block_align must match 16-bit samples: 2 channels need exactly 4.
    if (format.format_tag != 1 || format.bits_per_sample != 16 || format.channels < 1 ||
        format.channels > 8 || format.samples_per_second < 1 || format.samples_per_second > 384000 ||
        format.block_align != format.channels * 2) {
        return Result::BadArgument;
    }
    wave_ = format;
    // The byte rate is recomputed rather than taken from the caller: 48000 Hz stereo gives 48000 x
    // 4 = 192000. extra_size is 0 because no extra format bytes are written.
    wave_.average_bytes_per_second = format.samples_per_second * format.block_align;
    wave_.extra_size = 0;
    has_audio_ = true;
    return Result::Ok;
}

Result AviFile::append_chunk(uint32_t id, const uint8_t* data, size_t size) {
    if (failed_) return Result::WriteFailed;
    // Room for this chunk, its pad byte, the index with its entry, and the index's own header.
    const uint64_t after = end_ + 8 + size + (size % 2) + 8 + 16 * (uint64_t(index_.size()) + 1);
    // The check reserves room for the index that finish will add, so finishing cannot take the
    // file past MAX_FILE_BYTES; the headers are rewritten in place and add no bytes.
    if (after > MAX_FILE_BYTES) return Result::TooLarge;
    uint8_t header[8];
    // The cast cannot truncate, because size passed the MAX_FILE_BYTES check.
    const uint32_t size32 = uint32_t(size);
    std::memcpy(header, &id, 4);
    std::memcpy(header + 4, &size32, 4);
    const uint8_t pad = 0;
    if (!sink_->write_at(end_, header, 8) || !sink_->write_at(end_ + 8, data, size) ||
        (size % 2 && !sink_->write_at(end_ + 8 + size, &pad, 1))) {
        // From here on every append returns WriteFailed, and finish reports WriteFailed.
        failed_ = true;
        return Result::WriteFailed;
    }
    // The first chunk, at end_ = 1036, gets offset 1036 - 1032 = 4.
    index_.push_back({id, KEYFRAME, uint32_t(end_ - MOVI_CODE_OFFSET), size32});
    end_ += 8 + size + size % 2;
    return Result::Ok;
}

Result AviFile::write_video_frame(const uint8_t* bgr, size_t& bytes_written) {
    bytes_written = 0;
    if (finished_ || !has_video_format()) return Result::WrongState;
    if (!bgr) return Result::BadArgument;
    const size_t stride = size_t(width_) * 3;
    if (video_.handler == HANDLER_MJPEG) {
        // On failure nothing is appended and the frame counters stay unchanged.
        if (!encode_jpeg(bgr, width_, height_, video_.quality, frame_)) return Result::EncodeFailed;
    } else {
        // Bitmap rows end on 4-byte boundaries; the caller's rows are packed.
        const size_t padded = padded_stride(width_);
        // assign zeroes the whole buffer, so the padding at each row's end is 0; width 5 by height
        // 2 gives 32 bytes.
        frame_.assign(padded * size_t(height_), 0);
        for (int y = 0; y < height_; ++y)
            std::memcpy(&frame_[padded * size_t(y)], bgr + stride * size_t(y), stride);
    }
    const Result result = append_chunk(VIDEO_CHUNK, frame_.data(), frame_.size());
    if (result != Result::Ok) return result;
    ++video_frames_;
    // The largest chunk sizes feed the headers' buffer size and data rate fields.
    if (frame_.size() > largest_video_chunk_) largest_video_chunk_ = uint32_t(frame_.size());
    bytes_written = frame_.size();
    return Result::Ok;
}

Result AviFile::write_audio(const int16_t* values, uint32_t sample_frames, size_t& bytes_written) {
    bytes_written = 0;
    if (finished_ || !has_audio_) return Result::WrongState;
    if (!values || sample_frames == 0) return Result::BadArgument;
    const uint64_t size = uint64_t(sample_frames) * wave_.block_align;
    // size is checked before the cast to size_t, and the second test keeps audio_samples_ from
    // wrapping.
    if (size > MAX_FILE_BYTES || sample_frames > UINT32_MAX - audio_samples_) return Result::TooLarge;
    const Result result = append_chunk(AUDIO_CHUNK, reinterpret_cast<const uint8_t*>(values), size_t(size));
    if (result != Result::Ok) return result;
    audio_samples_ += sample_frames;
    if (size > largest_audio_chunk_) largest_audio_chunk_ = uint32_t(size);
    bytes_written = size_t(size);
    return Result::Ok;
}

std::vector<uint8_t> AviFile::headers() const {
    const uint32_t rate = uint32_t(video_.frame_rate * 10000.0f + 0.5f);
    // For MJPEG this is the unpacked size of a raw frame. The stream header uses it only while no
    // frame has been written.
    const uint32_t frame_bytes = video_.handler == HANDLER_UNCOMPRESSED
                                     ? padded_stride(width_) * uint32_t(height_)
                                     : uint32_t(width_) * 3 * height_;
    Bytes b;
    b.u32(fourcc('R', 'I', 'F', 'F'));
    // Counts every byte after the RIFF header's 8 bytes, including the idx1 chunk that finish
    // appends: end_ + 8 + 16 per entry, minus 8.
    b.u32(uint32_t(end_ + 8 + 16 * index_.size() - 8));
    b.u32(fourcc('A', 'V', 'I', ' '));
    const size_t hdrl = b.begin(fourcc('L', 'I', 'S', 'T'));
    b.u32(fourcc('h', 'd', 'r', 'l'));

    const size_t avih = b.begin(fourcc('a', 'v', 'i', 'h'));
    b.u32(uint32_t(1000000.0 / video_.frame_rate + 0.5));  // microseconds per frame
    // Bytes per second: the largest video chunk times the frame rate, plus the sound's byte rate,
    // capped at 32 bits.
    b.u32(uint32_t(std::min<double>(
        4294967295.0, double(largest_video_chunk_) * video_.frame_rate + wave_.average_bytes_per_second)));
    b.u32(0);  // padding granularity
    b.u32(HAS_INDEX | TRUST_CK_TYPE);
    b.u32(video_frames_);
    b.u32(0);  // initial frames
    b.u32(has_audio_ ? 2 : 1);
    b.u32(std::max(largest_video_chunk_, largest_audio_chunk_));
    b.u32(uint32_t(width_));
    b.u32(uint32_t(height_));
    for (int i = 0; i < 4; ++i) b.u32(0);
    b.end(avih);

    const size_t video_list = b.begin(fourcc('L', 'I', 'S', 'T'));
    b.u32(fourcc('s', 't', 'r', 'l'));
    const size_t video_header = b.begin(fourcc('s', 't', 'r', 'h'));
    b.u32(fourcc('v', 'i', 'd', 's'));
    b.u32(video_.handler);
    b.u32(0);  // flags
    b.u32(0);  // priority, language
    b.u32(0);  // initial frames
    // The rate divided by this scale gives frames per second: 29.97 fps stores 299700.
    b.u32(10000);
    b.u32(rate);
    b.u32(0);  // start
    b.u32(video_frames_);
    b.u32(largest_video_chunk_ ? largest_video_chunk_ : frame_bytes);
    // Quality is clamped to 0-100 and written times 100, so 75 becomes 7500.
    b.u32(uint32_t(std::max(0, std::min(100, video_.quality))) * 100);
    b.u32(0);  // sample size: frames vary
    b.u16(0);
    b.u16(0);
    b.u16(uint32_t(width_));
    b.u16(uint32_t(height_));
    b.end(video_header);
    const size_t video_format = b.begin(fourcc('s', 't', 'r', 'f'));  // BITMAPINFOHEADER
    b.u32(40);
    b.u32(uint32_t(width_));
    b.u32(uint32_t(height_));  // positive: rows from the bottom
    b.u16(1);
    b.u16(24);
    // 0 (BI_RGB) marks uncompressed rows; otherwise the handler's code is the compression.
    b.u32(video_.handler == HANDLER_UNCOMPRESSED ? 0 : video_.handler);
    b.u32(frame_bytes);
    for (int i = 0; i < 4; ++i) b.u32(0);
    b.end(video_format);
    const size_t video_name = b.begin(fourcc('s', 't', 'r', 'n'));
    for (char c : std::string("Video")) b.data.push_back(uint8_t(c));
    b.data.push_back(0);
    b.end(video_name);
    b.end(video_list);

    if (has_audio_) {
        const size_t audio_list = b.begin(fourcc('L', 'I', 'S', 'T'));
        b.u32(fourcc('s', 't', 'r', 'l'));
        const size_t audio_header = b.begin(fourcc('s', 't', 'r', 'h'));
        b.u32(fourcc('a', 'u', 'd', 's'));
        b.u32(0);  // handler
        b.u32(0);  // flags
        b.u32(0);  // priority, language
        b.u32(0);  // initial frames
        // With scale 1 the rate counts sample frames per second, and block_align is the size of
        // one sample frame.
        b.u32(1);
        b.u32(wave_.samples_per_second);
        b.u32(0);  // start
        b.u32(audio_samples_);
        b.u32(wave_.average_bytes_per_second);
        b.u32(0);  // quality
        b.u32(wave_.block_align);
        for (int i = 0; i < 4; ++i) b.u16(0);
        b.end(audio_header);
        const size_t audio_format = b.begin(fourcc('s', 't', 'r', 'f'));  // WAVEFORMATEX
        b.u16(wave_.format_tag);
        b.u16(wave_.channels);
        b.u32(wave_.samples_per_second);
        b.u32(wave_.average_bytes_per_second);
        b.u16(wave_.block_align);
        b.u16(wave_.bits_per_sample);
        // cbSize 0 makes the format 18 bytes, matching extra_size set in add_audio_stream.
        b.u16(0);
        b.end(audio_format);
        const size_t audio_name = b.begin(fourcc('s', 't', 'r', 'n'));
        for (char c : std::string("Audio")) b.data.push_back(uint8_t(c));
        b.data.push_back(0);
        b.end(audio_name);
        b.end(audio_list);
    }
    b.end(hdrl);

    const size_t junk = b.begin(fourcc('J', 'U', 'N', 'K'));
    // The JUNK chunk pads the headers with zeros up to MOVI_OFFSET. With 342 header bytes, begin
    // leaves 350, so its data is 674 bytes; that is even, no pad is added, and "LIST" starts
    // exactly at MOVI_OFFSET.
    b.data.resize(MOVI_OFFSET, 0);
    b.end(junk);
    b.u32(fourcc('L', 'I', 'S', 'T'));
    // The list size counts from the movi code; with no chunks it is 4, the code alone.
    b.u32(uint32_t(end_ - MOVI_CODE_OFFSET));
    b.u32(fourcc('m', 'o', 'v', 'i'));
    return b.data;
}

Result AviFile::finish() {
    if (finished_) return Result::WrongState;
    // Set first so that the destructor does not retry and later calls get WrongState.
    finished_ = true;
    if (failed_) {
        // The sink is ended even for a failed file, so a file sink closes its handle.
        sink_->finish();
        return Result::WriteFailed;
    }
    Bytes index;
    const size_t idx1 = index.begin(fourcc('i', 'd', 'x', '1'));
    for (const IndexEntry& entry : index_) {
        index.u32(entry.id);
        index.u32(entry.flags);
        index.u32(entry.offset);
        index.u32(entry.size);
    }
    index.end(idx1);
    const std::vector<uint8_t> head = headers();
    // The index must land at end_, matching the RIFF size that headers() computes from index_.
    const bool ok = sink_->write_at(end_, index.data.data(), index.data.size()) &&
                    sink_->write_at(0, head.data(), head.size());
    // sink_->finish() is evaluated before ok, so the sink is ended even when a write failed.
    return sink_->finish() && ok ? Result::Ok : Result::WriteFailed;
}

}  // namespace platform::avi
