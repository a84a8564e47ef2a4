// Zorev Oderudidu's rules: the settings reply, the end message, the joystick's thrust and turn,
// and, on the game's own scene, the fields' collectors, items, decoys and coins, the captures in
// the round and in the tutorial, a field sent away, the layout of the fields and the steering
// touches.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "activities/minigames/alienorganizer/alien_organizer_controller.h"
#include "activities/minigames/alienorganizer/alien_organizer_controls.h"
#include "activities/minigames/alienorganizer/alien_organizer_field.h"
#include "activities/minigames/alienorganizer/alien_organizer_game_manager.h"
#include "activities/minigames/alienorganizer/alien_organizer_scene.h"
#include "activities/minigames/mini_game_dialogs.h"
#include "activities/minigames/mini_game_menu.h"
#include "base/online_events/brick_client_manager.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/game_object.h"
#include "engine/core/preferences.h"
#include "engine/core/scene.h"
#include "engine/input/touch.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/ui_build.h"
#include "engine_test/headless_engine.h"

namespace {

using AlienOrganizerGame::AlienOrganizerCollector;
using AlienOrganizerGame::AlienOrganizerController;
using AlienOrganizerGame::AlienOrganizerControls;
using AlienOrganizerGame::AlienOrganizerField;
using AlienOrganizerGame::AlienOrganizerItem;
using Settings = AlienOrganizerController::AlienOrganizerSettings;
using State = AlienOrganizerController::GameState;
using engine::Vector2;
using engine::Vector3;

// ---- Settings and messages

TEST(AlienOrganizerSettings, AReplyIsReadInOrderUpToTheFirstMissingOrMalformedKey) {
    // Each value differs from its default, so a key that was not read would show. The
    // tutorialCoins entry is there to be ignored: the value must stay at 30, not become 99.
    const nlohmann::json full = {{"settingsVersion", 3}, {"level0Coins", 5}, {"level1Coins", 6},
                                 {"level2Coins", 7},     {"coinValue", 2},   {"tutorialCoins", 99}};
    Settings read;
    ASSERT_TRUE(read.ProcessData(full));
    EXPECT_EQ(read.settingsVersion, 3);
    EXPECT_EQ(read.level0Coins, 5);
    EXPECT_EQ(read.level1Coins, 6);
    EXPECT_EQ(read.level2Coins, 7);
    EXPECT_EQ(read.coinValue, 2);
    EXPECT_EQ(read.tutorialCoins, 30) << "no key sets the tutorial's coins";

    struct Case {
        const char* what;
        const char* key;
        nlohmann::json value;
        int level0, level2;
    };
    // A null value means that the key is removed from the reply. Reading stops at the first bad
    // key and keeps what came before it. Without level1Coins, level 0 is already 5 while level 2
    // stays at its default of 30, although the reply holds a good 7. The bad coin value comes
    // last, so level 2 has been read as 7 by then.
    const Case cases[] = {
        {"level 1 missing", "level1Coins", nullptr, 5, 30},
        {"level 2 not a number", "level2Coins", "many", 5, 30},
        {"level 2 negative", "level2Coins", -1, 5, 30},
        {"the coin value a fraction", "coinValue", 1.5, 5, 7},
    };
    for (const Case& c : cases) {
        nlohmann::json reply = full;
        if (c.value.is_null())
            reply.erase(c.key);
        else
            reply[c.key] = c.value;
        // A new object for each case, so that a field which was not reached shows its default and
        // not a value from the case before.
        Settings s;
        EXPECT_FALSE(s.ProcessData(reply)) << c.what;
        EXPECT_EQ(s.level0Coins, c.level0) << c.what;
        EXPECT_EQ(s.level2Coins, c.level2) << c.what;
    }
    // These are the values a game runs with when no reply has been read.
    const Settings fresh;
    EXPECT_EQ(fresh.settingsVersion, 0);
    EXPECT_EQ(fresh.level0Coins, 60);
    EXPECT_EQ(fresh.level1Coins, 70);
    EXPECT_EQ(fresh.level2Coins, 30);
    EXPECT_EQ(fresh.coinValue, 1);
}

// The number shown is record - score + 1, the points needed to beat the record and not just to
// equal it: 5 against 5 gives 1, 5 against 2 gives 4. {0:N0} groups the thousands, as in 1,201,
// and {1} becomes an "s" for any number but one. A score above the record gives an empty text.
TEST(AlienOrganizerMessages, ATieIsMissedByOnePointAndANewRecordHasNoMessage) {
    const std::string format = "You missed a new record by {0:N0} point{1}!";
    struct Case {
        int record, score;
        const char* message;
    };
    const Case cases[] = {
        {5, 5, "You missed a new record by 1 point!"},
        {5, 2, "You missed a new record by 4 points!"},
        {0, 0, "You missed a new record by 1 point!"},
        {1200, 0, "You missed a new record by 1,201 points!"},
        {5, 6, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AlienOrganizerController::MissedRecordMessage(format, c.record, c.score), c.message)
            << c.record << " against " << c.score;
}

// ---- The joystick's forces

TEST(AlienOrganizerControlsForces, ThrustGrowsWithTheDragUpToAFractionOfTheScreenWidth) {
    // The force rises in a straight line up to 400000, reached at 0.078125 of the width. At a
    // width of 1280 that is 100 pixels, or 4000 for each pixel, so a drag of 50 gives 200000. At a
    // width of 1000 the full force comes at 78.125 pixels, so the same fraction of any screen
    // pushes equally hard.
    struct Case {
        float length, width, force;
    };
    const Case cases[] = {
        {0.5f, 1280, 2000},    // a fraction of a pixel gives a fraction of the force
        {1, 1280, 4000},       //
        {50, 1280, 200000},    //
        {100, 1280, 400000},   // 7.8125 % of the width: the full force
        {1280, 1280, 400000},  // no more beyond it
        {78.125f, 1000, 400000}, {39.0625f, 1000, 200000},
    };
    for (const Case& c : cases) {
        // The direction (0.6, -0.8) has length 1, so the two components are the expected force
        // times 0.6 and -0.8. The allowed error grows with the force because floats of this size
        // cannot hold a small fixed one.
        const Vector2 force = AlienOrganizerControls::ThrustFor(Vector2(0.6f, -0.8f), c.length, c.width);
        EXPECT_NEAR(force.x, 0.6f * c.force, c.force * 1e-4f) << c.length << " of " << c.width;
        EXPECT_NEAR(force.y, -0.8f * c.force, c.force * 1e-4f) << c.length << " of " << c.width;
    }
    EXPECT_EQ(AlienOrganizerControls::ThrustFor(Vector2(1, 0), 0, 1280), Vector2(0, 0));
    // A width of 0 has to be caught before the drag is divided by it, or the force would not be a
    // finite number.
    EXPECT_EQ(AlienOrganizerControls::ThrustFor(Vector2(1, 0), 10, 0), Vector2(0, 0)) << "no screen yet";
}

TEST(AlienOrganizerControlsForces, TheTurnPullsTheNoseTowardsTheDragUpToA256thOfTheWidth) {
    // The sign tells the side: negative turns clockwise, when the drag points to the right of the
    // nose, and positive turns anticlockwise. The size grows with the length up to 1280 / 256 = 5
    // pixels, so 2.5 pixels give half of 9000000 and 640 pixels give no more than all of it.
    struct Case {
        Vector2 drag, up;
        float length, torque;
    };
    const Case cases[] = {
        {{0, 1}, {0, 1}, 200, 0},          // straight up, nose up: nothing
        {{1, 0}, {0, 1}, 5, -9000000},     // right of the nose: clockwise, full at 1/256
        {{1, 0}, {0, 1}, 2.5f, -4500000},  // half as long: half the turn
        {{-1, 0}, {0, 1}, 640, 9000000},   // left: anticlockwise, no more than full
        {{0, -1}, {1, 0}, 5, -9000000},    // nose right, drag down: clockwise
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AlienOrganizerControls::TorqueFor(c.drag, c.length, 1280, c.up), c.torque, 50)
            << c.drag.x << "," << c.drag.y << " by " << c.length;
}

// ---- On the game's scene

class AlienOrganizerRules : public ::testing::Test {
protected:
    // The preferences are cleared and the client is set offline before the scene loads, because
    // its objects may read both as they start. The two steps let them start before the controller
    // is looked up. If an ASSERT fails here, the test body does not run, so tests can use both
    // pointers without checking them.
    void SetUp() override {
        engine::Preferences::ResetForTests();
        BrickClientManager::offline = true;
        AlienOrganizerGame::RegisterScene("AlienOrganizerRules");
        ASSERT_TRUE(engine::SceneManager::LoadScene("AlienOrganizerRules", engine::LoadSceneMode::Additive));
        game.Step(2);
        for (auto* c : engine::GameObject::FindObjectsOfType<AlienOrganizerController>()) controller = c;
        ASSERT_NE(controller, nullptr);
        manager = controller->Manager();
        ASSERT_NE(manager, nullptr);
    }
    // The scene goes first and gets two steps to shut down, and then any saves still waiting are
    // written. The offline flag is static and would carry over into other tests in the same
    // process, so it is put back last.
    void TearDown() override {
        engine::SceneManager::UnloadScene("AlienOrganizerRules");
        game.Step(2);
        AmoebaFile::FlushPendingSaves();
        BrickClientManager::offline = false;
    }
    // Brings a level into play. The tutorial is marked as seen first, because otherwise
    // RestartGame enters the tutorial instead of the countdown. The wait is limited to 400 steps.
    // A failed ASSERT here leaves only this helper, and the calling test carries on.
    void Play(int level) {
        manager->SetHasSeenTutorial(true);
        controller->RestartGame(level);
        game.Step(1);
        ASSERT_EQ(controller->gameState, State::CountDown);
        for (int i = 0; i < 400 && controller->gameState != State::Playing; ++i) game.Step(1);
        ASSERT_EQ(controller->gameState, State::Playing);
    }
    AlienOrganizerField& Field(int level) { return *manager->GetAlienOrganizerLevelInfo(level)->field; }
    // A set holds each id once, so partner collectors that share a colour count as one: four
    // collectors with one pair give three ids.
    static std::set<int> ColoursOf(const AlienOrganizerField& field) {
        std::set<int> ids;
        for (const auto& c : field.allCollectors) ids.insert(c->targetId);
        return ids;
    }
    // Captures an item by the collector that wants it, as a touch does.
    static bool CaptureByItsCollector(AlienOrganizerField& field, AlienOrganizerItem& item) {
        // Looks for the collector with the item's id and calls Touched directly, without moving
        // anything or running the physics. An item that no collector wants, such as a decoy, or
        // one whose collider is gone, gives false.
        for (const auto& c : field.allCollectors)
            if (c->targetId == item.targetId && item.collider.get()) {
                c->Touched(*item.collider);
                return item.IsCaptured();
            }
        return false;
    }

    // As a member, the engine is built before SetUp and destroyed after TearDown, so the scene
    // lives entirely within its lifetime.
    engine_test::HeadlessEngine game;
    // Both pointers refer to objects owned by the scene and are valid only until TearDown unloads
    // it.
    AlienOrganizerController* controller = nullptr;
    AlienOrganizerGame::AlienOrganizerGameManager* manager = nullptr;
};

TEST_F(AlienOrganizerRules, TheFieldsLieOnTwoColumnsWithTheTutorialSecondOnTheSecondRowAllHiddenButOne) {
    // Three level fields and the tutorial's: 0 and 1 on the first row, 2 and the tutorial above.
    const Vector3 f0 = Field(0).transform().position(), f1 = Field(1).transform().position(),
                  f2 = Field(2).transform().position(),
                  tutorial = controller->tutorialLevelInfo->field->transform().position();
    EXPECT_LT(f0.x, f1.x);
    EXPECT_LT(f2.x, tutorial.x);
    EXPECT_NEAR(f0.x, f2.x, 60) << "the rows start at the same x, each field centred on its half";
    EXPECT_GT(f2.y, f0.y) << "rows run upwards";
    EXPECT_GT(tutorial.y, f1.y);
    EXPECT_TRUE(Field(0).gameObject().activeSelf()) << "the initial field is shown";
    EXPECT_FALSE(Field(1).gameObject().activeSelf());
    EXPECT_FALSE(Field(2).gameObject().activeSelf());
    EXPECT_FALSE(controller->tutorialLevelInfo->field->gameObject().activeSelf());
    EXPECT_EQ(controller->gameState, State::Paused);

    // One field alone: centred on the fields' node, the camera a view's width to its left.
    const Vector3 node = Field(0).transform().parent()->position();
    // Cuts the layout down to a single field by dropping the other levels and the extra fields,
    // then lays it out again over the first result.
    manager->_initGameLevels.resize(1);
    manager->extraFieldsToLayout.clear();
    manager->LayoutAllFields();
    const Vector3 alone = Field(0).transform().position();
    EXPECT_NEAR(alone.x, node.x, 1e-3f);
    EXPECT_NEAR(alone.y, node.y, 1e-3f);
    // The viewport runs from 0 to 1 on both axes, so these two corners give the size of the view
    // in world units. b.x - a.x is its width.
    const Vector3 a = manager->camera->ViewportToWorldPoint(Vector3(0, 0, 0));
    const Vector3 b = manager->camera->ViewportToWorldPoint(Vector3(1, 1, 0));
    const Vector3 eye = manager->camera->transform().position();
    // Half of 400 leads from the field's centre to its left edge, and the camera stands one view's
    // width further left. Half of 240 puts it level with the field's bottom edge.
    EXPECT_NEAR(eye.x, node.x - (b.x - a.x) - 400 / 2.0f, 0.01f) << "the easy field is 400 wide";
    EXPECT_NEAR(eye.y, node.y - 240 / 2.0f, 0.01f) << "and 240 high";
    EXPECT_FALSE(Field(0).gameObject().activeSelf()) << "inactive until the controller shows it";
}

TEST_F(AlienOrganizerRules, EveryCollectorGetsAnItemFirstPartnersShareAColourAndDecoysCarryNoCoins) {
    // The hard field: four collectors, two of them partners, no limit: no decoys.
    AlienOrganizerField& hard = Field(2);
    // Only the initial field is active after loading, so this one has to be shown before it is
    // filled.
    hard.ShowField(true);
    hard.numberOfCoins = 3;
    // The items are dealt at random, so several rounds are tried. Each call has to replace the
    // items of the one before: the count stays at 30 instead of growing, and the coins stay at 3.
    for (int round = 0; round < 5; ++round) {
        hard.CreateItems();
        ASSERT_EQ(hard.allItems.size(), 30u);
        EXPECT_EQ(ColoursOf(hard).size(), 3u) << "four collectors, one pair";
        const AlienOrganizerCollector& first = *hard.allCollectors[0];
        ASSERT_NE(first.matchCollector.get(), nullptr);
        EXPECT_EQ(first.matchCollector->targetId, first.targetId);
        EXPECT_EQ(first.matchCollector->targetColor(), first.targetColor());
        EXPECT_EQ(first.matchCollector->matchCollector.get(), &first) << "the pair points both ways";
        for (const auto& c : hard.allCollectors) EXPECT_GE(c->NumberOfTargetItems(), 1);
        for (const auto& item : hard.allItems) EXPECT_GE(item->targetId, 0) << "no decoys without limits";
        EXPECT_EQ(hard.CoinsPlaced(), 3);
    }

    // The medium field: three collectors of at most five items each, so five decoys of twenty.
    AlienOrganizerField& medium = Field(1);
    medium.ShowField(true);
    // Far more coins than there are items to carry them, which shows where the placing stops.
    // Three collectors take 3 * 5 = 15 of the 20 items, the other five are decoys, and so only 15
    // coins can be placed.
    medium.numberOfCoins = 100;
    medium.CreateItems();
    ASSERT_EQ(medium.allItems.size(), 20u);
    const std::set<int> held = ColoursOf(medium);
    int decoys = 0, coins = 0;
    for (const auto& item : medium.allItems) {
        if (item->awardCoins()) ++coins;
        // A targetId below 0 marks a decoy, so the checks after this line apply to decoys only.
        if (item->targetId >= 0) continue;
        ++decoys;
        EXPECT_FALSE(item->awardCoins()) << "decoys carry no coins";
        // A decoy in a collector's colour would look like something to catch and yet could never
        // be captured, so its colour must differ from all of them.
        for (const auto& c : medium.allCollectors) EXPECT_NE(item->targetColor(), c->targetColor());
    }
    EXPECT_EQ(decoys, 5);
    EXPECT_EQ(coins, 15) << "more coins than items of a collector: every such item carries one";
    EXPECT_EQ(medium.CoinsPlaced(), 15);
    for (const auto& c : medium.allCollectors) EXPECT_EQ(c->NumberOfTargetItems(), 5);
    // This field has no partners, so its three collectors hold three different colours.
    EXPECT_EQ(held.size(), 3u);
}

TEST_F(AlienOrganizerRules, ADecoyWithEveryColourHeldIsNotMadeAndACrowdedItemTakesAPointOfItsArea) {
    AlienOrganizerField& easy = Field(0);
    // The two collectors hold both of these colours, which leaves none that a decoy could take
    // without looking like a target.
    easy.itemColors = {engine::Color(1, 0, 0, 1), engine::Color(0, 0, 1, 1)};
    // Two collectors with two items each make four. The rest of the field's usual twelve would
    // have been decoys, and they are left out instead of being given a colour already held.
    easy.maxItemsPerCollector = 2;
    easy.numberOfCoins = 0;
    easy.CreateItems();
    EXPECT_EQ(easy.allItems.size(), 4u) << "two collectors of two; the decoys had no colour";
    for (const auto& item : easy.allItems) EXPECT_GE(item->targetId, 0);

    // No room anywhere and no fallback markers: a point of the area, crowded or not.
    easy.itemFallbackPositions.clear();
    AlienOrganizerItem& item = *easy.allItems[0];
    // The box is 4000 units on each side and covers the whole field, so a search for a free place
    // finds none. With the fallback positions cleared as well, the only choice left is a random
    // point of the area.
    engine::GameObject& block = engine::GameObject::Create("Block", &easy.transform());
    block.AddComponent<engine::BoxCollider2D>().setSize(Vector2(4000, 4000));
    // Brings the physics up to date with the new box, so that the search below meets it without a
    // simulation step in between.
    engine::Physics2D::SyncTransforms();
    const engine::Bounds2D area{Vector2(10, 20), Vector2(30, 25)};
    // The point is random, so it is drawn several times. Each one must stay within x 10 to 30 and
    // y 20 to 25.
    for (int i = 0; i < 3; ++i) {
        const Vector3 p = easy.GetRandomPosition(item, area);
        EXPECT_GE(p.x, 10);
        EXPECT_LE(p.x, 30);
        EXPECT_GE(p.y, 20);
        EXPECT_LE(p.y, 25);
        // Only x and y are chosen. The item keeps its own depth, so its drawing order does not
        // change.
        EXPECT_EQ(p.z, item.transform().position().z);
    }
}

TEST_F(AlienOrganizerRules, CapturesScoreAPointAndACoinAndTheFirstBeatsARecordOfZero) {
    Play(0);
    AlienOrganizerField& field = *controller->CurrentField();
    ASSERT_EQ(field.allItems.size(), 12u);
    ASSERT_EQ(controller->CurrentLevelInfo->userRecord, 0);
    EXPECT_TRUE(controller->menu->menuButtonsExpanded) << "the round opens the menu for a while";
    EXPECT_EQ(controller->menu->buttons.size(), 2u);
    EXPECT_FALSE(controller->playedNewRecord);
    AlienOrganizerItem& first = *field.allItems[0];
    // There are more coins than items, so every item carries one and the first capture is certain
    // to raise the coin count too.
    ASSERT_TRUE(first.awardCoins()) << "60 coins for the easy field's twelve items";
    ASSERT_TRUE(CaptureByItsCollector(field, first));
    EXPECT_EQ(controller->CurrentScore(), 1);
    EXPECT_EQ(controller->coins(), 1);
    // The record is beaten as soon as the score passes it: 1 > 0 on the first capture.
    EXPECT_TRUE(controller->playedNewRecord) << "a record of 0 is beaten by the first capture";
    EXPECT_EQ(controller->scoreText->text(), "Score: 1");

    // Touching an item of another colour, or one already taken, captures nothing.
    for (const auto& c : field.allCollectors)
        if (c->targetId != field.allItems[1]->targetId) c->Touched(*field.allItems[1]->collider);
    // The loop gave this item's collider to every collector of another colour, so the refusal
    // comes from the colour check and not from a missed contact.
    EXPECT_FALSE(field.allItems[1]->IsCaptured());
    // This includes the collector that took the item. The score staying at 1 shows that an item
    // counts once, however often it is touched.
    for (const auto& c : field.allCollectors) c->Touched(*first.collider);
    EXPECT_EQ(controller->CurrentScore(), 1);

    // Every item taken: the round goes on until its time is up.
    for (const auto& item : field.allItems)
        if (!item->IsCaptured()) CaptureByItsCollector(field, *item);
    // One point from the first item and eleven from the loop. An item that was counted twice or
    // passed over would show here.
    EXPECT_EQ(controller->CurrentScore(), 12);
    // An empty field must not end the round, so the state is checked again after a few steps with
    // nothing left to catch.
    game.Step(5);
    EXPECT_EQ(controller->gameState, State::Playing);
    // The captured item stays in the list while it shrinks, so the reference to it taken at the
    // start can still be read.
    game.Step(30);
    EXPECT_LT(first.transform().localScale().x, 1.0f) << "a captured item shrinks into its collector";
}

TEST_F(AlienOrganizerRules, TutorialCapturesScoreNothing) {
    // The preferences were cleared in SetUp, so this is a first run, and RestartGame goes to the
    // tutorial although level 0 was asked for.
    ASSERT_FALSE(manager->HasSeenTutorial());
    controller->RestartGame(0);
    game.Step(1);
    ASSERT_EQ(controller->gameState, State::Tutorial);
    AlienOrganizerField& tutorial = *controller->tutorialLevelInfo->field;
    EXPECT_TRUE(tutorial.gameObject().activeSelf());
    EXPECT_FALSE(Field(0).gameObject().activeSelf()) << "the level fields are hidden at once";
    ASSERT_EQ(tutorial.allItems.size(), 6u);
    ASSERT_NE(controller->menu.get(), nullptr);
    EXPECT_FALSE(controller->menu->menuButtonsExpanded) << "the menu folds away during the tutorial";
    for (const auto& button : controller->menu->buttons) EXPECT_FALSE(button->interactable());
    // Each capture is checked to have succeeded. Without that, the zero score and zero coins below
    // would also pass if nothing had been caught at all.
    for (const auto& item : tutorial.allItems) EXPECT_TRUE(CaptureByItsCollector(tutorial, *item));
    EXPECT_EQ(controller->CurrentScore(), 0);
    EXPECT_EQ(controller->coins(), 0);
}

TEST_F(AlienOrganizerRules, ATieEndsWithTheMessageOfOnePointAndNoNewRecord) {
    Play(0);
    // The record is set by hand before the first capture, so that two captures equal it without
    // beating it.
    controller->CurrentLevelInfo->userRecord = 2;
    AlienOrganizerField& field = *controller->CurrentField();
    // The loop tests this count before it tries a capture, so it stops at two. A third capture
    // would break the record and there would be no message to check.
    int taken = 0;
    for (const auto& item : field.allItems)
        if (taken < 2 && CaptureByItsCollector(field, *item)) ++taken;
    ASSERT_EQ(controller->CurrentScore(), 2);
    // Cuts the time left to a hundredth of a second, so that the round ends by its own clock
    // within the next two steps and not by a direct call.
    controller->remain = 0.01;
    game.Step(2);
    ASSERT_EQ(controller->gameState, State::GameEnded);
    auto* end = manager->endScreen.get();
    ASSERT_NE(end, nullptr);
    // With record and score both 2, the number is 2 - 2 + 1 = 1, and the word has no "s".
    EXPECT_EQ(end->messageText->text(), "You missed a new record by 1 point!");
    EXPECT_EQ(end->score, 2);
    EXPECT_NE(end->titleText->text(), "New Record!");
    EXPECT_FLOAT_EQ(controller->timeSlider->value(), 1.0f);
}

TEST_F(AlienOrganizerRules, AFieldSentAwayStaysUntilItIsOutOfView) {
    AlienOrganizerField& easy = Field(0);
    ASSERT_TRUE(easy.gameObject().activeSelf());
    engine::Transform& camera = manager->camera->transform();
    const Vector2 centre = easy.FullBounds().center();
    // Only x and y move to the field's centre. The camera keeps its z, so it still looks at the
    // scene from the same depth.
    camera.setPosition(Vector3(centre, camera.position().z));
    // Hiding only marks the field. It is switched off later, on a step that finds it outside the
    // view, so the player does not see it vanish.
    easy.ShowField(false);
    game.Step(3);
    EXPECT_TRUE(easy.gameObject().activeSelf()) << "still in the camera's view";
    EXPECT_TRUE(easy.IsHiding());
    // Showing the field again while it waits to be hidden cancels the wait. Otherwise it would
    // disappear later, as soon as the camera moved off it.
    easy.ShowField(true);
    EXPECT_FALSE(easy.IsHiding());
    easy.ShowField(false);
    // 5000 units to the side takes the field out of view, and the next step has to notice that and
    // switch it off.
    camera.setPosition(Vector3(centre + Vector2(5000, 0), camera.position().z));
    game.Step(1);
    EXPECT_FALSE(easy.gameObject().activeSelf()) << "gone once out of view";
    easy.ShowField(true);
    EXPECT_TRUE(easy.gameObject().activeSelf()) << "shown again at once";
}

TEST_F(AlienOrganizerRules, ATouchOnTheUIDoesNotSteerAndALostSteeringTouchStops) {
    AlienOrganizerControls& controls = *controller->controls;
    // The game's home screen out of the way: the field under it takes the touches.
    for (auto* home : manager->gameObject().GetComponentsInChildren<MiniGame::MiniGameHomeScreen>(true))
        home->gameObject().SetActive(false);
    // Made as a child of the score text so that it belongs to the game's UI. Its Image gives the
    // touch something to land on.
    engine::GameObject& button =
        engine::GameObject::Create("MenuButton", &controller->scoreText->transform());
    engine::ui::Fill(button);
    button.AddComponent<engine::ui::Image>();
    // The button gets one step to be laid out before its place on the screen is read.
    game.Step(1);
    const engine::Rect rect =
        engine::ui::RectTransformUtility::ScreenRect(engine::ui::RectTransform::Of(button));
    // The touch begins at the middle of the button, so it is on the UI from its first moment,
    // which is what rules out steering.
    const engine::Touch onButton{
        .fingerId = 1, .position = rect.center(), .phase = engine::TouchPhase::Began};
    controls.ReadTouches(std::vector<engine::Touch>{onButton});
    EXPECT_FALSE(controls.isControlling) << "a drag that begins on a button does not steer";

    // Each case is the reading that follows a drag by finger 3. The finger is reported as ended or
    // cancelled, is missing from the list, or is missing while another finger is still down. All
    // four must stop the steering, or the ship would go on being pushed with nobody touching the
    // screen.
    struct Case {
        const char* what;
        std::vector<engine::Touch> next;
    };
    const Vector2 down(640, 300), dragged(700, 300);
    const Case cases[] = {
        {"ended", {{.fingerId = 3, .position = dragged, .phase = engine::TouchPhase::Ended}}},
        {"cancelled", {{.fingerId = 3, .position = dragged, .phase = engine::TouchPhase::Canceled}}},
        {"vanished", {}},
        {"only another finger left",
         {{.fingerId = 4, .position = dragged, .phase = engine::TouchPhase::Moved}}},
    };
    for (const Case& c : cases) {
        // The first reading puts the finger down at (640, 300) and the second moves it to (700,
        // 300), which gives the drag of (60, 0). The same controls serve all the cases, so each
        // one also shows that steering can start again after the stop before it.
        controls.ReadTouches(std::vector<engine::Touch>{{.fingerId = 3, .position = down}});
        controls.ReadTouches(std::vector<engine::Touch>{
            {.fingerId = 3, .position = dragged, .phase = engine::TouchPhase::Moved}});
        ASSERT_TRUE(controls.isControlling) << c.what;
        EXPECT_EQ(controls.currentTouchDelta, Vector2(60, 0)) << c.what;
        controls.ReadTouches(c.next);
        EXPECT_FALSE(controls.isControlling) << c.what;
        // The length has to return to 0 along with the flag, because thrust and turn are both
        // worked out from it.
        EXPECT_EQ(controls.currentTouchDeltaLength, 0) << c.what << ": no push is left over";
    }

    // A second finger touching down takes the steering over from its own point.
    controls.ReadTouches(std::vector<engine::Touch>{{.fingerId = 3, .position = down}});
    // Both fingers are in the same reading, and finger 3 is still moving. The new finger wins, and
    // its drag is measured from where it came down, (100, 100). Keeping the old start point would
    // turn the change of finger into a sudden long drag.
    controls.ReadTouches(std::vector<engine::Touch>{
        {.fingerId = 3, .position = dragged, .phase = engine::TouchPhase::Moved},
        {.fingerId = 5, .position = Vector2(100, 100), .phase = engine::TouchPhase::Began}});
    EXPECT_EQ(controls.touchFingerId, 5);
    EXPECT_EQ(controls.screenTouchDown, Vector2(100, 100));
}

}  // namespace
