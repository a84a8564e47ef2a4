// The 2048 tiles: the colours of their values, the end of a move reported once, the scale-in and
// the pulse after a merge, and values that settle exactly on their goals.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "two048_fixture.h"

namespace {

using Direction = Two048Item::SlideDirection;
using engine::Color;

// Maps bytes to the range 0 to 1 with full opacity, so 0xef becomes 239 / 255 = 0.937.
Color Hex(int r, int g, int b) {
    return Color(float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, 1);
}

// The tolerance is far below one byte step, 1 / 255 = 0.0039, so a channel that is off by one
// still fails.
void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

TEST_F(Two048Test, EachValueHasItsColoursAndValuesAboveTheTableDarken) {
    struct Case {
        int value;
        Color background, text;
    };
    const Color black = Color::black(), white = Color::white();
    const Color last = Hex(0x01, 0x6c, 0xb3);
    // Past 131072 each doubling takes another tenth off the last colour: 262144 has 0.9 of it and
    // 524288 has 0.8. The alpha stays at 1.
    const std::vector<Case> cases = {
        {2, Hex(0xef, 0xe3, 0xd9), black},
        {4, Hex(0xf1, 0xde, 0xcd), black},
        {8, Hex(0xfc, 0xb4, 0x79), white},
        {131072, last, white},
        {262144, Color(last.r * 0.9f, last.g * 0.9f, last.b * 0.9f, 1), white},
        {524288, Color(last.r * 0.8f, last.g * 0.8f, last.b * 0.8f, 1), white},
    };
    Lay({{2, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    auto* tile = dynamic_cast<Two048Tile*>(board->EntryAtIndex(0, 0));
    ASSERT_NE(tile, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        tile->setValue(c.value);
        // The targets are compared, not the colours on screen, which need frames to reach them; no
        // time passes in this loop.
        ExpectColor(tile->targetBackgroundColor, c.background);
        ExpectColor(tile->targetTextColor, c.text);
        EXPECT_EQ(tile->label->text(), std::to_string(c.value));
    }
    // One entry for each power of two from 2 to 131072, which is 2 to the 17th.
    EXPECT_EQ(Two048Tile::colors().size(), 17u);
}

TEST_F(Two048Test, AMoveEndedEarlyJumpsToItsCellAndReportsOnce) {
    engine::LogCapture log;
    Lay({{2, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    auto* tile = dynamic_cast<Two048Tile*>(board->EntryAtIndex(0, 0));
    ASSERT_TRUE(board->BeginSlide(Direction::Right));
    // Ends the move without a frame passing. The report to the board happens inside this call: the
    // list of moving tiles is empty at once and the new tile makes two.
    tile->ForceToTarget();
    EXPECT_EQ(tile->transform().localPosition(), board->TileLocalPosition(2, 0, true));
    EXPECT_TRUE(board->animatingEntries.empty());
    EXPECT_EQ(TileCount(), 2);
    // The tile is already at rest, so this must not report again; a second report would add a
    // third tile or log the message looked for below.
    tile->ForceToTarget();
    Settle();
    EXPECT_EQ(TileCount(), 2) << "a second end of the same move does nothing";
    EXPECT_FALSE(log.Contains("reached animation target but not in animating list"));
}

TEST_F(Two048Test, APlacedTileGrowsToItsSizeWithoutPassingItAndAMergedTilePulses) {
    Lay({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    auto* tile = dynamic_cast<Two048Tile*>(board->AddGameTile(0, 0, 2));
    ASSERT_NE(tile, nullptr);
    const float size = board->currentTileSize.x;
    // Growth starts from 0.01 and not from zero.
    EXPECT_NEAR(tile->CurrentSize().x, 0.01f, 1e-5f);
    float previous = 0;
    for (int frame = 0; frame < 40; ++frame) {
        game.Step(1);
        const float now = tile->CurrentSize().x;
        // Together the two checks rule out an overshoot and any shrinking on the way. The small
        // tolerance is for rounding and applies to the upper bound alone.
        EXPECT_LE(now, size + 1e-4f);
        EXPECT_GE(now, previous);
        previous = now;
    }
    EXPECT_FLOAT_EQ(tile->CurrentSize().x, size) << "snapped exactly onto the tile size";

    board->AddGameTile(1, 0, 2);
    // Lets the second tile finish growing, so that the slide begins with both at rest.
    game.Step(40);
    ASSERT_TRUE(board->BeginSlide(Direction::Left));
    float largest = 0;
    // The largest size is kept over these frames because the pulse comes and goes; a single sample
    // could miss it.
    for (int frame = 0; frame < 12; ++frame) {
        game.Step(1);
        largest = std::max(largest, tile->CurrentSize().x);
    }
    EXPECT_GT(largest, size * 1.02f) << "the pulse grows towards 1.1 times the size";
    EXPECT_LE(largest, size * 1.1f + 1e-4f);
    game.Step(40);
    EXPECT_FLOAT_EQ(tile->CurrentSize().x, size);
    // The tile at the wall is the one that survives the merge, so the pointer taken before the
    // slide is still the tile to look at.
    EXPECT_EQ(tile->value(), 4);
    // Colours and size have reached their goals and stay there.
    ExpectColor(tile->spriteRenderer->color, tile->targetBackgroundColor);
    EXPECT_EQ(tile->label->color(), tile->targetTextColor);
    const engine::Vector3 scale = tile->transform().localScale();
    const Color colour = tile->spriteRenderer->color;
    // Exact equality after more frames shows that the values have landed on their goals and no
    // longer creep towards them.
    game.Step(5);
    EXPECT_EQ(tile->transform().localScale(), scale);
    EXPECT_EQ(tile->spriteRenderer->color, colour);
}

TEST_F(Two048Test, TilesTakeNoTouches) {
    Lay({{2, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    auto* tile = dynamic_cast<Two048Tile*>(board->EntryAtIndex(0, 0));
    ASSERT_NE(tile->tileCollider.get(), nullptr);
    // The collider exists but is switched off, so it cannot catch a touch meant for the board
    // beneath.
    EXPECT_FALSE(tile->tileCollider->enabled());
}

}  // namespace
