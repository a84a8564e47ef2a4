// The life model on the body's own amoebas: time away read by the exposure record and the monitor
// of an amoeba loaded through its maker.

#include "../body/body_test_fixture.h"
#include "scene_fixture.h"
#include "world/amoeba/life/scene/amoeba_exposure.h"
#include "world/amoeba/life/scene/amoeba_monitor.h"

namespace {

class LifeWithBodyTest : public body_test::BodyTest {
protected:
    void SetUp() override {
        BodyTest::SetUp();
        playground = &engine::GameObject::Find("Playground")->AddComponent<PlaygroundStandIn>();
    }
    AmoebaMaker& LoadWithLife(const engine::Guid& id) {
        return Load(id, [](AmoebaMaker& m) {
            m.gameObject().AddComponent<AmoebaMonitor>();
            m.gameObject().AddComponent<AmoebaExposure>();
        });
    }
    PlaygroundStandIn* playground = nullptr;
};

TEST_F(LifeWithBodyTest, AnAmoebaReloadedFiftyHoursLaterGetsItsPooAndAwards) {
    const engine::Guid id = SaveBody(7, 1);
    AmoebaMaker& first = LoadWithLife(id);
    ASSERT_TRUE(first.IsBuilt());
    first.StateDynamics()->SaveStates(UploadPriority::Low);
    const float moodBefore = first.StateDynamics()->GetStateValue("moo");
    engine::Destroy(first.gameObject());
    game.Step();
    AmoebaFile::FlushPendingSaves();

    game.AdvanceDeviceClock(engine::TimeSpan::FromHours(50));
    AmoebaMaker& again = LoadWithLife(id);
    AmoebaStateDynamics& states = *again.StateDynamics();
    EXPECT_NEAR(states.TimeSinceLastSession(), 50 * 3600, 60);
    // More than a day and a half away: mood falls, hunger and dirt rise.
    EXPECT_LT(states.GetStateValue("moo"), moodBefore);
    EXPECT_GT(states.GetStateValue("hun"), 0);
    EXPECT_GT(states.GetStateValue("drt"), 0);
    again.amoebaMonitor()->UpdateAfterLoading();
    EXPECT_EQ(playground->pooMade, 2);
}

}  // namespace
