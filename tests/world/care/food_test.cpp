// Food items and their slicer: bite sizes, what a bite awards, the eaten amount written and read
// back, the last bite, the outlines, and the slicer's groups, cuts and crossings.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "food_fixture.h"

namespace care_test {
namespace {

using engine::Vector3;

TEST_F(FoodTest, TheBiteRadiusFollowsTheHead) {
    FoodItem& food = MakeFood();
    // Between head radii 1.5 and 3 the bite grows by half the head's growth: 2.25 gives 1 + 0.75 /
    // 2 = 1.375. Smaller and larger heads are held at 1 and 1.75, as the first and last rows show.
    const std::pair<float, float> cases[] = {
        {1.2f, 1.0f}, {1.5f, 1.0f}, {2.25f, 1.375f}, {3.0f, 1.75f}, {3.5f, 1.75f}};
    for (auto [head, bite] : cases) EXPECT_NEAR(food.BiteRadiusForHead(head), bite, 1e-5f) << head;
    // The average is the middle of the two limits, (1 + 1.75) / 2.
    EXPECT_FLOAT_EQ(food.AverageBiteRadius(), 1.375f);
    EXPECT_FLOAT_EQ(food.MinimumBiteRadius(), 1.0f);
}

TEST_F(FoodTest, ANewFoodHasThreeGroupsTheLastHoldingEightTenths) {
    FoodItem& food = MakeFood();
    EXPECT_EQ(GroupNumbers(food), (std::vector<int>{0, 1, 2}));
    // The text starts with the number of the front group, followed by bite counts, so a food
    // nobody has bitten is all zeros.
    EXPECT_EQ(Slicer(food).EatenAmountString(), "0,0,0");
    // Boxes of a 12 by 12 apple: strips of 1.2 across the eating direction.
    const engine::Bounds rest = FoodSlicer::SliceBounds(*Slicer(food).sliceGroups[2].slices[0].get());
    EXPECT_NEAR(rest.size().y, 12 * 0.8f, 0.1f);
    const engine::Bounds front = FoodSlicer::SliceBounds(*Slicer(food).sliceGroups[0].slices[0].get());
    // The front group lies lowest, because this food is eaten from the bottom upwards.
    EXPECT_LT(front.center.y, rest.center.y);
}

TEST_F(FoodTest, EachKindAwardsItsTable) {
    const std::pair<std::string_view, FoodItem::StateUnits> kinds[] = {
        {FoodTemplates::AppleTemplate, {{"moo", 0.3f}, {"hun", -4}, {"str", -0.3f}, {"bor", -0.3f}}},
        {FoodTemplates::CookieTemplate, {{"moo", 0.4f}, {"hun", -3.5f}, {"str", -0.4f}, {"bor", -0.25f}}},
        {FoodTemplates::HotdogTemplate, {{"moo", 0.35f}, {"hun", -4.5f}, {"str", -0.25f}, {"bor", -0.25f}}},
        {FoodTemplates::NuggetTemplate, {{"moo", 0.35f}, {"hun", -5}, {"str", -0.35f}, {"bor", -0.3f}}},
        {FoodTemplates::PizzaTemplate, {{"moo", 0.3f}, {"hun", -5}, {"str", -0.25f}, {"bor", -0.25f}}},
    };
    // The foods stand 20 apart, from x = -40 to x = 40, so that a bite meant for one does not
    // reach the next.
    float x = -40;
    for (const auto& [sku, table] : kinds) {
        FoodItem& food = MakeFood(sku, Vector3(x, 0, 0));
        x += 20;
        std::optional<FoodItem::StateUnits> award = BiteFront(food);
        // The award is empty when a bite takes nothing, so it must be checked before it is
        // dereferenced below.
        ASSERT_TRUE(award.has_value()) << sku;
        EXPECT_EQ(*award, table) << sku;
        EXPECT_TRUE(food.hasBeenModified);
        EXPECT_EQ(Slicer(food).PrimaryGroupBites(), 1);
    }
}

TEST_F(FoodTest, ABiteWhileDraggedOrOffTheFoodDoesNothing) {
    FoodItem& food = MakeFood();
    const size_t before = SliceCount(food, 0);
    food.numberOfTouches = 1;
    EXPECT_FALSE(BiteFront(food).has_value());
    // The touch is cleared before the second attempt, so that the far-off position alone is the
    // reason why that bite fails.
    food.numberOfTouches = 0;
    EXPECT_EQ(SliceCount(food, 0), before);
    EXPECT_FALSE(food.BiteAt(Vector3(30, 30, 0), 2.25f, Vector3(0, 1, 0)).has_value());
    EXPECT_FALSE(food.hasBeenModified);
    EXPECT_EQ(Slicer(food).PrimaryGroupBites(), 0);
}

TEST_F(FoodTest, TheEatenAmountIsWrittenAtMostEveryTwoSeconds) {
    FoodItem& food = MakeFood();
    // Waiting 3 seconds first lets the two-second limit run out, so the first bite is written on
    // the very next step.
    game.Advance(3);
    ASSERT_TRUE(BiteFront(food).has_value());
    game.Step();
    EXPECT_EQ(food.ownedInstance->configString, "0,1,0");
    // These bites fall inside the new two-second wait. They change the slicer's count but must not
    // reach the config string yet.
    for (int i = 0; i < 3; ++i) BiteFront(food);
    const std::string written = food.ownedInstance->configString;
    game.Advance(1.9);
    EXPECT_EQ(food.ownedInstance->configString, written);
    // 1.9 + 0.2 = 2.1 seconds takes the wait past its end, and the string catches up with all the
    // bites at once.
    game.Advance(0.2);
    EXPECT_EQ(food.ownedInstance->configString, Slicer(food).EatenAmountString());
    // Without this check the test would also pass if the three bites had left the eaten amount as
    // it was.
    EXPECT_NE(food.ownedInstance->configString, written);
}

TEST_F(FoodTest, TheEatenAmountIsRestored) {
    struct Case {
        std::string text;
        int group;
        int maxBites;
    };
    // A text with too few or too many fields leaves a new food at group 0. An unreadable bite
    // count keeps the group but drops the bites. The limit of 3 matches the two counts added: 2 +
    // 1 in the first row and 4 - 1 in the second.
    const Case cases[] = {
        {"3,2,1", 3, 3}, {"9,4,-1", 9, 3}, {"3,2", 0, 0}, {"3,2,1,0", 0, 0}, {"3,x,1", 3, 0}, {"", 0, 0},
    };
    float x = -50;
    for (const Case& c : cases) {
        FoodItem& food = MakeFood(FoodTemplates::AppleTemplate, Vector3(x, 0, 0), c.text);
        x += 20;
        EXPECT_EQ(Slicer(food).PrimaryGroupNumber(), c.group) << c.text;
        // For rows with bites this is a ceiling, not an exact count; rows with a limit of zero are
        // held to exactly zero below.
        EXPECT_LE(Slicer(food).PrimaryGroupBites(), c.maxBites) << c.text;
        if (c.maxBites == 0) {
            EXPECT_EQ(Slicer(food).PrimaryGroupBites(), 0) << c.text;
        }
    }
}

TEST_F(FoodTest, ADamagedEatenAmountIsRestoredWithinBounds) {
    // The group loop stops with the last group; the bites are summed without overflow.
    FoodItem& eaten = MakeFood(FoodTemplates::AppleTemplate, Vector3(-20, 0, 0), "2147483647,0,0");
    EXPECT_TRUE(Slicer(eaten).IsFullyEaten());
    // Adding these two counts as plain ints would overflow. The test asks only that restoring
    // finishes with a valid front group.
    FoodItem& bitten = MakeFood(FoodTemplates::AppleTemplate, Vector3(20, 0, 0), "0,2147483647,2147483647");
    EXPECT_GE(Slicer(bitten).PrimaryGroupNumber(), 0);
    // Here the sum would pass the lowest int, and a negative total must come out as no bites.
    FoodItem& negative = MakeFood(FoodTemplates::AppleTemplate, Vector3(0, 30, 0), "0,-2147483648,-1");
    EXPECT_EQ(Slicer(negative).PrimaryGroupBites(), 0);
}

TEST_F(FoodTest, TheLastBiteRemovesTheItemStillAwardingAndNothingIsWrittenAfter) {
    FoodItem& food = MakeFood(FoodTemplates::NuggetTemplate);
    // The root is fetched while the food is still whole, since the container is on its way out
    // after the last bite.
    engine::GameObject& root = food.container.get()->gameObject();
    std::optional<FoodItem::StateUnits> award;
    int bites = 0;
    // The limit of 400 keeps a slicer that never gets finished from hanging the test; the
    // assertion after the loop then reports it.
    while (!Slicer(food).IsFullyEaten() && bites < 400) {
        // The award is overwritten in each turn, so what is checked afterwards belongs to the bite
        // that finished the food.
        award = BiteFront(food, 3);
        ++bites;
    }
    ASSERT_TRUE(Slicer(food).IsFullyEaten());
    EXPECT_TRUE(award.has_value());
    EXPECT_TRUE(food.IsRemoved());
    // No game step runs after the last bite, so the root is only queued for destruction and can
    // still be read here.
    EXPECT_TRUE(root.isDestroyQueued());
    const std::string written = food.ownedInstance->configString;
    EXPECT_FALSE(food.BiteAt(food.transform().position(), 3, Vector3(0, 1, 0)).has_value());
    // Saving after removal must leave the instance's string alone, even when it is called
    // directly.
    food.SaveEatenAmount();
    EXPECT_EQ(food.ownedInstance->configString, written);
}

TEST_F(FoodTest, TheOutlineIsTrimmedInPlayAndWholeOnTheBar) {
    FoodItem& food = MakeFood();
    EXPECT_FALSE(food.placementModeObjectSliced.get());
    // Group 3 becomes the front once groups 0, 1 and 2 are gone, which is three strips of 1.2 or
    // 3.6 units off the bottom.
    for (int bites = 0; Slicer(food).PrimaryGroupNumber() < 3 && bites < 200; ++bites) BiteFront(food, 3);
    ASSERT_EQ(Slicer(food).PrimaryGroupNumber(), 3);
    ASSERT_NE(food.placementModeObjectSliced.get(), nullptr);
    EXPECT_EQ(food.placementModeObject.get(), food.placementModeObjectSliced.get());
    EXPECT_EQ(food.placementModeObject.get()->name(), "PlacementObject");
    ASSERT_NE(food.draggingObjectSliced.get(), nullptr);
    EXPECT_EQ(food.draggingObjectSliced.get()->name(), "DraggingCollider");
    // The trimmed outline is lower than the whole one at its bottom edge.
    const float trimmedBottom = FoodSlicer::SliceBounds(*food.placementModeObjectSliced.get()).min().y;
    // The whole outline ends at -6, and with 3.6 units eaten the trimmed one should end near -2.4.
    // Asking for more than -5 leaves room for how the outline is cut.
    EXPECT_GT(trimmedBottom, -6 + 1.0f);
    food.MovePositionOnBar(true);
    // On the bar the food shows its whole outline, and leaving the bar brings back the same
    // trimmed object as before.
    EXPECT_EQ(food.placementModeObject.get(), food.placementModeObjectTemplate.get());
    food.MovePositionOnBar(false);
    EXPECT_EQ(food.placementModeObject.get(), food.placementModeObjectSliced.get());
}

TEST_F(FoodTest, AnEmptiedFrontGroupMakesTheNextTheFrontKeepingThreeGroups) {
    FoodItem& food = MakeFood();
    while (Slicer(food).PrimaryGroupNumber() == 0) BiteFront(food, 3);
    // Numbers are not reused: group 0 is gone, 1 is now the front, and 3 is new at the back, so
    // there are three groups again.
    EXPECT_EQ(GroupNumbers(food), (std::vector<int>{1, 2, 3}));
}

TEST_F(FoodTest, ABiteOnABoundaryCountsOnlyForTheFront) {
    FoodItem& food = MakeFood();
    // The boundary of groups 0 and 1 of a 12-unit apple lies 4.8 below its middle.
    const float frontBefore = GroupArea(food, 0), secondBefore = GroupArea(food, 1);
    // A head of 3 bites with radius 1.75, so this bite reaches from -6.55 to -3.05 and covers
    // parts of both strips, which meet at -4.8.
    ASSERT_TRUE(food.BiteAt(Vector3(0, -4.8f, 0), 3, Vector3(0, 1, 0)).has_value());
    EXPECT_LT(GroupArea(food, 0), frontBefore);
    EXPECT_LT(GroupArea(food, 1), secondBefore);
    // Both strips lose area, yet the bite is counted once, for the front.
    EXPECT_EQ(Slicer(food).sliceGroups[0].groupBites, 1);
    EXPECT_EQ(Slicer(food).sliceGroups[1].groupBites, 0);
}

TEST_F(FoodTest, AFoodScaledTwiceBitesTwiceAsWide) {
    FoodItem& small = MakeFood(FoodTemplates::AppleTemplate, Vector3(-20, 0, 0));
    FoodItem& large = MakeFood(FoodTemplates::AppleTemplate, Vector3(20, 0, 0));
    large.container.get()->transform().setLocalScale(Vector3(2, 2, 1));
    const float smallBefore = GroupArea(small, 0) + GroupArea(small, 1);
    const float largeBefore = GroupArea(large, 0) + GroupArea(large, 1);
    // The two bites hit the same place on the food: -4.2 on the small one is -8.4 on the one at
    // double size. The head is equally large in both.
    ASSERT_TRUE(small.BiteAt(Vector3(-20, -4.2f, 0), 2.25f, Vector3(0, 1, 0)).has_value());
    ASSERT_TRUE(large.BiteAt(Vector3(20, -8.4f, 0), 2.25f, Vector3(0, 1, 0)).has_value());
    const float smallBitten = smallBefore - GroupArea(small, 0) - GroupArea(small, 1);
    const float largeBitten = largeBefore - GroupArea(large, 0) - GroupArea(large, 1);
    // Twice the radius takes four times the area, with some slack because the bites are made of
    // cut pieces.
    EXPECT_NEAR(largeBitten / smallBitten, 4.0f, 0.2f);
}

TEST_F(FoodTest, OneCutPerBiteLiesAQuarterTurnFromTheBiteDirection) {
    FoodItem& food = MakeFood();
    // With one cut per bite, the place of that cut can be worked out by hand and looked for below.
    Slicer(food).slicesPerBite = 1;
    // Bite straight up at (0, -4.2) with radius 1.375: the one cut runs up and down at x = -1.375.
    food.BiteAt(Vector3(0, -4.2f, 0), 2.25f, Vector3(0, 1, 0));
    bool found = false;
    for (size_t g = 0; g < 2; ++g)
        for (const auto& slice : Slicer(food).sliceGroups[g].slices)
            if (auto* object = slice.get(); object && !object->isDestroyQueued()) {
                const engine::Bounds box = FoodSlicer::SliceBounds(*object);
                // The cut is an edge shared by two pieces: the left one has its greatest x at
                // -1.375 and the right one its least. Adding 1.375 brings either to zero.
                if (std::fabs(box.max().x + 1.375f) < 1e-3f || std::fabs(box.min().x + 1.375f) < 1e-3f)
                    found = true;
            }
    EXPECT_TRUE(found);
}

TEST_F(FoodTest, ABiteWithoutADirectionCutsNothing) {
    FoodItem& food = MakeFood();
    // Beside the front strip, within reach of its box but far from its middle.
    EXPECT_FALSE(food.BiteAt(Vector3(4, -5.4f, 0), 2.25f, Vector3(0.0f)).has_value());
    EXPECT_EQ(GroupNumbers(food), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(SliceCount(food, 0), 1u);
    EXPECT_EQ(Slicer(food).PrimaryGroupBites(), 0);
    // The same bite with a direction cuts the strip and takes the pieces inside.
    EXPECT_TRUE(food.BiteAt(Vector3(4, -5.4f, 0), 2.25f, Vector3(-1, 0, 0)).has_value());
}

TEST_F(FoodTest, AnUpAndDownLineCrossesTheSquareAtTheBottomAndTop) {
    FoodItem& food = MakeFood();
    FoodSlicer& slicer = Slicer(food);
    Vector3 first, second;
    // The line is given as a point and a direction. The crossings are returned through the last
    // two arguments, the lower one first, and the result is their number.
    ASSERT_EQ(slicer.VectorBoundsIntersect(Vector3(1, 0, 0), Vector3(0, 1, 0), first, second), 2);
    const float half = slicer.initialLocalBoundsRadius;
    EXPECT_NEAR(first.x, 1, 1e-5f);
    EXPECT_NEAR(second.x, 1, 1e-5f);
    // The square reaches 0.1 past the bounds radius on both sides.
    EXPECT_NEAR(first.y, -half - 0.1f, 1e-4f);
    EXPECT_NEAR(second.y, half + 0.1f, 1e-4f);
    EXPECT_EQ(slicer.VectorBoundsIntersect(Vector3(50, 0, 0), Vector3(0, 1, 0), first, second), 0);
}

TEST_F(FoodTest, TheSliceToAimAtIsTheNearestOfTheFront) {
    FoodItem& food = MakeFood();
    engine::GameObject* slice = food.GetSliceForPosition(Vector3(0, -20, 0));
    ASSERT_NE(slice, nullptr);
    EXPECT_TRUE(food.IsEdibleSlice(*slice));
    // Slices behind the front cannot be eaten yet, although they are already there.
    EXPECT_FALSE(food.IsEdibleSlice(*Slicer(food).sliceGroups[1].slices[0].get()));
    // Switching the slicer off makes the same front slice inedible, while a random bite position
    // can still be asked for.
    Slicer(food).setEnabled(false);
    EXPECT_FALSE(food.IsEdibleSlice(*slice));
    Vector3 at;
    ASSERT_TRUE(Slicer(food).GetRandomBitePosition(at));
    EXPECT_NEAR(at.y, -6, 0.2f);
}

TEST(FoodSlicerText, TheEatenAmountIsParsedWithItsError) {
    // The values start at 7 so that a field left unwritten would show in the comparison.
    int n = 7, b1 = 7, b2 = 7;
    EXPECT_TRUE(FoodSlicer::ParseEatenAmount("3,2,1", n, b1, b2));
    EXPECT_EQ(std::vector<int>({n, b1, b2}), std::vector<int>({3, 2, 1}));
    EXPECT_FALSE(FoodSlicer::ParseEatenAmount("3,2", n, b1, b2));
    EXPECT_FALSE(FoodSlicer::ParseEatenAmount("3,2,1,0", n, b1, b2));
    // A bad number in a text of three fields is not a failure: the group is kept and both bite
    // counts become 0, even the readable one.
    EXPECT_TRUE(FoodSlicer::ParseEatenAmount("3,x,1", n, b1, b2));
    EXPECT_EQ(std::vector<int>({n, b1, b2}), std::vector<int>({3, 0, 0}));
    EXPECT_TRUE(FoodSlicer::ParseEatenAmount("9,4,-1", n, b1, b2));
    // Parsing does not check ranges, so -1 comes through and callers have to deal with it.
    EXPECT_EQ(b2, -1);
}

}  // namespace
}  // namespace care_test
