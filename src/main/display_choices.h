#pragma once
// What the launcher offers: display modes, anti-aliasing and aspects; the command line and the
// remembered settings accept the same.

#include <string>

struct SamplesChoice {
    const char* text;
    int samples;
};
inline constexpr SamplesChoice ANTIALIAS_CHOICES[] = {
    {"None", 0}, {"2x", 2}, {"4x", 4}, {"8x", 8}, {"16x", 16}};

struct AspectChoice {
    const char* text;
    int numerator, denominator;
};
inline constexpr AspectChoice ASPECT_CHOICES[] = {{"4:3", 4, 3}, {"16:9", 16, 9}, {"16:10", 16, 10}};

// The display modes offered when the display accepts any size; the first is preselected.
inline constexpr const char* FIXED_MODES[] = {"640x480",  "720x480",  "720x576",  "800x600",  "1024x768",
                                              "1152x864", "1280x768", "1280x800", "1280x960", "1280x1024",
                                              "1360x768", "1440x900", "1600x1200"};

// The choice a text names ("4", "16:9"), or null when the launcher offers none such.
inline const SamplesChoice* samples_choice(const std::string& text) {
    for (const SamplesChoice& choice : ANTIALIAS_CHOICES)
        if (std::to_string(choice.samples) == text) return &choice;
    return nullptr;
}
inline const AspectChoice* aspect_choice(const std::string& text) {
    for (const AspectChoice& choice : ASPECT_CHOICES)
        if (text == choice.text) return &choice;
    return nullptr;
}
