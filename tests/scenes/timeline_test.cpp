// The show's timeline: all ten rows, in drawing order, with their beats.
#include <memory>
#include <typeinfo>

#include "rasta_scenes_fixture.h"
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

// One expected row: the scene's dynamic type and the beat range it plays over. The reference
// member makes Row non-assignable, so rows are only ever built in place in the aggregate array
// below.
struct Row {
    const std::type_info& scene;
    float start_beat, end_beat;
};

// Scenes make their programs when constructed: a window with the show's data is needed.
using ShowTimeline = HeldDemoFixture;

TEST_F(ShowTimeline, HoldsTheRowsInDrawingOrder) {
    // Order matters. Rows that share beats, such as the three spanning the whole show, are drawn
    // in this sequence, so swapping two rows fails the test even when their beats are unchanged.
    const Row expected[] = {
        {typeid(RastaField), 0, 256},    {typeid(RudidediroRuvozir), 0, 80}, {typeid(RastaBars), 48, 68},
        {typeid(ZozudErede), 64, 116},   {typeid(Smokin), 116, 148},         {typeid(MocasRasta), 116, 148},
        {typeid(BallScreens), 148, 212}, {typeid(SpeakerWobble), 180, 184},  {typeid(Mothtro), 212, 256},
        {typeid(MothText), 0, 256},
    };
    const auto& timeline = Demo::show_timeline();
    // Asserted rather than expected, so that a table of a different length stops here before
    // expected[i] is read out of range.
    ASSERT_EQ(timeline.size(), std::size(expected));
    for (size_t i = 0; i < timeline.size(); ++i) {
        // Each row's create builds a new scene, which the unique_ptr frees at the end of the
        // iteration; its construction needs the fixture's window.
        const std::unique_ptr<Scene> scene(timeline[i].create());
        // typeid of the dereferenced pointer gives the dynamic type because Scene is polymorphic;
        // name() only feeds the failure message.
        EXPECT_TRUE(typeid(*scene) == expected[i].scene) << "row " << i << " holds " << typeid(*scene).name();
        EXPECT_EQ(timeline[i].start_beat, expected[i].start_beat) << "row " << i;
        EXPECT_EQ(timeline[i].end_beat, expected[i].end_beat) << "row " << i;
    }
}

}  // namespace
