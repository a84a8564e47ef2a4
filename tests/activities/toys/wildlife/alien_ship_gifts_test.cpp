// The alien ship's gift rules: the coins a draw pays, the weighted item draw that prefers what the
// player lacks, and the popup's text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/toys/wildlife/alien_ship_item.h"

namespace {

using Info = AlienShipItem::AwardItemInfo;

// The steps run in a fixed order: round to a whole number, clamp to the bounds, then cut down to a
// multiple of ten. A draw of 499.4 with bounds 100 and 495 becomes 499, then 495, and pays 490.
// Because the cut comes last, a minimum that is not a multiple of ten, such as 105, can pay less
// than itself.
TEST(AlienShipGifts, ACoinDrawIsRoundedClampedAndPaidInTens) {
    struct Case {
        float draw;
        int minimum, maximum;
        int paid;
    };
    const Case cases[] = {
        {257, 100, 500, 250},     // rounded down to tens
        {249.6f, 100, 500, 250},  // rounded to 250 first
        {30, 105, 500, 100},      // below the minimum: the minimum, rounded down
        {9000, 100, 500, 500},    // above the maximum
        {-80, 100, 500, 100},    {499.4f, 100, 495, 490},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AlienShipItem::CoinsForDraw(c.draw, c.minimum, c.maximum), c.paid) << c.draw;
}

TEST(AlienShipGifts, TheItemDrawTakesTheUnownedByPriceAndAllOnceEveryOneIsOwned) {
    const std::vector<Info> someOwned{
        {"a", 100, true}, {"b", 50, false}, {"c", 150, false}, {"d", 300, true}};
    const std::vector<Info> allOwned{{"a", 100, true}, {"b", 50, true}, {"c", 150, true}};
    struct Case {
        const char* name;
        const std::vector<Info>* items;
        float r;
        int given;  // index, −1: none
    };
    // r is measured against the running sum of the weights that take part, in list order, and each
    // item's share leaves out its upper end. With b at 50 and c at 150, r below 50 gives b, r from
    // 50 up to 200 gives c, and 200 itself gives none, so an r that must yield an item has to stay
    // below TakingPartWeight.
    const Case cases[] = {
        {"first unowned", &someOwned, 0, 1},          {"still the first", &someOwned, 49.9f, 1},
        {"past its weight", &someOwned, 50, 2},       {"near the end", &someOwned, 199.9f, 2},
        {"on the total", &someOwned, 200, -1},        {"all owned: the first", &allOwned, 99, 0},
        {"all owned: the second", &allOwned, 100, 1}, {"all owned: the last", &allOwned, 299, 2},
    };
    EXPECT_FLOAT_EQ(AlienShipItem::TakingPartWeight(someOwned), 200.0f) << "only the unowned take part";
    EXPECT_FLOAT_EQ(AlienShipItem::TakingPartWeight(allOwned), 300.0f);
    for (const Case& c : cases) EXPECT_EQ(AlienShipItem::PickAwardItem(*c.items, c.r), c.given) << c.name;
    EXPECT_EQ(AlienShipItem::PickAwardItem({}, 0), -1) << "an empty list gives nothing";
}

TEST(AlienShipGifts, ThePopupTextNamesTheGift) {
    struct Case {
        bool awarded;
        int coins;
        const char* title;
        bool placed;
        const char* text;
    };
    // Coins of -1 go with an item gift, whose title carries its own article. Whether it was placed
    // matters for items alone: the coin rows pass false and still get no note about room. The
    // first row shows that an award not yet given yields no text, whatever the coin count.
    const Case cases[] = {
        {false, 250, "", false, ""},
        {true, 250, "", false,
         "Zuze has given you 250 coins! Maybe tomorrow he'll give you a free toy or some food!"},
        {true, 1000, "", false,
         "Zuze has given you 1,000 coins! Maybe tomorrow he'll give you a free toy or some food!"},
        {true, -1, "an Apple", true, "Zuze has given you an Apple!"},
        {true, -1, "a Zork", false,
         "Zuze has given you a Zork!\n\nThere wasn't room to place it in the playground, but you can access "
         "it "
         "in your inventory."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AlienShipItem::GiftString(c.awarded, c.coins, c.title, c.placed), c.text) << c.text;
}

}  // namespace
