// How the COLLADA reader turns text into values: the pieces between single spaces, what a piece
// that is no number becomes, lower-casing, references and matrices.
#include <gtest/gtest.h>

#include "matrix_near.h"
#include "util/objects3d/dae_loader_text.h"

namespace {

using namespace collada;

TEST(ColladaText, ListsArePiecesBetweenSingleSpacesTheLastOneIncluded) {
    struct Case {
        const char* text;
        std::vector<float> floats;  // atof of each piece
        std::vector<int32_t> ints;  // "%i", a piece that does not convert repeats the last value
    };
    const Case cases[] = {
        {"1 2 3", {1, 2, 3}, {1, 2, 3}},
        {"7", {7}, {7}},
        // A trailing space leaves an empty last piece: 0 as a float, the previous value as an int.
        {"1 2 3 ", {1, 2, 3, 0}, {1, 2, 3, 3}},
        // Two spaces in a row: the empty piece between them ends the list.
        {"4 5  6", {4, 5, 0}, {4, 5, 5}},
        // A leading space: one empty piece and nothing more.
        {" 8 9", {0}, {0}},
        // Pieces that are no number.
        {"x 2 y 4", {0, 2, 0, 4}, {0, 2, 2, 4}},
        {"3 x", {3, 0}, {3, 3}},
        // Only the piece's start counts; "%i" takes octal and hexadecimal forms.
        {"2.5 -1.5e1 010 0x10", {2.5f, -15, 10, 16}, {2, -1, 8, 16}},
        {"", {0}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.text << "\"");
        EXPECT_EQ(parse_float_list(c.text), c.floats);
        EXPECT_EQ(parse_int_list(c.text), c.ints);
    }
    EXPECT_TRUE(parse_float_list(nullptr).empty());
    EXPECT_TRUE(parse_int_list(nullptr).empty());
}

TEST(ColladaText, ScannedFloatListsRepeatThePreviousValueWhereAtofGivesZero) {
    EXPECT_EQ(parse_scanned_float_list("1.5 x 2 y"), (std::vector<float>{1.5f, 1.5f, 2, 2}));
    EXPECT_EQ(parse_scanned_float_list("x 1"), (std::vector<float>{0, 1}));
    EXPECT_EQ(parse_scanned_float_list("1 2 "), (std::vector<float>{1, 2, 2}));
    EXPECT_EQ(parse_float_list("1.5 x 2 y"), (std::vector<float>{1.5f, 0, 2, 0}));
}

TEST(ColladaText, NameListsAreLowerCasedPieces) {
    EXPECT_EQ(parse_name_list("Bone1 HIP_Left linear"),
              (std::vector<std::string>{"bone1", "hip_left", "linear"}));
    EXPECT_EQ(parse_name_list("A "), (std::vector<std::string>{"a", ""}));
    EXPECT_TRUE(parse_name_list(nullptr).empty());
}

TEST(ColladaText, AReferenceDropsItsFirstCharacterWhateverItIs) {
    EXPECT_EQ(reference_id("#Box-Mesh"), "box-mesh");
    EXPECT_EQ(reference_id("XRed"), "red");
    EXPECT_EQ(reference_id("#"), "");
    EXPECT_EQ(reference_id(""), "");
    EXPECT_EQ(lower_case("MiXeD-Case_09"), "mixed-case_09");
}

TEST(ColladaText, ScansStopAtTheFirstNumberThatDoesNotConvert) {
    float v[4] = {9, 9, 9, 9};
    EXPECT_EQ(scan_floats("1\t2\n 3 4 5", v, 4), 4);  // any white space separates
    EXPECT_EQ(v[3], 4.0f);
    float w[3] = {9, 9, 9};
    EXPECT_EQ(scan_floats("1 oops 3", w, 3), 1);
    EXPECT_EQ(w[0], 1.0f);
    EXPECT_EQ(w[1], 9.0f);
    EXPECT_EQ(scan_floats(nullptr, w, 3), 0);

    int32_t i = 5;
    EXPECT_FALSE(scan_int("z", i));
    EXPECT_EQ(i, 5);
    EXPECT_TRUE(scan_int("99999999999", i));
    EXPECT_EQ(i, INT32_MAX);
}

TEST(ColladaText, MatricesAreWrittenByRowsAndStoredByColumns) {
    const Matrix m = parse_matrix("1 0 0 5 0 1 0 6 0 0 1 7 0 0 0 1");
    EXPECT_TRUE(matrix_near(m, Matrix::translation(5, 6, 7), 0));
    EXPECT_EQ(m[12], 5.0f);
    EXPECT_EQ(m[3], 0.0f);

    // Any white space, and missing numbers keep the identity's.
    const Matrix partial = parse_matrix("2\n0\t0  3");
    Matrix expected = Matrix::scaling(2, 1, 1);
    expected[12] = 3;
    EXPECT_TRUE(matrix_near(partial, expected, 0));
    EXPECT_TRUE(matrix_near(parse_matrix(nullptr), Matrix(), 0));

    const float rows[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const Matrix transposed = matrix_from_rows(rows);
    EXPECT_EQ(transposed[1], 5.0f);  // column 0, row 1
    EXPECT_EQ(transposed[4], 2.0f);  // column 1, row 0
}

}  // namespace
