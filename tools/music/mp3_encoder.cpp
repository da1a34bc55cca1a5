/*
 * Encodes interleaved 16-bit stereo PCM into a constant-bit-rate MP3 through LAME. The encoder is
 * configured once, fed 8192 frames per call and flushed. The info frame that LAME produces last is
 * then copied over the start of the stream. The unique_ptr closes the LAME handle on every exit
 * path, including exceptions.
 */
#include "mp3_encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "audio_buffer.h"

namespace {

constexpr int FRAMES_PER_CALL = 8192;

struct LameCloser {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

// LAME's calls report failure as a negative result.
void check(int result, const char* what) {
    if (result < 0) throw std::runtime_error(std::string("LAME failed to ") + what);
}

}  // namespace

std::vector<uint8_t> encode_mp3(const std::vector<int16_t>& pcm, const Mp3Settings& settings) {
    std::unique_ptr<lame_global_flags, LameCloser> lame(lame_init());
    if (!lame) throw std::runtime_error("LAME failed to start");
    lame_set_in_samplerate(lame.get(), SAMPLE_RATE);
    lame_set_out_samplerate(lame.get(), SAMPLE_RATE);
    lame_set_num_channels(lame.get(), 2);
    lame_set_mode(lame.get(), JOINT_STEREO);
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_brate(lame.get(), settings.bitrate_kbps);
    lame_set_quality(lame.get(), settings.quality);
    // Asks LAME to write the info frame even at a constant bit rate.
    lame_set_bWriteVbrTag(lame.get(), 1);
    lame_set_write_id3tag_automatic(lame.get(), 0);
    check(lame_init_params(lame.get()), "take its settings");

    std::vector<uint8_t> mp3;
    // The worst case the LAME documentation gives: 1.25 x samples + 7200 bytes.
    std::vector<uint8_t> block(size_t(1.25 * FRAMES_PER_CALL) + 7200);
    // An odd trailing sample, if there is one, is ignored.
    const size_t frames = pcm.size() / 2;
    for (size_t first = 0; first < frames; first += FRAMES_PER_CALL) {
        const int count = int(std::min<size_t>(FRAMES_PER_CALL, frames - first));
        const int bytes = lame_encode_buffer_interleaved(
            lame.get(), const_cast<short*>(pcm.data() + 2 * first), count, block.data(), int(block.size()));
        check(bytes, "encode");
        mp3.insert(mp3.end(), block.begin(), block.begin() + bytes);
    }
    // Flushes the frames still held inside the encoder.
    const int flushed = lame_encode_flush(lame.get(), block.data(), int(block.size()));
    check(flushed, "finish");
    mp3.insert(mp3.end(), block.begin(), block.begin() + flushed);

    // The stream begins with a blank frame reserved for the info frame, known only now.
    const size_t tag_size = lame_get_lametag_frame(lame.get(), block.data(), block.size());
    // An info frame larger than the stream or the block could not be copied over the start of the
    // stream.
    if (tag_size == 0 || tag_size > mp3.size() || tag_size > block.size())
        throw std::runtime_error("LAME gave no info frame");
    std::copy(block.begin(), block.begin() + long(tag_size), mp3.begin());
    return mp3;
}
