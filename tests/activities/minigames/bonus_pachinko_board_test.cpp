// The bonus pachinko board's rules: the prize table mirrored across the slots, the entries it
// refuses, the slot a ball lands in, and the screen's count-up of the prize.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "activities/minigames/bonus/bonus_pachinko.h"
#include "activities/minigames/bonus/bonus_pachinko_ball.h"
#include "activities/minigames/bonus/bonus_pachinko_screen.h"
#include "base/shell/constants/global_tags.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine_test/headless_engine.h"

namespace {

using Json = nlohmann::json;

// Works from the inside out: static rules are called on plain numbers and JSON, then a bare board
// is assembled in code, then the whole screen is instantiated from its template. The static cases
// need no engine object in the test, while the Board helper and the screen test each hold their
// own headless engine, so no game objects are shared between tests. The rules checked singly meet
// again on the ten-gutter board, where three entries are read, mirrored over nine slots and asked
// for by slot number. Refusals are checked by the returned value and mostly by the logged message
// too.
TEST(BonusPachinkoSlots, TheTableIsWalkedForwardsAndBackwardsAcrossTheBoard) {
    struct Case {
        int entries;
        int slots;
        std::vector<int> indices;
    };
    // The walk turns round at either end without repeating the end entry, so it recurs after 2 *
    // (entries - 1) slots. With three entries that is 4: slots 0 to 3 take 0, 1, 2, 1 and slot 4
    // starts again at 0.
    const Case cases[] = {
        {3, 7, {0, 1, 2, 1, 0, 1, 2}},
        {2, 5, {0, 1, 0, 1, 0}},
        {5, 9, {0, 1, 2, 3, 4, 3, 2, 1, 0}},
        {5, 3, {0, 1, 2}},  // a longer list: only its first entries
        {1, 1, {0}},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<std::vector<int>> walk =
            BonusPachinko::SlotEntryIndices(c.entries, c.slots, error);
        // Fatal, because the next line dereferences the optional, which is undefined when it is
        // empty.
        ASSERT_TRUE(walk.has_value()) << c.entries << " on " << c.slots << ": " << error;
        EXPECT_EQ(*walk, c.indices) << c.entries << " on " << c.slots;
    }
    std::string error;
    // One entry has nothing to turn back from. It is taken for a single slot above and refused for
    // three, with a reason written to error.
    EXPECT_FALSE(BonusPachinko::SlotEntryIndices(1, 3, error).has_value()) << "one entry on three slots";
    EXPECT_FALSE(error.empty());
}

TEST(BonusPachinkoSlots, AnEntryNeedsWholeNonNegativeCoinsAndAHexColour) {
    struct Case {
        Json entry;
        bool valid;
        int coins;
        const char* logged;  // the start of the message, or "" for none
    };
    // A colour has six or eight hex digits in either case, with or without the #. A refused entry
    // reports 0 coins even where its coins could be read, as with the 5 that has no colour. A
    // missing key and an unusable value give different messages.
    const Case cases[] = {
        {{{"coins", 25}, {"color", "FF8000"}}, true, 25, ""},
        {{{"coins", 1000}, {"color", "#FF8000"}}, true, 1000, ""},
        {{{"coins", 0}, {"color", "ff800080"}}, true, 0, ""},
        {{{"coins", 5}, {"color", "#FF800080"}}, true, 5, ""},
        {{{"coins", 5}}, false, 0, "SlotInfo does not contain color key: "},
        {{{"color", "FF8000"}}, false, 0, "SlotInfo does not contain coins key: "},
        {{{"coins", 5}, {"color", ""}}, false, 0, "SlotInfo contains invalid data: "},
        {{{"coins", 5}, {"color", "#GG0000"}}, false, 0, "SlotInfo contains invalid data: "},
        {{{"coins", -10}, {"color", "FF8000"}}, false, 0, "SlotInfo contains invalid data: "},
        {{{"coins", "ten"}, {"color", "FF8000"}}, false, 0, "SlotInfo contains invalid data: "},
    };
    for (const Case& c : cases) {
        // Must exist before the SlotInfo is built, since the constructor does the logging. A new
        // capture for each case keeps an earlier message from satisfying a later check.
        engine::LogCapture log;
        const BonusPachinko::SlotInfo info(c.entry);
        EXPECT_EQ(info.isValid(), c.valid) << c.entry.dump();
        EXPECT_EQ(info.coins(), c.coins) << c.entry.dump();
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.entry.dump();
        }
    }
    const BonusPachinko::SlotInfo orange(Json{{"coins", 1}, {"color", "#FF8000"}});
    EXPECT_FLOAT_EQ(orange.color().r, 1.0f);
    // Hex 80 is 128, so the channel is 128 / 255, about 0.502. Six digits carry no alpha, which
    // then comes out as 1.
    EXPECT_NEAR(orange.color().g, 128.0f / 255.0f, 1e-4);
    EXPECT_FLOAT_EQ(orange.color().b, 0.0f);
    EXPECT_FLOAT_EQ(orange.color().a, 1.0f);
    const BonusPachinko::SlotInfo faded(Json{{"coins", 1}, {"color", "FF800080"}});
    EXPECT_NEAR(faded.color().a, 128.0f / 255.0f, 1e-4);
}

TEST(BonusPachinkoSlots, TheLandingSlotAlwaysNamesOneOfTheBoardsSlots) {
    const std::vector<float> gutters{0, 10, 20, 30};
    struct Case {
        bool terminalWalls;
        float ballX;
        int slot;
    };
    // With walls, slot i lies between gutters i and i + 1, so x 25 is slot 2. Without them the
    // slot left of gutter 0 takes index 0 and the rest move up by one, so the same x is slot 3.
    const Case cases[] = {
        // With terminal walls: three slots between the four gutters.
        {true, 5, 0},
        {true, 15, 1},
        {true, 25, 2},
        {true, 35, 2},  // outside the right wall: the last slot, not the gutter count
        {true, -5, 0},  // outside the left wall: the first slot
        // Without: a slot left of the first and right of the last gutter, five in all.
        {false, -5, 0},
        {false, 5, 1},
        {false, 25, 3},
        {false, 35, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BonusPachinkoBall::LandingSlot(gutters, c.ballX, c.terminalWalls), c.slot)
            << (c.terminalWalls ? "walls, x " : "no walls, x ") << c.ballX;
}

TEST(BonusPachinkoScreenCount, ThePrizeCountsUpAtLeastOneAFrameAndNeverPastIt) {
    struct Case {
        int shown, target;
        float frame;
        int next;
    };
    // At a target of 1,000 the count runs at 100 coins a second in whole coins: 0.05 s gives 5,
    // 0.5 s gives 50, and 1/60 s is worth 1.67 and gives 1. From 990 a step of 50 is cut to the
    // target, and the one-coin minimum does not lift a target of 0.
    const Case cases[] = {
        {0, 1000, 1.0f / 60, 1}, {0, 1000, 0.05f, 5}, {0, 1000, 0.5f, 50},
        {990, 1000, 0.5f, 1000}, {0, 0, 0.5f, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BonusPachinkoScreen::NextCountedValue(c.shown, c.target, c.frame), c.next)
            << c.shown << " of " << c.target;
    // 1,000 coins at 60 frames a second take about ten seconds.
    int shown = 0, frames = 0;
    // The frame limit ends the loop should the count ever stop short of the target.
    while (shown < 1000 && frames < 2000) {
        shown = BonusPachinkoScreen::NextCountedValue(shown, 1000, 1.0f / 60);
        ++frames;
    }
    EXPECT_EQ(shown, 1000);
    EXPECT_EQ(frames, 1000) << "one a frame while a frame is worth less than two coins";
}

// A board of `gutters` gutters 10 units apart, without art: the table's rules on it.
struct Board {
    // Declared first so that the engine is running before the constructor body creates objects.
    // The two pointers below do not own what they point to.
    engine_test::HeadlessEngine headless;
    engine::GameObject* root = nullptr;
    BonusPachinko* board = nullptr;

    Board(int gutters, bool terminalWalls) {
        root = &engine::GameObject::Create("Board");
        // Kept inactive while the wall flag and the gutters are filled in, so the board first
        // becomes active with its data complete.
        root->SetActive(false);
        board = &root->AddComponent<BonusPachinko>();
        board->hasTerminalGutterWalls = terminalWalls;
        // Created right to left: the board sorts them.
        for (int i = gutters - 1; i >= 0; --i) {
            auto& gutter = engine::GameObject::Create("Gutter", &root->transform());
            gutter.transform().setLocalPosition({float(i) * 10.0f, 0, 0});
            auto& sprite = gutter.AddComponent<engine::SpriteRenderer>();
            board->gutters.emplace_back(&sprite);
        }
        root->SetActive(true);
    }
};

TEST(BonusPachinkoSlots, ABoardTakesAWholeTableOrNone) {
    Board walls(10, true);
    EXPECT_EQ(walls.board->NumSlots(), 9);
    EXPECT_FLOAT_EQ(walls.board->GetSlotCenter(0).x, 5.0f) << "the gutters were sorted left to right";
    const Json table = {{"slots",
                         {{{"coins", 10}, {"color", "#5B8DD9"}},
                          {{"coins", 25}, {"color", "56B870"}},
                          {{"coins", 1000}, {"color", "#D9455F"}}}}};
    ASSERT_TRUE(walls.board->SetupSlots(&table));
    std::vector<int> coins;
    // The entry indices over nine slots are 0, 1, 2, 1, 0, 1, 2, 1, 0, which gives the coins
    // expected below.
    for (int slot = 0; slot < 9; ++slot) coins.push_back(walls.board->GetCoinsInSlot(slot));
    EXPECT_EQ(coins, (std::vector<int>{10, 25, 1000, 25, 10, 25, 1000, 25, 10}));
    {
        engine::LogCapture log;
        EXPECT_EQ(walls.board->GetCoinsInSlot(9), 0) << "an index past the slots wins nothing";
        EXPECT_EQ(walls.board->GetCoinsInSlot(-1), 0);
        EXPECT_EQ(log.entries().size(), 2u);
    }

    struct Bad {
        Json settings;
        const char* logged;
    };
    const Bad bad[] = {
        {Json::object(), "Pachinko settings do not contain slots data"},
        {{{"slots", Json::array()}}, "Pachinko settings has 0 slots"},
        {{{"slots", {{{"coins", 10}, {"color", "FF0000"}}}}}, "Error setting up pachinko slots: "},
        {{{"slots", {{{"coins", 10}, {"color", "FF0000"}}, {{"coins", 20}}}}},
         "SlotInfo does not contain color key: "},
        {{{"slots", {{{"coins", 10}, {"color", "FF0000"}}, {{"coins", -1}, {"color", "FF0000"}}}}},
         "SlotInfo contains invalid data: "},
    };
    for (const Bad& b : bad) {
        engine::LogCapture log;
        EXPECT_FALSE(walls.board->SetupSlots(&b.settings)) << b.settings.dump();
        EXPECT_TRUE(log.Contains(b.logged)) << b.settings.dump();
        // A valid table was set up before this loop, so the first pass also shows that a refused
        // table clears the old one instead of leaving it in force.
        EXPECT_TRUE(walls.board->slotInfo.empty()) << "a bad entry anywhere fails the whole table";
    }
    engine::LogCapture log;
    EXPECT_FALSE(walls.board->SetupSlots(nullptr));
    EXPECT_TRUE(log.Contains("No Pachinko settings available"));
}

TEST(BonusPachinkoSlots, WithoutTerminalWallsASlotLiesOutsideEachEndGutter) {
    // Gutters stand at 0, 10, 20 and 30. An outer slot's centre lies half a gap beyond its end
    // gutter, at -5 and 35, and slot 2 is centred between 10 and 20.
    Board open(4, false);
    EXPECT_EQ(open.board->NumSlots(), 5);
    EXPECT_FLOAT_EQ(open.board->GetSlotCenter(0).x, -5.0f);
    EXPECT_FLOAT_EQ(open.board->GetSlotCenter(2).x, 15.0f);
    EXPECT_FLOAT_EQ(open.board->GetSlotCenter(4).x, 35.0f);
}

// On the screen's own board, the ball passes between every pin and the side walls: no pin stands
// nearer a wall than the ball is wide, where a falling ball would lie wedged for good.
TEST(BonusPachinkoBoard, TheBallPassesBetweenEveryPinAndTheWalls) {
    engine_test::HeadlessEngine game;
    BonusPachinkoScreen::RegisterTemplate();
    engine::GameObject* screen = engine::Templates::Instantiate(BonusPachinkoScreen::TemplateName);
    ASSERT_NE(screen, nullptr);
    screen->SetActive(true);
    const auto boards = engine::GameObject::FindObjectsOfType<BonusPachinko>(true);
    ASSERT_EQ(boards.size(), 1u);
    boards.front()->gameObject().SetActive(true);  // as the prize table comes
    // One frame runs on the active board before the ball, walls and pins are looked up and
    // measured.
    game.Step();
    const auto balls = engine::GameObject::FindObjectsOfType<BonusPachinkoBall>();
    ASSERT_EQ(balls.size(), 1u);
    const auto* ball = balls.front()->GetComponent<engine::CircleCollider2D>();
    ASSERT_NE(ball, nullptr);
    const float width = ball->bounds().size().x;
    std::vector<engine::Bounds2D> walls;
    for (engine::BoxCollider2D* box : engine::GameObject::FindObjectsOfType<engine::BoxCollider2D>())
        if (box->gameObject().name() == "Wall") walls.push_back(box->bounds());
    ASSERT_EQ(walls.size(), 2u);
    // The search order is not relied on: after the swap walls[0] is the left wall, so its max.x
    // and the other's min.x are the inner faces.
    if (walls[0].min.x > walls[1].min.x) std::swap(walls[0], walls[1]);
    int pins = 0;
    for (engine::CircleCollider2D* pin : engine::GameObject::FindObjectsOfType<engine::CircleCollider2D>()) {
        // The ball has a circle collider as well, so the tag picks out the pins.
        if (!pin->gameObject().CompareTag(GlobalTags::BonusPachinkoKnob)) continue;
        ++pins;
        const engine::Bounds2D at = pin->bounds();
        EXPECT_GE(at.min.x - walls[0].max.x, width) << "a pin at x " << at.center().x;
        EXPECT_GE(walls[1].min.x - at.max.x, width) << "a pin at x " << at.center().x;
    }
    // Without this the test would pass on a board where the loop found no pins.
    EXPECT_GT(pins, 0);
}

}  // namespace
