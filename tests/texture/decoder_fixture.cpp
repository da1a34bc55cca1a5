/*
 * Per-test helpers for decoder tests: the datafile is reset before and after each test, files go
 * into the fixture's own temporary folder, and decoded pixels and recorded notices become plain
 * values for comparison.
 */
#include "decoder_fixture.h"

#include "util/data/data.h"

void DecoderTest::SetUp() { reset_datafile_for_tests(); }

void DecoderTest::TearDown() { reset_datafile_for_tests(); }

std::string DecoderTest::write_file(const std::string& name, const std::string& bytes) const {
    return folder.write(name, bytes);
}

std::vector<uint8_t> DecoderTest::pixels_of(const Texture& texture) {
    // A 2 by 2 texture at 32 bpp gives 2 * 2 * 4 = 16 bytes.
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
    // Each backslash is doubled once for the C++ literal and once for the regex, so the pattern
    // matches single backslashes followed by a colon and digits.
    return "ERROR at src\\\\util\\\\texture\\\\" + source + ":[0-9]+";
}
