#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "jpeg_reader.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

const char* const LOGO = LOGO_PICTURE;  // from the build, as the generator has it
const char* const FLAMES = FLAMES_PICTURE;

// The generator's pictures, drawn once for the suite into a folder removed afterwards; a test that
// needs runs of its own makes them in a fresh folder of its own.
class PictureGeneratorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        shared_ = new TempFolder("tms-pictures-test");
        run_generator("", shared_->path("out"));
    }
    static void TearDownTestSuite() {
        delete shared_;
        shared_ = nullptr;
    }

    // The folder of the suite's run, and its logo.
    static fs::path pictures() { return shared_->path("out"); }
    static fs::path logo() { return pictures() / LOGO; }

    // Runs of the real executable, as the build does, into the test's own folder.
    fs::path generate(const std::string& name) { return run_generator("", folder_.path(name)) / LOGO; }
    fs::path generate_icons(const std::string& name) { return run_generator("--icons ", folder_.path(name)); }

    static fs::path run_generator(const std::string& options, const fs::path& out) {
        const std::string command =
            std::string(PICTURE_GENERATOR_PROGRAM) + " " + options + "'" + out.string() + "' > /dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return out;
    }

    static inline TempFolder* shared_ = nullptr;
    TempFolder folder_{"tms-pictures-test"};
};

std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Owns a decoded PNG.
struct Image {
    explicit Image(const fs::path& path) : surface(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Image() { cairo_surface_destroy(surface); }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    bool ok() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface); }
    int height() const { return cairo_image_surface_get_height(surface); }
    std::uint32_t pixel(int x, int y) const {
        const unsigned char* row =
            cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xffffffu;
    }
    int alpha(int x, int y) const {
        const unsigned char* row =
            cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        return int(reinterpret_cast<const std::uint32_t*>(row)[x] >> 24);
    }

    cairo_surface_t* surface;
};

int luminance(std::uint32_t rgb) {
    return (((rgb >> 16) & 0xff) * 3 + ((rgb >> 8) & 0xff) * 6 + (rgb & 0xff)) / 10;
}

TEST_F(PictureGeneratorTest, WritesTheLogoAsA1920By1080Png) {
    ASSERT_TRUE(fs::exists(logo())) << logo();
    const Image image(logo());
    ASSERT_TRUE(image.ok()) << cairo_status_to_string(cairo_surface_status(image.surface));
    EXPECT_EQ(image.width(), 1920);
    EXPECT_EQ(image.height(), 1080);
}

TEST_F(PictureGeneratorTest, TwoRendersAreByteIdentical) {
    const std::string first = read_bytes(generate("first"));
    const std::string second = read_bytes(generate("second"));
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == second) << "the two renders differ";
}

TEST_F(PictureGeneratorTest, LogoIsADrawingNotAFlatFill) {
    const Image image(logo());
    ASSERT_TRUE(image.ok());
    ASSERT_EQ(image.width(), 1920);
    ASSERT_EQ(image.height(), 1080);

    std::set<std::uint32_t> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 2000u);

    // The centre carries the moth: many bright pixels there, while the corners stay night-dark.
    int bright = 0;
    int total = 0;
    for (int y = 270; y < 810; y += 2)
        for (int x = 480; x < 1440; x += 2, ++total)
            if (luminance(image.pixel(x, y)) > 140) ++bright;
    EXPECT_GT(bright, total / 20);
    EXPECT_LT(luminance(image.pixel(4, 4)), 60);
    EXPECT_LT(luminance(image.pixel(1915, 1075)), 60);
}

// The desktop's icon at each size its theme asks for: a square tile, clear in its rounded corners,
// opaque inside, with the moth's bright wings across the middle and the night sky at the tile's
// edge.
TEST_F(PictureGeneratorTest, IconsAreMothTilesAtEachThemeSize) {
    const fs::path themes = generate_icons("icons");
    for (const int size : {48, 128, 256}) {
        SCOPED_TRACE(size);
        const std::string side = std::to_string(size);
        const Image icon(themes / "hicolor" / (side + "x" + side) / "apps" / "tarvolin.png");
        ASSERT_TRUE(icon.ok());
        ASSERT_EQ(icon.width(), size);
        ASSERT_EQ(icon.height(), size);
        const int last = size - 1;
        for (const auto& [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}})
            EXPECT_EQ(icon.alpha(x, y), 0) << x << "," << y;
        EXPECT_EQ(icon.alpha(size / 2, size / 2), 255);
        EXPECT_EQ(icon.alpha(size / 2, size / 10), 255);

        int bright = 0;
        for (int x = size / 8; x < size - size / 8; ++x)
            if (luminance(icon.pixel(x, size / 2 - size / 16)) > 120) ++bright;
        EXPECT_GT(bright, size / 3) << "no wings across the middle";
        EXPECT_LT(luminance(icon.pixel(size / 2, size / 10)), 70) << "the tile's top is not night sky";
    }
}

// The fire effect's spark texture: a JPEG that tiles, with wisps in its red and sparks, rare and
// bright, in its blue.
TEST_F(PictureGeneratorTest, SparkTextureTilesWithWispsInRedAndSparksInBlue) {
    const Picture flames = read_jpeg_file((pictures() / FLAMES).string());
    ASSERT_EQ(flames.width, 512u);
    ASSERT_EQ(flames.height, 512u);

    // Across each wrap the picture steps no more than between neighbouring columns (rows) inside.
    auto step = [&](uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
        return std::abs(int(flames.pixel(x0, y0)[0]) - int(flames.pixel(x1, y1)[0]));
    };
    long across_x = 0, inside_x = 0, across_y = 0, inside_y = 0;
    for (uint32_t i = 0; i < 512; ++i) {
        across_x += step(511, i, 0, i);
        inside_x += step(255, i, 256, i);
        across_y += step(i, 511, i, 0);
        inside_y += step(i, 255, i, 256);
    }
    EXPECT_LT(across_x, inside_x * 2 + 512 * 2) << "the left and right edges do not meet";
    EXPECT_LT(across_y, inside_y * 2 + 512 * 2) << "the top and bottom edges do not meet";

    int bright_blue = 0, strong_red = 0, dark = 0;
    for (uint32_t y = 0; y < 512; ++y)
        for (uint32_t x = 0; x < 512; ++x) {
            const uint8_t* p = flames.pixel(x, y);
            bright_blue += p[2] > 180 ? 1 : 0;
            strong_red += p[0] > 100 && p[2] < 60 ? 1 : 0;
            dark += p[0] < 30 ? 1 : 0;
        }
    const int total = 512 * 512;
    EXPECT_GT(bright_blue, total / 1000) << "no sparks";
    EXPECT_LT(bright_blue, total / 50) << "sparks everywhere";
    EXPECT_GT(strong_red, total / 20) << "no red wisps";
    EXPECT_GT(dark, total / 20) << "no dark lanes between the wisps";
}

}  // namespace

namespace {

int alpha_at(const Image& image, int x, int y) {
    const unsigned char* row =
        cairo_image_surface_get_data(image.surface) + y * cairo_image_surface_get_stride(image.surface);
    return int(reinterpret_cast<const std::uint32_t*>(row)[x] >> 24);
}

// Red, green and blue of a pixel.
int red(std::uint32_t rgb) { return int((rgb >> 16) & 0xff); }
int green(std::uint32_t rgb) { return int((rgb >> 8) & 0xff); }
int blue(std::uint32_t rgb) { return int(rgb & 0xff); }

}  // namespace

// The opening's pictures: the flag's cloth, three bands from the top red, gold and green with the
// emblem between them; the spaniel, clear all round; the closing peace emblem on the night sky.
TEST_F(PictureGeneratorTest, IntroPicturesHaveTheirShapesAndColours) {
    const fs::path out = pictures();
    const Image flag(out / FLAG_PICTURE);
    ASSERT_TRUE(flag.ok());
    ASSERT_EQ(flag.width(), 1536);
    ASSERT_EQ(flag.height(), 512);
    const std::uint32_t top = flag.pixel(300, 85), middle = flag.pixel(300, 256),
                        bottom = flag.pixel(300, 427);
    EXPECT_GT(red(top), 2 * green(top));
    EXPECT_GT(red(middle), 150);
    EXPECT_GT(green(middle), 100);
    EXPECT_LT(blue(middle), 80);
    EXPECT_GT(green(bottom), 2 * red(bottom));
    EXPECT_LT(luminance(flag.pixel(768, 200)), luminance(middle));  // the emblem's dark ground

    const Image spaniel(out / SPANIEL_PICTURE);
    ASSERT_TRUE(spaniel.ok());
    ASSERT_EQ(spaniel.width(), 512);
    ASSERT_EQ(spaniel.height(), 1024);
    for (const auto& [x, y] : {std::pair{2, 2}, {509, 2}, {2, 1021}, {509, 1021}, {20, 500}})
        EXPECT_EQ(alpha_at(spaniel, x, y), 0) << x << "," << y;
    EXPECT_EQ(alpha_at(spaniel, 250, 600), 255);  // the body
    EXPECT_EQ(alpha_at(spaniel, 436, 700), 255);  // the staff

    const Image peace(out / PEACE_PICTURE);
    ASSERT_TRUE(peace.ok());
    ASSERT_EQ(peace.width(), 1920);
    ASSERT_EQ(peace.height(), 1080);
    const std::uint32_t outer_ring = peace.pixel(960, 470 - 342), centre_spoke = peace.pixel(960, 700);
    EXPECT_GT(red(outer_ring), 2 * green(outer_ring));
    EXPECT_GT(luminance(centre_spoke), 140);
    EXPECT_LT(luminance(peace.pixel(40, 540)), 40);  // the dark ground
}

// The smoker: clear all round, and the pipe's bowl exactly where the scene puts the flame and the
// smoke column. The scene draws the picture half a 16:9 viewport wide from its bottom-left corner,
// so it stands 0.5 * (16/9) / (width / height) of the viewport high; the flame's quad starts at
// x 0.466 and y 0.1855 of the viewport and is 0.0245 wide, the column is 0.4685 to 0.4885.
TEST_F(PictureGeneratorTest, TheSmokersPipeBowlIsWhereTheSceneLightsIt) {
    const fs::path out = pictures();
    const Image smoker(out / MOCASRASTA_PICTURE);
    ASSERT_TRUE(smoker.ok());
    ASSERT_EQ(smoker.width(), 1024);
    ASSERT_EQ(smoker.height(), 1024);
    const int w = smoker.width(), h = smoker.height();
    const double drawn_height = 0.5 * (16.0 / 9.0) / (double(w) / h);
    const auto picture_x = [&](double viewport_x) { return int(viewport_x / 0.5 * w); };
    const int flame_foot_y = int((1 - 0.1855 / drawn_height) * h);

    for (const auto& [x, y] : {std::pair{2, 2}, {1021, 2}, {2, 1021}, {1021, 1021}, {512, 60}})
        EXPECT_EQ(alpha_at(smoker, x, y), 0) << x << "," << y;

    // The bowl is solid wood across the flame's foot, a little inside either edge of the quad.
    for (int x = picture_x(0.466) + 4; x <= picture_x(0.4905) - 4; ++x) {
        EXPECT_EQ(alpha_at(smoker, x, flame_foot_y), 255) << x;
        const std::uint32_t p = smoker.pixel(x, flame_foot_y);
        EXPECT_GT(red(p), green(p)) << x;
        EXPECT_GT(green(p), blue(p)) << x;
        EXPECT_LT(luminance(p), 170) << x;
    }
    // Nothing stands in the column's way from a little above the bowl to the top.
    int painted = 0;
    for (int y = 0; y < flame_foot_y - 40; ++y)
        for (int x = picture_x(0.4685); x <= picture_x(0.4885); ++x) painted += alpha_at(smoker, x, y) != 0;
    EXPECT_EQ(painted, 0);
    // The smoker is there: the figure fills much of the picture's middle.
    int opaque = 0;
    for (int y = 256; y < 1000; y += 4)
        for (int x = 300; x < 700; x += 4) opaque += alpha_at(smoker, x, y) == 255;
    EXPECT_GT(opaque, 186 * 100 / 3);
}

// The sound-system model's surfaces beside its document: drawn and shaded (many colours), the
// planks brown, the banner red over gold over green.
TEST_F(PictureGeneratorTest, SoundSystemSurfacesAreShadedDrawings) {
    const fs::path out = pictures() / SOUND_SYSTEM_FOLDER;
    struct Surface {
        const char* file;
        int width, height;
    };
    const Surface surfaces[] = {{"speaker_grille.png", 256, 256},
                                {"amplifier_panel.png", 512, 128},
                                {"mixing_desk.png", 512, 512},
                                {"stage_planks.png", 512, 512},
                                {"sound_banner.png", 512, 256}};
    for (const Surface& s : surfaces) {
        const Image image(out / s.file);
        ASSERT_TRUE(image.ok()) << s.file;
        EXPECT_EQ(image.width(), s.width) << s.file;
        EXPECT_EQ(image.height(), s.height) << s.file;
        std::set<std::uint32_t> colours;
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
        EXPECT_GT(colours.size(), 300u) << s.file;
    }
    const Image planks(out / "stage_planks.png");
    const std::uint32_t wood = planks.pixel(100, 100);
    EXPECT_GT(red(wood), blue(wood) + 40);
    const Image banner(out / "sound_banner.png");
    EXPECT_GT(red(banner.pixel(10, 30)), 2 * green(banner.pixel(10, 30)));
    EXPECT_GT(green(banner.pixel(10, 230)), 2 * red(banner.pixel(10, 230)));
}

namespace {

// What a probe of a picture must find at its point.
bool clear(const Image& image, int x, int y) { return alpha_at(image, x, y) == 0; }
bool faint(const Image& image, int x, int y) {
    const int alpha = alpha_at(image, x, y);
    return alpha > 0 && alpha < 64;
}
bool solid(const Image& image, int x, int y) { return alpha_at(image, x, y) == 255; }
bool wood(const Image& image, int x, int y) {
    const std::uint32_t p = image.pixel(x, y);
    return solid(image, x, y) && red(p) > 100 && red(p) > green(p) && green(p) > blue(p) &&
           luminance(p) < 170;
}
bool glowing(const Image& image, int x, int y) {
    const std::uint32_t p = image.pixel(x, y);
    return solid(image, x, y) && red(p) > 240 && green(p) > 180;
}
bool gold(const Image& image, int x, int y) {
    const std::uint32_t p = image.pixel(x, y);
    return solid(image, x, y) && red(p) > 200 && green(p) > 140 && blue(p) + 80 < red(p);
}
bool leafy(const Image& image, int x, int y) {
    const std::uint32_t p = image.pixel(x, y);
    return solid(image, x, y) && green(p) > red(p) + 20 && green(p) > blue(p) + 20;
}
bool clay(const Image& image, int x, int y) {
    const std::uint32_t p = image.pixel(x, y);
    return solid(image, x, y) && red(p) > 150 && red(p) * 10 > green(p) * 16 && green(p) > blue(p);
}
bool pale_coat(const Image& image, int x, int y) {
    const std::uint32_t p = image.pixel(x, y);
    return solid(image, x, y) && red(p) > 190 && green(p) > 140 && blue(p) + 60 < red(p);
}
bool warm(const Image& image, int x, int y) {
    const std::uint32_t p = image.pixel(x, y);
    return solid(image, x, y) && red(p) > blue(p) + 80;
}

struct Probe {
    int x, y;
    const char* what;
    bool (*holds)(const Image&, int, int);
};

struct FigurePicture {
    const char* path;
    int width, height;
    std::vector<Probe> probes;
};

}  // namespace

// The sprite field's figures and the ball screens' moths: their sizes (the sprites mipmapped, so
// powers of two), a clear ground round each figure, and the figure's parts in their colours.
TEST_F(PictureGeneratorTest, FieldSpritesAndMothPicturesHaveTheirShapesAndColours) {
    const fs::path out = pictures();
    const FigurePicture figures[] = {
        {PIPE_PICTURE,
         512,
         512,
         {{262, 330, "stem", wood},
          {177, 382, "stem", wood},
          {400, 230, "bowl", wood},
          {398, 162, "embers", glowing},
          {256, 256, "above the stem", clear},
          {60, 200, "left of the stem", clear}}},
        {STAR_PICTURE,
         512,
         512,
         {{256, 100, "upper point", gold},
          {120, 200, "left point", gold},
          {256, 268, "green boss", leafy},
          {256, 468, "halo between the lower points", faint}}},
        {POT_PICTURE,
         512,
         512,
         {{256, 330, "pot", clay},
          {256, 416, "pot below the band", clay},
          {256, 385, "gold stripe", gold},
          {256, 400, "green stripe", leafy},
          {256, 100, "leaves", leafy},
          {40, 450, "beside the pot", clear}}},
        {GIRAFFE_PICTURE,
         512,
         512,
         {{400, 88, "head", pale_coat},
          {151, 420, "hind leg", pale_coat},
          {264, 420, "fore leg", pale_coat},
          {207, 440, "between the legs", clear},
          {100, 150, "above the back", clear},
          {400, 300, "before the chest", clear}}},
        {MOTH_TOP_PICTURE,
         1024,
         800,
         {{512, 400, "moth", warm}, {300, 400, "left wing", warm}, {512, 60, "glow's edge", faint}}},
        {MOTH_BOTTOM_PICTURE, 1024, 800, {{512, 560, "bulb", glowing}, {368, 224, "moth", warm}}},
    };
    for (const FigurePicture& figure : figures) {
        const Image image(out / figure.path);
        ASSERT_TRUE(image.ok()) << figure.path;
        ASSERT_EQ(image.width(), figure.width) << figure.path;
        ASSERT_EQ(image.height(), figure.height) << figure.path;
        const int right = figure.width - 3, bottom = figure.height - 3;
        for (const auto& [x, y] : {std::pair{2, 2}, {right, 2}, {2, bottom}, {right, bottom}})
            EXPECT_TRUE(clear(image, x, y)) << figure.path << ": corner " << x << "," << y;
        for (const Probe& probe : figure.probes)
            EXPECT_TRUE(probe.holds(image, probe.x, probe.y))
                << figure.path << ": " << probe.what << " at " << probe.x << "," << probe.y << " is "
                << std::hex << image.pixel(probe.x, probe.y) << " alpha " << std::dec
                << alpha_at(image, probe.x, probe.y);
    }

    // The giraffe's coat: brown patches parted by a pale net, both well represented on the body.
    const Image giraffe(out / GIRAFFE_PICTURE);
    ASSERT_TRUE(giraffe.ok());
    int patch = 0, net = 0, samples = 0;
    for (int y = 260; y < 320; y += 2)
        for (int x = 120; x < 280; x += 2, ++samples) {
            const std::uint32_t p = giraffe.pixel(x, y);
            patch += red(p) > 100 && red(p) < 200 && green(p) * 10 < red(p) * 7;
            net += red(p) > 220 && green(p) > 190;
        }
    EXPECT_GT(patch, samples / 5);
    EXPECT_GT(net, samples / 10);
}
