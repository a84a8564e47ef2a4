/*
 * Runs a nest item with birds that count what the nest asks of them. SetUp registers three bird
 * templates, and MakeBirdNest puts them into a new nest before handing over the owned instance,
 * whose config string names the bird wanted. After one frame the tests compare the index of the
 * bird present with the string stored in the instance. Later steps drive the same nest through the
 * bar, a tap or a lamp handed over.
 */
#include <gtest/gtest.h>

#include "care_fixture.h"
#include "engine/core/templates.h"
#include "world/care/bird_nest_item.h"

using engine::Vector3;

namespace {

// A bird that records what its nest asks of it.
class RecordingBird : public engine::Component, public NestBird {
public:
    BirdNestItem* nest = nullptr;
    int taps = 0, exits = 0;
    int index = -1;
    void SetBirdNest(BirdNestItem* n) override { nest = n; }
    void NestTapped() override { ++taps; }
    void StartExitAndDie() override { ++exits; }
};

class BirdNestTest : public care_test::CareTest {
protected:
    void SetUp() override {
        care_test::CareTest::SetUp();
        // The lambda captures i by value, so the template "test_bird_2" makes a bird with index 2.
        // That lets a test tell from the bird alone which template the nest picked.
        for (int i = 0; i < 3; ++i)
            engine::Templates::Register("test_bird_" + std::to_string(i), [i](engine::GameObject& root) {
                root.AddComponent<RecordingBird>().index = i;
            });
    }
    BirdNestItem& MakeBirdNest(const std::string& configString, int birds = 3) {
        engine::GameObject* root =
            engine::Templates::Instantiate(CareItems::BirdNestTemplate, &enclosure->transform());
        auto& nest = *root->GetComponentInChildren<BirdNestItem>(true);
        // Prefabs and sprite are replaced before the instance is set and a frame is run, so the
        // choice of bird sees exactly the list of this test. With birds at 0 the list stays empty.
        nest.birdPrefabs.clear();
        for (int i = 0; i < birds; ++i) nest.birdPrefabs.push_back("test_bird_" + std::to_string(i));
        nest.alternateNestSprite = std::make_shared<engine::Sprite>();
        nest.SetOwnedInstance(Instance("item_birdnest", configString));
        game.Step();
        return nest;
    }
    // Gives null when the nest holds no bird, so callers assert on the result before they read
    // index or taps.
    static RecordingBird* BirdOf(BirdNestItem& nest) {
        return nest.bird.get() ? nest.bird->GetComponent<RecordingBird>() : nullptr;
    }
};

TEST_F(BirdNestTest, AStoredBirdIndexIsKeptAndABadOneIsDrawnAgain) {
    BirdNestItem& kept = MakeBirdNest("bird=2");
    ASSERT_NE(BirdOf(kept), nullptr);
    EXPECT_EQ(BirdOf(kept)->index, 2);
    EXPECT_EQ(BirdOf(kept)->nest, &kept);
    EXPECT_EQ(kept.ownedInstance->ConfigString(), "bird=2");

    // Index 7 lies outside the three templates 0 to 2. Which bird replaces it is left open, so the
    // stored string is compared with whichever bird came.
    BirdNestItem& redrawn = MakeBirdNest("bird=7");
    ASSERT_NE(BirdOf(redrawn), nullptr);
    EXPECT_EQ(redrawn.ownedInstance->ConfigString(), "bird=" + std::to_string(BirdOf(redrawn)->index));
}

TEST_F(BirdNestTest, TheAlternateLookAloneDrawsABirdAndStoresBothKeysAndAReloadKeepsTheBird) {
    BirdNestItem& nest = MakeBirdNest("spr=1");
    EXPECT_TRUE(nest.usingAlternateSprite);
    EXPECT_EQ(nest.nestRenderer->sprite, nest.alternateNestSprite);
    ASSERT_NE(BirdOf(nest), nullptr);
    const std::string stored = nest.ownedInstance->ConfigString();
    const int index = BirdOf(nest)->index;
    EXPECT_EQ(PlaygroundItem::GetConfigStringValue(&stored, "spr"), "1");
    EXPECT_EQ(PlaygroundItem::GetConfigStringValue(&stored, "bird"), std::to_string(index));

    BirdNestItem& reloaded = MakeBirdNest(stored);
    ASSERT_NE(BirdOf(reloaded), nullptr);
    EXPECT_EQ(BirdOf(reloaded)->index, index);
    EXPECT_TRUE(reloaded.usingAlternateSprite);
    EXPECT_EQ(reloaded.ownedInstance->ConfigString(), stored);
}

TEST_F(BirdNestTest, TheBarSendsTheBirdAwayAndBringsAnotherBack) {
    BirdNestItem& nest = MakeBirdNest("bird=1");
    RecordingBird* first = BirdOf(nest);
    ASSERT_NE(first, nullptr);
    nest.MovePositionOnBar(true);
    // This bird's StartExitAndDie counts and destroys nothing, so first can still be read after
    // the nest has let go of it.
    EXPECT_EQ(first->exits, 1);
    EXPECT_EQ(nest.bird.get(), nullptr);
    nest.MovePositionOnBar(false);
    ASSERT_NE(BirdOf(nest), nullptr);
    EXPECT_EQ(BirdOf(nest)->index, 1);

    TouchHandler::TouchInfo touch(0, engine::Vector2(0.0f), engine::TouchPhase::Began, nullptr,
                                  TouchHandler::TouchType::PlaygroundItem, nullptr);
    nest.HandleSingleTap(touch);
    EXPECT_EQ(BirdOf(nest)->taps, 1);
}

TEST_F(BirdNestTest, WithoutBirdTemplatesTheNestGoesOnWithoutABird) {
    BirdNestItem& nest = MakeBirdNest("", 0);
    EXPECT_EQ(nest.bird.get(), nullptr);
    TouchHandler::TouchInfo touch(0, engine::Vector2(0.0f), engine::TouchPhase::Began, nullptr,
                                  TouchHandler::TouchType::PlaygroundItem, nullptr);
    nest.HandleSingleTap(touch);
    // No draw was possible, so no "bird" key may appear in the stored string.
    EXPECT_EQ(nest.ownedInstance->ConfigString(), "");
}

TEST_F(BirdNestTest, ATakenOverLampFadesAfterASecondAndSwitchesOff) {
    BirdNestItem& nest = MakeBirdNest("bird=0");
    auto& lamp = engine::GameObject::Create("Lamp");
    nest.TransferFromEggNest(&lamp, nullptr, nullptr);
    EXPECT_EQ(lamp.transform().parent(), &nest.transform());
    game.Advance(0.9);
    EXPECT_FLOAT_EQ(lamp.transform().localScale().x, 1);
    // Brings the total to 1.9 seconds: one of waiting, during which the scale stayed 1, and then
    // the fade.
    game.Advance(1.0);
    EXPECT_FALSE(lamp.activeSelf());
    EXPECT_FALSE(nest.scalingOutLamp);
}

}  // namespace
