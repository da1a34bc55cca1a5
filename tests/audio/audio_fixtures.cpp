/*
 * Builds the audio test inputs in memory and checks them against outside decoders. A signal comes
 * from music_like or ramp as interleaved 16-bit samples. encode_mp3 and encode_ogg pass it through
 * the LAME and libvorbis/libogg encoders, and encode_wav writes a 44-byte PCM header followed by
 * the samples. The decode helpers write the encoded bytes into a TempFolder and run the mpg123 or
 * oggdec program through the shell, sending its raw output to a second file in that folder, which
 * they read back as native samples. A failing encoder, file or decoder run throws
 * std::runtime_error.
 */
#include "audio_fixtures.h"

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace audio_fixtures {
namespace {

constexpr double PI = 3.14159265358979323846;

// Appends size raw bytes in memory order; the chunk tags below go through it without their
// terminating zero.
void append(Bytes& out, const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

// Little-endian whatever the host: 0x12345678 appends 78 56 34 12, the byte order WAV headers use.
void append_u32(Bytes& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

void append_u16(Bytes& out, uint16_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

// An Ogg page is its header bytes followed by its body bytes, written back to back.
void append_page(Bytes& out, const ogg_page& page) {
    append(out, page.header, size_t(page.header_len));
    append(out, page.body, size_t(page.body_len));
}

// Runs the shell command, which must leave its raw output at output_path, and reinterprets those
// bytes as host-order Sample values. A trailing partial sample is dropped by the division, and a
// non-zero exit status throws before any file is read.
template <class Sample>
std::vector<Sample> run_decoder(const std::string& command, const std::string& output_path) {
    if (std::system(command.c_str()) != 0) throw std::runtime_error("decoder failed: " + command);
    const Bytes raw = read_file(output_path);
    std::vector<Sample> samples(raw.size() / sizeof(Sample));
    std::memcpy(samples.data(), raw.data(), samples.size() * sizeof(Sample));
    return samples;
}

// An empty path, which the build sets when the program is absent, throws with the program's name.
std::string program(const char* path, const char* name) {
    if (path[0] == '\0')
        throw std::runtime_error(std::string("the ") + name + " program was not found at build time");
    return path;
}

}  // namespace

Signal music_like(int frequency, int channels, double seconds) {
    Signal signal{frequency, channels, {}};
    // Frames are truncated from seconds times frequency: 1.5 s at 44100 Hz gives 66150 frames, or
    // 132300 interleaved samples in stereo.
    const size_t frames = size_t(seconds * frequency);
    signal.samples.resize(frames * size_t(channels));
    uint32_t noise = 12345;
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / frequency;
        for (int c = 0; c < channels; ++c) {
            // One linear congruential step per sample from a fixed seed, so the hiss differs
            // between channels yet repeats exactly on every run.
            noise = noise * 1664525u + 1013904223u;
            // Channel c carries a steady tone at 220·(c+1) Hz (220 left, 440 right) plus a sweep
            // starting at 330 Hz, modulated at 2 Hz. With the hiss, the peak is at most 0.3 + 0.2
            // + 0.025 = 0.525 of full scale, so the conversion below never overflows int16_t.
            const double tone = 0.3 * std::sin(2 * PI * (220.0 * (c + 1)) * t) +
                                0.2 * std::sin(2 * PI * (330.0 + 40.0 * t) * t) * std::sin(2 * PI * 2.0 * t);
            // The top 16 bits of the state, divided by 65536, give [0, 1); this is centred to
            // [-0.5, 0.5) and scaled to ±0.025.
            const double hiss = (double(noise >> 16) / 65536.0 - 0.5) * 0.05;
            signal.samples[i * size_t(channels) + size_t(c)] = int16_t(std::lrint((tone + hiss) * 32767.0));
        }
    }
    return signal;
}

Signal ramp(int frequency, int channels, size_t frames) {
    Signal signal{frequency, channels, std::vector<int16_t>(frames * size_t(channels))};
    for (size_t i = 0; i < signal.samples.size(); ++i)
        signal.samples[i] = int16_t(4 * (1 + int(i % 4000)) * (i % 2 ? -1 : 1));
    return signal;
}

Bytes encode_mp3(const Signal& signal, int kilobits_per_second) {
    lame_global_flags* lame = lame_init();
    lame_set_num_channels(lame, signal.channels);
    lame_set_in_samplerate(lame, signal.frequency);
    lame_set_out_samplerate(lame, signal.frequency);
    lame_set_brate(lame, kilobits_per_second);
    lame_set_mode(lame, signal.channels == 1 ? MONO : JOINT_STEREO);
    lame_set_quality(lame, 5);
    lame_set_write_id3tag_automatic(lame, 0);
    lame_set_bWriteVbrTag(lame, 1);  // the LAME tag: exact length for gapless decoding
    if (lame_init_params(lame) < 0) throw std::runtime_error("lame_init_params failed");

    const int frames = int(signal.frames());
    // Sized once for the whole encode and the flush, so neither call runs out of room; each
    // returns the bytes it wrote or a negative error.
    Bytes mp3(size_t(frames) * 5 / 4 + 7200 + 8192);
    // The encoder reads from a copy, leaving signal untouched.
    std::vector<int16_t> pcm(signal.samples);
    int size = signal.channels == 2
                   ? lame_encode_buffer_interleaved(lame, pcm.data(), frames, mp3.data(), int(mp3.size()))
                   : lame_encode_buffer(lame, pcm.data(), pcm.data(), frames, mp3.data(), int(mp3.size()));
    if (size < 0) throw std::runtime_error("lame_encode_buffer failed");
    // The flush writes the encoder's remaining frames straight after the encoded data, into the
    // space left in the buffer.
    const int tail = lame_encode_flush(lame, mp3.data() + size, int(mp3.size()) - size);
    if (tail < 0) throw std::runtime_error("lame_encode_flush failed");
    mp3.resize(size_t(size + tail));
    // The first frame is a placeholder for the tag, which is known only now.
    uint8_t tag[8192];
    const size_t tag_size = lame_get_lametag_frame(lame, tag, sizeof tag);
    // The tag must fit both the local buffer and the start of the encoded data it overwrites.
    if (tag_size > sizeof tag || tag_size > mp3.size()) throw std::runtime_error("no LAME tag");
    std::memcpy(mp3.data(), tag, tag_size);
    lame_close(lame);
    return mp3;
}

Bytes encode_ogg(const Signal& signal, float quality) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, signal.channels, signal.frequency, quality) != 0)
        throw std::runtime_error("vorbis_encode_init_vbr failed");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // A fixed stream serial number, so the pages carry the same serial on every run.
    ogg_stream_init(&stream, 20240601);

    Bytes ogg;
    ogg_packet headers[3];
    // The three header packets are flushed into pages of their own before any audio, so the first
    // audio packet starts on a fresh page.
    vorbis_analysis_headerout(&dsp, &comment, &headers[0], &headers[1], &headers[2]);
    for (ogg_packet& header : headers) ogg_stream_packetin(&stream, &header);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) append_page(ogg, page);

    // Pulls every block the analyser can complete, turns each into packets and appends every page
    // that fills. It runs after each chunk and once more after the end of the input.
    const auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) append_page(ogg, page);
            }
        }
    };
    // Frames go in 1024 at a time, deinterleaved into the per-channel float buffers the analyser
    // hands out. Scaling by 1/32768 maps -32768 to exactly -1.0 and 32767 to just under 1.
    constexpr size_t CHUNK = 1024;
    for (size_t start = 0; start < signal.frames(); start += CHUNK) {
        const size_t count = std::min(CHUNK, signal.frames() - start);
        float** buffer = vorbis_analysis_buffer(&dsp, int(count));
        for (size_t i = 0; i < count; ++i)
            for (int c = 0; c < signal.channels; ++c)
                buffer[c][i] =
                    float(signal.samples[(start + i) * size_t(signal.channels) + size_t(c)]) / 32768.0f;
        vorbis_analysis_wrote(&dsp, int(count));
        drain();
    }
    // Writing zero frames marks the end of the input, so the analyser emits its last blocks.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) append_page(ogg, page);

    // Released in the reverse order of initialisation.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return ogg;
}

Bytes encode_wav(const Signal& signal, int bits) {
    // Bytes per frame: 4 for 16-bit stereo, 1 for 8-bit mono.
    const uint32_t block = uint32_t(signal.channels * bits / 8);
    const uint32_t data_size = uint32_t(signal.frames()) * block;
    Bytes wav;
    append(wav, "RIFF", 4);
    // The RIFF size counts everything after its own field. That is the 36 header bytes up to and
    // including the data size, then the data, then a pad byte when the data length is odd. A
    // 16-frame 16-bit mono signal gives data_size 32 and a RIFF size of 68.
    append_u32(wav, 36 + data_size + (data_size & 1));
    append(wav, "WAVEfmt ", 8);
    // A 16-byte fmt chunk with format 1, integer PCM. The fields land at fixed offsets: channels
    // at 22, rate at 24, bits at 34 and the data size at 40.
    append_u32(wav, 16);
    append_u16(wav, 1);
    append_u16(wav, uint16_t(signal.channels));
    append_u32(wav, uint32_t(signal.frequency));
    append_u32(wav, uint32_t(signal.frequency) * block);
    append_u16(wav, uint16_t(block));
    append_u16(wav, uint16_t(bits));
    append(wav, "data", 4);
    append_u32(wav, data_size);
    for (int16_t sample : signal.samples) {
        // 8-bit WAV samples are unsigned: the top byte is offset by 128, so -32768 becomes 0, 0
        // becomes 128 and 32767 becomes 255.
        if (bits == 8)
            wav.push_back(uint8_t((sample >> 8) + 128));
        else
            append_u16(wav, uint16_t(sample));
    }
    // RIFF chunks are word-aligned, so an odd data length gets one zero pad byte that data_size
    // does not count.
    if (data_size & 1) wav.push_back(0);
    return wav;
}

void write_file(const std::string& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Checked after the write, so both a failed open and a failed write throw.
    if (!file) throw std::runtime_error("cannot write " + path);
}

Bytes read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<float> mpg123_decode_float(const TempFolder& folder, const Bytes& mp3) {
    // Every decode reuses fixed names inside the folder, overwriting the previous input and
    // output.
    write_file(folder.path("in.mp3"), mp3);
    // -e f32 asks for 32-bit float samples and -s sends them to standard output, which is
    // redirected into out.f32; the paths are quoted for the shell.
    return run_decoder<float>(program(MPG123_PROGRAM, "mpg123") + " -q -e f32 -s '" + folder.path("in.mp3") +
                                  "' > '" + folder.path("out.f32") + "'",
                              folder.path("out.f32"));
}

std::vector<int16_t> mpg123_decode_s16(const TempFolder& folder, const Bytes& mp3) {
    write_file(folder.path("in.mp3"), mp3);
    return run_decoder<int16_t>(program(MPG123_PROGRAM, "mpg123") + " -q -s '" + folder.path("in.mp3") +
                                    "' > '" + folder.path("out.s16") + "'",
                                folder.path("out.s16"));
}

std::vector<int16_t> oggdec_decode_s16(const TempFolder& folder, const Bytes& ogg) {
    write_file(folder.path("in.ogg"), ogg);
    // -R writes raw samples with no WAV header, and -b 16 -e 0 -s 1 makes them 16-bit
    // little-endian signed, written into out.s16.
    return run_decoder<int16_t>(program(OGGDEC_PROGRAM, "oggdec") + " -Q -R -b 16 -e 0 -s 1 -o '" +
                                    folder.path("out.s16") + "' '" + folder.path("in.ogg") + "'",
                                folder.path("out.s16"));
}

std::string mpg123_discard_command(const std::string& mp3_path) {
    // Decodes to 16-bit samples and throws them away, so only the decoding work remains.
    return program(MPG123_PROGRAM, "mpg123") + " -q -s '" + mp3_path + "' > /dev/null";
}

}  // namespace audio_fixtures
