#include "decoder_fixture.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "util/data/data.h"

namespace fs = std::filesystem;

void DecoderTest::SetUp() {
    std::string pattern = (fs::temp_directory_path() / "tms-texture-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    reset_datafile_for_tests();
}

void DecoderTest::TearDown() {
    reset_datafile_for_tests();
    fs::remove_all(folder);
}

std::string DecoderTest::write_file(const std::string& name, const std::string& bytes) const {
    const std::string path = path_of(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::vector<uint8_t> DecoderTest::pixels_of(const Texture& texture) {
    const size_t size = size_t(texture.width) * texture.height * (texture.bpp / 8);
    if (texture.imageData == nullptr) return {};
    return std::vector<uint8_t>(texture.imageData, texture.imageData + size);
}

std::vector<std::string> DecoderTest::notices() const {
    std::vector<std::string> shown;
    for (const ShownBox& box : boxes.boxes) shown.push_back(box.caption + "|" + box.text);
    return shown;
}

std::string decoder_caption_pattern(const std::string& source) {
    return "ERROR at src\\\\util\\\\texture\\\\" + source + ":[0-9]+";
}
