// Writes starting inputs for the fuzz harnesses: real streams and containers from the encoder, and
// MIDI files in the subset the score parser reads.
// Usage: fuzz_seed_corpus OUTPUT_FOLDER  (creates huffman_decode/, container_parse/ and midi_parse/)
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "midi_bytes.h"
#include "util/data/container_image.h"
#include "util/data/huffman.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytes_of(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes encode(const Bytes& input) {
    Bytes stream(HuffmanCodec::max_stream_size(input.size()));
    uint32_t size = 0;
    auto codec = std::make_unique<HuffmanCodec>();
    codec->encode(stream.data(), size, input.data(), uint32_t(input.size()));
    stream.resize(size);
    return stream;
}

bool write_seed(const std::string& folder, int number, const Bytes& bytes) {
    const std::string path = folder + "/seed-" + std::to_string(number);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, file) == 1;
    return std::fclose(file) == 0 && written;
}

std::vector<Bytes> plain_inputs() {
    Bytes all_values;
    for (int i = 0; i < 512; ++i) all_values.push_back(uint8_t(i * 37));
    Bytes skewed;
    for (int symbol = 0, count = 1; symbol < 14; ++symbol, count = count * 3 / 2 + 1)
        skewed.insert(skewed.end(), size_t(count), uint8_t('a' + symbol));
    return {
        {},
        bytes_of("aaaa"),
        bytes_of("aaaabbc"),
        bytes_of("uniform sampler2D tex;\nvoid main() { gl_FragColor = texture2D(tex, uv); }\n"),
        all_values,
        skewed};
}

Bytes container_of(const std::vector<std::pair<std::string, std::string>>& files) {
    Bytes body;
    for (const auto& [name, data] : files)
        append_chunk(body, name, reinterpret_cast<const uint8_t*>(data.data()),
                     uint32_t(data.size()));
    return compress_container_body(body);
}

// Scores that use every event the parser reads.
std::vector<Bytes> midi_files() {
    using namespace midi_bytes;
    const Bytes drums = join({track_name("Drums"), note_on(0, 36), note_off(96, 36), note_on(48, 38, 90, 9),
                              {0x30, 38, 0},  // running status
                              event(0, {0xB0, 7, 100}), event(0, {0xE0, 0, 64}), event(0, {0xA0, 38, 5}),
                              event(0, {0xD0, 3}), end_of_track()});
    const Bytes conductor = join({meta(0, 0x01, text("text")), meta(0, 0x02, text("(c)")), tempo(413793),
                                  time_signature(), meta(0, 0x59, {0, 0}), end_of_track()});
    return {
        file(96, {join({note_on(0, 60), note_off(96, 60)})}),
        file(480, {conductor, drums, join({track_name("Bass"), note_on(0, 36), note_on(1000000, 36, 0)})}),
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    const std::string streams = root + "/huffman_decode";
    const std::string containers = root + "/container_parse";
    const std::string scores = root + "/midi_parse";
    for (const std::string& folder : {root, streams, containers, scores}) mkdir(folder.c_str(), 0755);

    bool ok = true;
    int number = 0;
    for (const Bytes& input : plain_inputs())
        ok = write_seed(streams, number++, encode(input)) && ok;

    const std::vector<std::vector<std::pair<std::string, std::string>>> container_contents = {
        {},
        {{"data/a.txt", "hello world"}},
        {{"data/shaders/glow.frag", "void main() {}\n"},
         {"data/empty", ""},
         {"", "nameless"},
         {"data/common/music/ss12.mp3", std::string("ID3\3\0\0\0", 7)}},
    };
    number = 0;
    for (const auto& files : container_contents)
        ok = write_seed(containers, number++, container_of(files)) && ok;
    number = 0;
    for (const Bytes& score : midi_files()) ok = write_seed(scores, number++, score) && ok;
    if (!ok) std::fprintf(stderr, "failed to write the seed corpus in %s\n", root.c_str());
    return ok ? 0 : 1;
}
