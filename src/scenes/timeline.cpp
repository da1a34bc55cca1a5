// The timeline: one row per scene, in drawing order.
#include "scenes/scene_ballscreens/scene_ballscreens.h"
#include "scenes/scene_mocasrasta/scene_mocasrasta.h"
#include "scenes/scene_mothtext/scene_mothtext.h"
#include "scenes/scene_mothtro/scene_mothtro.h"
#include "scenes/scene_rastabars/scene_rastabars.h"
#include "scenes/scene_rastafield/scene_rastafield.h"
#include "scenes/scene_rudidediroruvozir/scene_rudidediroruvozir.h"
#include "scenes/scene_smokin/scene_smokin.h"
#include "scenes/scene_speakerwobble/scene_speakerwobble.h"
#include "scenes/scene_zozuderede/scene_zozuderede.h"
#include "scenes/scenes.h"

namespace {

template <typename SceneType>
Scene* make() {
    return new SceneType;
}

}  // namespace

const std::vector<TimelineEntry>& Demo::show_timeline() {
    static const std::vector<TimelineEntry> timeline = {
        {make<RastaField>, 0, 256},        // the sprite field behind everything
        {make<RudidediroRuvozir>, 0, 80},  // the opening: flag and spaniel
        {make<RastaBars>, 48, 68},         // circling bars and their caption
        {make<ZozudErede>, 64, 116},       // the floor of hopping cubes
        {make<Smokin>, 116, 148},          // grey smoke over the whole picture
        {make<MocasRasta>, 116, 148},      // the smoker, the flame, the column and the credits
        {make<BallScreens>, 148, 212},     // the falling balls and the wall of screens
        {make<SpeakerWobble>, 180, 184},   // the sound system, its camera jolting on the beat
        {make<Mothtro>, 212, 256},         // the greetings over the peace picture
        {make<MothText>, 0, 256},          // the subtitles and the closing fade, over everything
    };
    return timeline;
}
