// The timeline: one row per scene, in drawing order. Scenes join it as they are built.
#include "scenes/scene_mothtext/scene_mothtext.h"
#include "scenes/scene_mothtro/scene_mothtro.h"
#include "scenes/scene_rudidediroruvozir/scene_rudidediroruvozir.h"
#include "scenes/scenes.h"

namespace {

template <typename SceneType>
Scene* make() {
    return new SceneType;
}

}  // namespace

const std::vector<TimelineEntry>& Demo::show_timeline() {
    static const std::vector<TimelineEntry> timeline = {
        {make<RudidediroRuvozir>, 0, 80},
        {make<Mothtro>, 212, 256},
        {make<MothText>, 0, 256},
    };
    return timeline;
}
