#include "mocasrasta.h"

#include <cmath>
#include <initializer_list>

#include "closed_path.h"
#include "gradient.h"
#include "palette.h"
#include "shading.h"

namespace pictures {
namespace {

// The smoker is drawn in a 1000 x 1000 frame (y down), scaled to the picture.
constexpr double FRAME = 1000.0;

// Where the scene lights the pipe. It draws this picture with draw_with_width(0, 0, 0.5, 16/9):
// half the viewport wide from its left edge and, the picture being square, 0.5 * 16/9 of the
// viewport high from its bottom edge. The flame's quad starts at x 0.466 and y 0.1855 of the
// viewport and is 0.0245 wide; the smoke column is centred on x 0.4785. In the frame that is
//   x = (0.466 + 0.0245 / 2) / 0.5 * 1000 = 956.5, the flame spanning 932 to 981,
//   y = (1 - 0.1855 / (0.5 * 16/9)) * 1000 = 791.3,
// so the bowl's mouth sits just above that point, the point inside the bowl, and the column rises
// from there through nothing but clear picture.
constexpr double VIEW_ASPECT = 16.0 / 9.0;
constexpr double DRAWN_WIDTH = 0.5;                         // of the viewport's width
constexpr double DRAWN_HEIGHT = DRAWN_WIDTH * VIEW_ASPECT;  // of its height
constexpr double FLAME_LEFT = 0.466, FLAME_WIDTH = 0.0245, FLAME_FOOT = 0.1855;
constexpr double SMOKING_X = (FLAME_LEFT + FLAME_WIDTH / 2) / DRAWN_WIDTH * FRAME;
constexpr double SMOKING_Y = (1 - FLAME_FOOT / DRAWN_HEIGHT) * FRAME;
constexpr double BOWL_HALF_WIDTH = FLAME_WIDTH / 2 / DRAWN_WIDTH * FRAME - 2;  // inside the flame
constexpr double BOWL_MOUTH_Y = SMOKING_Y - 12;
constexpr double BOWL_FOOT_Y = SMOKING_Y + 58;

// The pipe's stem, from the lips to the bowl's shank, passing through the hand.
constexpr double LIPS_X = 640, LIPS_Y = 437;
constexpr double SHANK_X = SMOKING_X - BOWL_HALF_WIDTH + 4, SHANK_Y = SMOKING_Y + 40;
constexpr double HAND_X = 692, HAND_Y = 503;

constexpr Colour SKIN_LIGHT{0.640, 0.420, 0.270};
constexpr Colour SKIN{0.430, 0.260, 0.150};
constexpr Colour SKIN_DARK{0.200, 0.110, 0.060};
constexpr Colour HAIR{0.170, 0.100, 0.055};
constexpr Colour HAIR_LIGHT{0.400, 0.260, 0.130};
constexpr Colour SHIRT_LIGHT{0.300, 0.650, 0.350};
constexpr Colour TROUSERS_LIGHT{0.360, 0.300, 0.240};
constexpr Colour WOOD_LIGHT{0.700, 0.480, 0.250};
constexpr Colour WOOD{0.420, 0.250, 0.110};
constexpr Colour WOOD_DARK{0.200, 0.110, 0.050};
constexpr Colour BRASS_LIGHT{0.600, 0.480, 0.250};
constexpr Colour BRASS{0.400, 0.300, 0.130};
constexpr Colour CLAY{0.900, 0.850, 0.760};
constexpr Colour CLAY_SHADOW{0.560, 0.500, 0.440};

// A low wooden stool under the hip.
void stool(cairo_t* cr) {
    for (double x : {300.0, 440.0}) {
        closed_path(cr, x, 820, {{x - 14, 962}, {x + 8, 962}, {x + 22, 820}});
        shade(cr, x - 14, 0, x + 22, 0, WOOD_LIGHT, WOOD, WOOD_DARK);
        rim_and_outline(cr, 3);
    }
    cairo_rectangle(cr, 270, 790, 210, 34);
    shade(cr, 0, 790, 0, 824, WOOD_LIGHT, WOOD, WOOD_DARK);
    rim_and_outline(cr, 4);
}

// Long locks hanging from under the hat down the back, rope on rope.
void locks(cairo_t* cr) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 7; ++i) {
        const double x = 392 + i * 15, length = 250 + (i % 3) * 45;
        cairo_move_to(cr, x, 390);
        cairo_curve_to(cr, x - 30, 460, x + 10, 520, x - 12 - i * 2, 390 + length);
        stroke_preserve(cr, 26, NIGHT_DEEP, 0.9);
        stroke_preserve(cr, 19, HAIR);
        stroke(cr, 5, HAIR_LIGHT, 0.55);
    }
}

void torso_path(cairo_t* cr) {
    closed_path(cr, 478, 462,
                {{430, 520, 380, 640, 372, 800},
                 {560, 806},
                 {600, 760, 610, 640, 600, 570},
                 {592, 520, 570, 490, 552, 478}});
}

void torso(cairo_t* cr) {
    torso_path(cr);
    shade(cr, 600, 500, 380, 760, SHIRT_LIGHT, LEAF_GREEN, DARK_GREEN);
    with_details(cr, torso_path, 5, [cr] {
        // Two gold stripes down the shirt and folds across it.
        for (double dx : {0.0, 26.0}) {
            cairo_move_to(cr, 520 + dx, 470);
            cairo_curve_to(cr, 490 + dx, 580, 470 + dx, 680, 470 + dx, 810);
        }
        stroke(cr, 10, GOLD, 0.85);
        for (double y : {600.0, 650.0, 705.0}) {
            cairo_move_to(cr, 520, y);
            cairo_curve_to(cr, 550, y + 12, 575, y + 8, 600, y - 10);
        }
        stroke(cr, 4, DARK_GREEN, 0.6);
    });
}

// Thigh forward to the knee, shin down to the foot.
void legs(cairo_t* cr) {
    closed_path(cr, 380, 740,
                {{480, 700, 600, 690, 672, 712},
                 {712, 730, 712, 780, 690, 800},
                 {688, 860, 690, 910, 694, 940},
                 {626, 944},
                 {628, 900, 630, 850, 628, 812},
                 {540, 818, 440, 826, 372, 812}});
    shade(cr, 600, 690, 420, 830, TROUSERS_LIGHT, BODY_BROWN, NIGHT_BLUE);
    rim_and_outline(cr, 5);
    // The foot in a sandal, toes to the right.
    closed_path(cr, 620, 936, {{650, 928, 700, 926, 740, 944}, {758, 952, 756, 966, 740, 968}, {618, 968}});
    shade(cr, 700, 926, 640, 968, SKIN_LIGHT, SKIN, SKIN_DARK);
    rim_and_outline(cr, 4);
    cairo_rectangle(cr, 612, 966, 136, 9);
    shade(cr, 0, 966, 0, 975, WOOD_LIGHT, WOOD, WOOD_DARK);
    outline(cr, 2.5, 0.9);
}

void head(cairo_t* cr) {
    // Neck, then skull and face in one outline: brow, nose, lips, chin.
    closed_path(cr, 500, 440, {{510, 500}, {575, 500}, {590, 450}});
    shade(cr, 590, 450, 500, 500, SKIN, SKIN_DARK, SKIN_DARK);
    rim_and_outline(cr, 4);

    closed_path(cr, 470, 380,
                {{470, 320, 520, 290, 575, 295},
                 {610, 300, 622, 330, 626, 352},
                 {640, 368, 660, 385, 662, 395},
                 {660, 404, 645, 408, 636, 408},
                 {642, 418, 644, 428, 640, 437},
                 {636, 448, 632, 458, 628, 470},
                 {600, 480, 540, 470, 500, 450},
                 {480, 430, 470, 410, 470, 380}});
    shade(cr, 640, 340, 480, 450, SKIN_LIGHT, SKIN, SKIN_DARK);
    rim_and_outline(cr, 5);

    // The eye half closed under a heavy lid, the brow, the line of the nostril.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 596, 362);
    cairo_curve_to(cr, 604, 368, 614, 368, 622, 362);
    outline(cr, 4, 0.9);
    cairo_move_to(cr, 590, 345);
    cairo_curve_to(cr, 602, 336, 616, 336, 626, 344);
    outline(cr, 6, 0.9);
    cairo_move_to(cr, 640, 400);
    cairo_curve_to(cr, 632, 396, 628, 388, 634, 382);
    outline(cr, 3, 0.9);
}

// A full beard along the jaw, hanging to the chest.
void beard_path(cairo_t* cr) {
    closed_path(cr, 560, 420,
                {{590, 440, 615, 445, 636, 446},
                 {640, 480, 626, 530, 596, 560},
                 {575, 540, 560, 520, 548, 500},
                 {530, 470, 540, 440, 560, 420}});
}

void beard(cairo_t* cr) {
    beard_path(cr);
    shade(cr, 620, 440, 560, 550, HAIR_LIGHT, HAIR, NIGHT_DEEP);
    with_details(cr, beard_path, 4, [cr] {
        for (int i = 0; i < 6; ++i) {
            const double x = 560 + i * 12;
            cairo_move_to(cr, x, 440);
            cairo_curve_to(cr, x + 6, 480, x - 4, 510, x + 2, 560);
        }
        stroke(cr, 3, HAIR_LIGHT, 0.5);
    });
}

// The knitted hat: a deep slouching bag over the locks, in red, gold and green rounds above a band.
void hat_path(cairo_t* cr) {
    closed_path(cr, 612, 330,
                {{630, 250, 560, 190, 470, 200},
                 {380, 210, 330, 280, 350, 380},
                 {360, 430, 420, 440, 470, 400},
                 {500, 370, 560, 340, 612, 330}});
}

void hat(cairo_t* cr) {
    hat_path(cr);
    set_colour(cr, EMBER);
    cairo_fill_preserve(cr);
    with_details(cr, hat_path, 5, [cr] {
        // Rounds from the band at the brow back towards the crown, each the part of the hat below
        // a curve; the highest first, so that each lower one covers its share of it.
        const Colour rounds[] = {LEAF_GREEN, GOLD, EMBER, LEAF_GREEN, GOLD};
        for (int i = 4; i >= 0; --i) {
            const double lift = 30 + i * 40;
            closed_path(
                cr, 650, 330 - lift,
                {{560, 340 - lift, 420, 420 - lift * 0.9, 320, 450 - lift * 0.4}, {300, 480}, {660, 480}});
            fill(cr, rounds[i]);
        }
        // The knit: short stitches in rows, then light from the upper right and dark to the back.
        for (double y = 200; y < 440; y += 14)
            for (double x = 340 + std::fmod(y, 28.0) / 2; x < 630; x += 14) {
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, x + 5, y + 7);
                cairo_line_to(cr, x + 10, y);
            }
        outline(cr, 2, 0.25);
        set_linear_gradient(cr, 600, 220, 380, 420,
                            {{0.0, CREAM, 0.35}, {0.45, CREAM, 0.0}, {1.0, NIGHT_DEEP, 0.55}});
        cairo_paint(cr);
    });
}

// The long clay stem, pale and round, from the lips down to the bowl.
void stem(cairo_t* cr) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const auto path = [cr] {
        cairo_move_to(cr, LIPS_X, LIPS_Y);
        cairo_curve_to(cr, 740, 560, 840, 700, SHANK_X, SHANK_Y);
    };
    path();
    outline(cr, 15, 0.9);
    path();
    stroke(cr, 10, CLAY_SHADOW);
    cairo_save(cr);
    cairo_translate(cr, 1.5, -2);
    path();
    stroke(cr, 4, CLAY);
    cairo_restore(cr);
}

// The carved wooden bowl, its mouth just above the smoking point, dark tobacco in it.
void bowl(cairo_t* cr) {
    const double x = SMOKING_X, half = BOWL_HALF_WIDTH;
    closed_path(cr, x - half, BOWL_MOUTH_Y,
                {{x - half - 3, BOWL_MOUTH_Y + 30, x - half + 4, BOWL_FOOT_Y, x, BOWL_FOOT_Y},
                 {x + half - 4, BOWL_FOOT_Y, x + half + 3, BOWL_MOUTH_Y + 30, x + half, BOWL_MOUTH_Y}});
    shade(cr, x + half, BOWL_MOUTH_Y, x - half, BOWL_FOOT_Y, WOOD_LIGHT, WOOD, WOOD_DARK);
    rim_and_outline(cr, 3.5);
    // A dull brass band where the shank meets the bowl.
    cairo_rectangle(cr, SHANK_X - 9, SHANK_Y - 8, 12, 16);
    shade(cr, 0, SHANK_Y - 8, 0, SHANK_Y + 8, BRASS_LIGHT, BRASS, WOOD_DARK);
    outline(cr, 2, 0.9);
    // The mouth: a rim and the tobacco inside, glowing only faintly; the scene brings the flame.
    ellipse(cr, x, BOWL_MOUTH_Y, half, 6);
    shade(cr, x, BOWL_MOUTH_Y - 6, x, BOWL_MOUTH_Y + 6, WOOD_DARK, DEEP_RED, NIGHT_DEEP);
    stroke(cr, 3, WOOD_LIGHT, 0.9);
}

// The arm raised to hold the stem near the lips: upper arm in the sleeve, forearm, fist.
void arm(cairo_t* cr) {
    closed_path(cr, 500, 520,
                {{520, 600, 540, 650, 560, 672},
                 {590, 660, 660, 570, 690, 528},
                 {670, 500},
                 {640, 540, 590, 600, 572, 620},
                 {565, 590, 560, 540, 550, 500}});
    shade(cr, 690, 520, 520, 640, SKIN_LIGHT, SKIN, SKIN_DARK);
    rim_and_outline(cr, 4);
    // The sleeve over the shoulder and the upper arm, ending above the elbow.
    closed_path(cr, 470, 500,
                {{480, 470, 540, 468, 556, 492},
                 {566, 530, 572, 560, 576, 590},
                 {560, 604, 540, 608, 522, 604},
                 {500, 570, 478, 540, 470, 500}});
    shade(cr, 575, 500, 500, 600, SHIRT_LIGHT, LEAF_GREEN, DARK_GREEN);
    rim_and_outline(cr, 4);
    // The fist closed round the stem, knuckles up.
    ellipse(cr, HAND_X, HAND_Y, 26, 20);
    shade(cr, HAND_X + 20, HAND_Y - 20, HAND_X - 20, HAND_Y + 20, SKIN_LIGHT, SKIN, SKIN_DARK);
    rim_and_outline(cr, 4);
    for (double dx : {-8.0, 4.0, 15.0}) {
        cairo_move_to(cr, HAND_X + dx, HAND_Y - 16);
        cairo_curve_to(cr, HAND_X + dx + 4, HAND_Y - 8, HAND_X + dx + 2, HAND_Y, HAND_X + dx - 2, HAND_Y + 6);
    }
    outline(cr, 2.5, 0.8);
}

}  // namespace

void draw_mocasrasta(cairo_t* cr, int width, int height) {
    cairo_save(cr);
    cairo_scale(cr, width / FRAME, height / FRAME);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    ground_shadow(cr, 500, 968, 320, 26);
    stool(cr);
    locks(cr);
    torso(cr);
    legs(cr);
    head(cr);
    beard(cr);
    hat(cr);
    stem(cr);
    bowl(cr);
    arm(cr);
    cairo_restore(cr);
}

}  // namespace pictures
