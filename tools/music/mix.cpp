/*
 * Looks up each track's channel-strip settings by track name in a fixed table.
 */
#include "mix.h"

#include <map>

#include "track_names.h"

StripSettings strip_settings(const std::string& track_name) {
    // The table is built on the first call and kept for later calls; its keys come from
    // track_names.h.
    static const std::map<std::string, StripSettings> strips = {
        //                         gain   pan    echo   spring haas    ducked
        {TRACK_INTRO_DRUMS, {-4.0f, 0.0f, 0.10f, 0.20f, 0.0f, false}},
        {TRACK_SKULLSNAPS, {-4.0f, 0.0f, 0.00f, 0.08f, 0.0f, false}},
        {TRACK_DRUMS, {-4.0f, 0.0f, 0.00f, 0.10f, 0.0f, false}},
        {TRACK_PERCUSSION, {-1.0f, 0.0f, 0.00f, 0.06f, 0.0f, false}},
        {TRACK_BASS, {-5.0f, 0.0f, 0.00f, 0.00f, 0.0f, false}},
        {TRACK_CHORDS, {-2.0f, 0.35f, 0.10f, 0.30f, 0.011f, true}},
        {TRACK_ORGAN, {-5.0f, -0.4f, 0.00f, 0.15f, 0.0f, true}},
        {TRACK_LEAD, {0.0f, -0.05f, 0.22f, 0.25f, 0.0f, true}},
        {TRACK_SIREN, {-3.0f, 0.3f, 0.55f, 0.20f, 0.0f, true}},
    };
    const auto strip = strips.find(track_name);
    // Unknown names fall back to 0 dB gain, centre pan, no sends, no Haas delay and no ducking.
    return strip != strips.end() ? strip->second : StripSettings{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, false};
}
