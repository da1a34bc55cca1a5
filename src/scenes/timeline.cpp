// The timeline: one row per scene, in drawing order. Scenes join it as they are built.
#include "scenes/scenes.h"

const std::vector<TimelineEntry>& Demo::show_timeline() {
    static const std::vector<TimelineEntry> timeline = {};
    return timeline;
}
