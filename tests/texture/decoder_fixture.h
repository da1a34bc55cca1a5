#pragma once
// Each decoder test runs in a fresh folder of its own, with the datafile reading loose files from
// disk and every notice answered and recorded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "box_recorder.h"
#include "temp_folder.h"
#include "util/texture/texture.h"

// A texture that releases what a decoder left in it.
struct DecodedTexture : Texture {
    ~DecodedTexture() { std::free(imageData); }
};

class DecoderTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes `bytes` into the test folder and returns the file's path.
    std::string write_file(const std::string& name, const std::string& bytes) const;
    std::string path_of(const std::string& name) const { return folder.path(name); }

    // The pixel block of a decoded texture as a vector (bytes per pixel from bpp).
    static std::vector<uint8_t> pixels_of(const Texture& texture);
    // The captions and texts of the notices shown so far, one "caption|text" each.
    std::vector<std::string> notices() const;

    TempFolder folder{"tms-texture-test"};
    BoxRecorder boxes;
};

// The caption decoders give notices about a check at a line of `source` ("tga_loader.cpp").
std::string decoder_caption_pattern(const std::string& source);
