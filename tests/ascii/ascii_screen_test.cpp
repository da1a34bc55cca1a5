// The text screen without GL: the viewport's letterbox arithmetic, the palette and the shapes of
// the built-in pictures.
#include "util/ascii/ascii_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

const float WIDE = 16.0f / 9.0f;

struct ViewportCase {
    int width, height;
    float aspect;
    AsciiViewport expected;
};

TEST(AsciiViewportTest, LetterboxesTheWindowInSinglePrecision) {
    const ViewportCase cases[] = {
        {1920, 1080, WIDE, {0, 0, 1920, 1080}},
        {1280, 1024, WIDE, {0, 152, 1280, 720}},
        {1000, 400, WIDE, {144, 0, 711, 400}},
        {2560, 1080, WIDE, {320, 0, 1920, 1080}},
        // 1920 / 1.7777778f rounds to 1080 in single precision (1079.99994 in double).
        {1920, 1200, WIDE, {0, 60, 1920, 1080}},
        {1280, 720, 4.0f / 3.0f, {160, 0, 960, 720}},
        {640, 480, 4.0f / 3.0f, {0, 0, 640, 480}},
        // A minimised window: nothing to show, and no division by zero.
        {800, 0, WIDE, {400, 0, 0, 0}},
    };
    for (const ViewportCase& c : cases) {
        const AsciiViewport view = ascii_viewport(c.width, c.height, c.aspect);
        const std::string where = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_EQ(view.x, c.expected.x) << where;
        EXPECT_EQ(view.y, c.expected.y) << where;
        EXPECT_EQ(view.width, c.expected.width) << where;
        EXPECT_EQ(view.height, c.expected.height) << where;
    }
}

TEST(AsciiPaletteTest, BrightColoursAreTheDarkOnesAtFullIntensity) {
    for (int i = 0; i < ASCII_PALETTE_SIZE; ++i) EXPECT_EQ(ASCII_PALETTE[i][3], 1.0f) << i;
    for (int channel = 0; channel < 3; ++channel) {
        EXPECT_EQ(ASCII_PALETTE[0][channel], 0.0f);
        EXPECT_EQ(ASCII_PALETTE[7][channel], 0.75f);  // light grey
        EXPECT_EQ(ASCII_PALETTE[8][channel], 0.5f);   // dark grey
        EXPECT_EQ(ASCII_PALETTE[15][channel], 1.0f);
        for (int dark = 1; dark <= 6; ++dark)
            EXPECT_EQ(ASCII_PALETTE[dark + 8][channel], 2 * ASCII_PALETTE[dark][channel]) << dark;
    }
    // Blue is the lowest bit of the index, green the next, red the third.
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(ASCII_PALETTE[i + 8][2] > 0, (i & 1) != 0) << i;
        EXPECT_EQ(ASCII_PALETTE[i + 8][1] > 0, (i & 2) != 0) << i;
        EXPECT_EQ(ASCII_PALETTE[i + 8][0] > 0, (i & 4) != 0) << i;
    }
}

// Picture p (0-based), row and column.
char at(int picture, int row, int column) { return ASCII_PICTURE_ROWS[picture * ASCII_ROWS + row][column]; }

bool in_window(int picture, int row, int column) {
    return picture == 1 && row >= 1 && row <= 45 && column >= 5 && column <= 34;
}

TEST(AsciiPicturesTest, TwoHundredRowsOfEightyCharacters) {
    ASSERT_EQ(ASCII_PICTURE_ROW_COUNT, 200);
    for (int row = 0; row < ASCII_PICTURE_ROW_COUNT; ++row) {
        ASSERT_NE(ASCII_PICTURE_ROWS[row], nullptr) << row;
        EXPECT_EQ(std::strlen(ASCII_PICTURE_ROWS[row]), 80u) << row;
    }
}

TEST(AsciiPicturesTest, EachPictureDrawsWithItsOwnCharactersOnFullStops) {
    // The characters each picture may use besides the background, and those it must use.
    const char* const drawing[4] = {"o8#", "o8#", "#:", "#:"};
    for (int picture = 0; picture < ASCII_PICTURE_COUNT; ++picture) {
        std::string used;
        for (int row = 0; row < ASCII_ROWS; ++row) {
            for (int column = 0; column < ASCII_COLUMNS; ++column) {
                const char c = at(picture, row, column);
                if (in_window(picture, row, column)) {
                    EXPECT_EQ(c, ' ') << "picture " << picture + 1 << " row " << row << " column " << column;
                    continue;
                }
                if (c == '.') continue;
                EXPECT_NE(std::strchr(drawing[picture], c), nullptr)
                    << "picture " << picture + 1 << " has '" << c << "' at row " << row << " column "
                    << column;
                if (used.find(c) == std::string::npos) used += c;
            }
        }
        for (const char* c = drawing[picture]; *c; ++c)
            EXPECT_NE(used.find(*c), std::string::npos) << "picture " << picture + 1 << " never uses " << *c;
        // The border is background all round.
        for (int column = 0; column < ASCII_COLUMNS; ++column) {
            EXPECT_EQ(at(picture, 0, column), '.') << picture + 1;
            EXPECT_EQ(at(picture, ASCII_ROWS - 1, column), '.') << picture + 1;
        }
        for (int row = 0; row < ASCII_ROWS; ++row) {
            EXPECT_EQ(at(picture, row, 0), '.') << picture + 1;
            EXPECT_EQ(at(picture, row, ASCII_COLUMNS - 1), '.') << picture + 1;
        }
    }
}

// The bounding box of a picture's drawing characters.
struct Extent {
    int left = ASCII_COLUMNS, right = -1, top = ASCII_ROWS, bottom = -1;
    int area() const { return (right - left + 1) * (bottom - top + 1); }
};

Extent drawing_extent(int picture) {
    Extent e;
    for (int row = 0; row < ASCII_ROWS; ++row) {
        for (int column = 0; column < ASCII_COLUMNS; ++column) {
            const char c = at(picture, row, column);
            if (c == '.' || c == ' ') continue;
            e.left = std::min(e.left, column), e.right = std::max(e.right, column);
            e.top = std::min(e.top, row), e.bottom = std::max(e.bottom, row);
        }
    }
    return e;
}

TEST(AsciiPicturesTest, TheSecondPictureIsALargerLogoRightOfItsBlankWindow) {
    const Extent logo = drawing_extent(0);
    const Extent large = drawing_extent(1);
    EXPECT_GT(large.left, 34);
    EXPECT_GT(large.right - large.left, logo.right - logo.left);
    EXPECT_GT(large.bottom - large.top, logo.bottom - logo.top);
    // The blank window holds spaces only, and nothing else of the picture is blank.
    int spaces = 0;
    for (int row = 0; row < ASCII_ROWS; ++row)
        for (int column = 0; column < ASCII_COLUMNS; ++column) spaces += at(1, row, column) == ' ';
    EXPECT_EQ(spaces, 30 * 45);
}

TEST(AsciiPicturesTest, LetteringIsShadedBesideItsStrokes) {
    for (int picture = 2; picture < ASCII_PICTURE_COUNT; ++picture) {
        int ink = 0;
        for (int row = 1; row < ASCII_ROWS - 1; ++row) {
            for (int column = 1; column < ASCII_COLUMNS - 1; ++column) {
                const char c = at(picture, row, column);
                ink += c == '#';
                if (c != ':') continue;
                // Shading lies beside a stroke: a "#" within a row, two columns to its left or one to its
                // right.
                bool beside_stroke = false;
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -2; dc <= 1; ++dc)
                        beside_stroke |= at(picture, row + dr, column + dc) == '#';
                EXPECT_TRUE(beside_stroke)
                    << "picture " << picture + 1 << " row " << row << " column " << column;
            }
        }
        // Large lettering: strokes over a good part of the screen.
        EXPECT_GT(ink, ASCII_COLUMNS * ASCII_ROWS / 5) << picture + 1;
    }
}

}  // namespace
