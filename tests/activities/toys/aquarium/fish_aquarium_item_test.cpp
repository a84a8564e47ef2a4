// The fish aquarium: the fish's looks in the config string (written, read, replaced once when bad),
// unique colours and skins, baby fish by their due days, the feeder's delay, pellets released in,
// over the rim of and beside the tank, the pellets returned to their pool in edit mode, and taps in
// and outside the water.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "aquarium_fixture.h"
#include "world/amoeba/behaviour/behavior_manager.h"

namespace aquarium_test {
namespace {

using engine::Color;
using engine::Vector3;

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return pieces;
        start = end + 1;
    }
}

bool Same(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 1e-6f && std::abs(a.g - b.g) < 1e-6f && std::abs(a.b - b.b) < 1e-6f &&
           std::abs(a.a - b.a) < 1e-6f;
}

// The template's six fish, each a valid segment; `first` replaces the first fish's segment.
std::string SixFish(const std::string& first) {
    std::string config = first;
    for (int i = 1; i < 6; ++i) config += "/body=0,0,1;eye=0,0,0;skin=" + std::to_string(i);
    return config;
}

using Aquarium = AquariumTest;

TEST_F(Aquarium, DefaultColoursAreWrittenInShortestFormWithAPoint) {
    FishAquariumItem& tank = MakeAquarium(SixFish("body=1,0,0;eye=0,0,0;skin=0"));
    const std::vector<std::string> bodies{"1,0,0", "0,0.75,0", "0.4,0.4,1", "1,1,0", "1,0,1", "0,1,1"};
    const std::vector<std::string> pupils{"0,0.67,0", "0,0.24,0.89", "0.43,0.27,0.15"};
    ASSERT_EQ(tank.bodyColors.size(), bodies.size());
    ASSERT_EQ(tank.pupilColors.size(), pupils.size());
    for (size_t i = 0; i < bodies.size(); ++i)
        EXPECT_EQ(FishAquariumItem::ColorString(tank.bodyColors[i]), bodies[i]);
    for (size_t i = 0; i < pupils.size(); ++i)
        EXPECT_EQ(FishAquariumItem::ColorString(tank.pupilColors[i]), pupils[i]);
    EXPECT_EQ(FishAquariumItem::ColorString(Color(0.123456789f, 1.0f / 3, 2.5f, 1)),
              "0.1234568,0.3333333,2.5");
    // Read with "." whatever the machine's locale; alpha always 1.
    EXPECT_TRUE(Same(FishAquariumItem::StringToColor("0.43,0.27,0.15"), Color(0.43f, 0.27f, 0.15f, 1)));
}

TEST_F(Aquarium, TheTwoFishExampleReadsBackExactly) {
    const std::string example = "body=1,0,0;eye=0,0.67,0;skin=2/body=0,1,1;eye=0.43,0.27,0.15;skin=0";
    FishAquariumItem& tank = MakeAquarium(example, {0, 0, 0}, std::nullopt, [](FishAquariumItem& item) {
        item.petFish.resize(2);
        item.babyFish.clear();
    });
    EXPECT_EQ(tank.ownedInstance->ConfigString(), example);
    PetFish& first = *tank.petFish[0].get();
    PetFish& second = *tank.petFish[1].get();
    EXPECT_TRUE(Same(first.bodyColor(), Color(1, 0, 0, 1)));
    EXPECT_TRUE(Same(first.pupilColor(), Color(0, 0.67f, 0, 1)));
    EXPECT_EQ(first.skinSprite(), tank.fishSkins[2]);
    EXPECT_TRUE(Same(second.bodyColor(), Color(0, 1, 1, 1)));
    EXPECT_TRUE(Same(second.pupilColor(), Color(0.43f, 0.27f, 0.15f, 1)));
    EXPECT_EQ(second.skinSprite(), tank.fishSkins[0]);
    // The looks are on the sprites: the fins at 0.9 and the tail at 0.8 of the body colour.
    EXPECT_TRUE(Same(first.mainBody.get()->color, Color(1, 0, 0, 1)));
    EXPECT_TRUE(Same(first.leftFin.get()->color, Color(0.9f, 0, 0, 0.9f)));
    EXPECT_TRUE(Same(first.tailFin.get()->color, Color(0.8f, 0, 0, 0.8f)));
    EXPECT_TRUE(Same(first.leftEye.get()->pupilColor, Color(0, 0.67f, 0, 1)));
}

TEST_F(Aquarium, AMissingStringIsFilledWithDistinctColoursAndSkins) {
    FishAquariumItem& tank = MakeAquarium("");
    const std::vector<std::string> fish = Split(tank.ownedInstance->ConfigString(), '/');
    ASSERT_EQ(fish.size(), 6u);
    std::set<std::string> bodies, skins;
    for (const std::string& segment : fish) {
        const std::vector<std::string> parts = Split(segment, ';');
        ASSERT_EQ(parts.size(), 3u) << segment;
        EXPECT_EQ(parts[0].rfind("body=", 0), 0u);
        EXPECT_EQ(parts[1].rfind("eye=", 0), 0u);
        EXPECT_EQ(parts[2].rfind("skin=", 0), 0u);
        bodies.insert(parts[0]);
        skins.insert(parts[2]);
    }
    EXPECT_EQ(bodies.size(), 6u);
    EXPECT_EQ(skins.size(), 6u);
    EXPECT_TRUE(tank.ownedInstance->Modified());
}

// Each bad string is replaced once by a fresh one; the readable ones stay as they are.
TEST_F(Aquarium, ConfigStringsAreKeptOrReplacedOnce) {
    struct Case {
        const char* name;
        std::string config;
        bool replaced;
    };
    const std::vector<Case> cases{
        {"five segments for six fish",
         "body=1,0,0;eye=0,0,0;skin=0/body=1,0,0;eye=0,0,0;skin=0/"
         "body=1,0,0;eye=0,0,0;skin=0/body=1,0,0;eye=0,0,0;skin=0/"
         "body=1,0,0;eye=0,0,0;skin=0",
         true},
        {"skin 9 of six", SixFish("body=1,0,0;eye=0,0,0;skin=9"), true},
        {"skin not a number", SixFish("body=1,0,0;eye=0,0,0;skin=x"), true},
        {"negative skin", SixFish("body=1,0,0;eye=0,0,0;skin=-1"), true},
        {"two parts", SixFish("body=1,0,0;skin=0"), true},
        {"a part without its value", SixFish("body=1,0,0;eye;skin=0"), true},
        {"an unknown key", SixFish("body=1,0,0;fin=0,0,0;skin=0"), true},
        {"a pupil of two numbers", SixFish("body=1,0,0;eye=0,1;skin=0"), false},
        {"a repeated body", SixFish("body=1,0,0;body=0,1,0;skin=0"), false},
        {"keys in any order", SixFish("skin=3;eye=0,0,1;body=1,1,0"), false},
    };
    for (const Case& c : cases) {
        FishAquariumItem& tank = MakeAquarium(c.config);
        const std::string now = tank.ownedInstance->ConfigString();
        EXPECT_EQ(now != c.config, c.replaced) << c.name;
        EXPECT_EQ(Split(now, '/').size(), 6u) << c.name;
    }
}

TEST_F(Aquarium, AWhitePupilOrASecondBodyColourDoesNotStopTheReading) {
    FishAquariumItem& white = MakeAquarium(SixFish("body=1,0,0;eye=0,1;skin=4"));
    EXPECT_TRUE(Same(white.petFish[0].get()->pupilColor(), Color::white()));
    EXPECT_EQ(white.petFish[0].get()->skinSprite(), white.fishSkins[4]);
    EXPECT_TRUE(Same(white.petFish[1].get()->bodyColor(), Color(0, 0, 1, 1)));
    FishAquariumItem& twice = MakeAquarium(SixFish("body=1,0,0;body=0,1,0;skin=0"));
    EXPECT_TRUE(Same(twice.petFish[0].get()->bodyColor(), Color(0, 1, 0, 1)));
    // No pupil part: the pupil keeps its colour from before (black).
    EXPECT_TRUE(Same(twice.petFish[0].get()->pupilColor(), Color::black()));
}

TEST_F(Aquarium, ColoursRepeatOnlyOnceEachHasBeenUsedAndAnEmptyListGivesZero) {
    std::vector<bool> used(6, false);
    std::set<int> firstSix;
    for (int i = 0; i < 6; ++i) firstSix.insert(FishAquariumItem::GetUniqueIndex(used));
    EXPECT_EQ(firstSix.size(), 6u);
    // Eight fish: the seventh and eighth repeat a colour, marking nothing.
    for (int i = 0; i < 2; ++i) {
        const int index = FishAquariumItem::GetUniqueIndex(used);
        EXPECT_GE(index, 0);
        EXPECT_LT(index, 6);
    }
    EXPECT_EQ(std::count(used.begin(), used.end(), true), 6);
    std::vector<bool> none;
    EXPECT_EQ(FishAquariumItem::GetUniqueIndex(none), 0);
}

TEST_F(Aquarium, ATankWithoutFishGivesNoFish) {
    FishAquariumItem& tank = MakeAquarium("", {0, 0, 0}, std::nullopt, [](FishAquariumItem& item) {
        item.petFish.clear();
        item.babyFish.clear();
    });
    EXPECT_EQ(tank.GetRandomFish(), nullptr);
    FishAquariumItem& full = MakeAquarium("", {0, 0, 0});
    PetFish* fish = full.GetRandomFish();
    ASSERT_NE(fish, nullptr);
    EXPECT_TRUE(full.IsPartOfAquarium(&fish->gameObject()));
    EXPECT_FALSE(full.IsPartOfAquarium(nullptr));
    EXPECT_FALSE(full.IsPartOfAquarium(&tank.gameObject()));
}

TEST_F(Aquarium, BabiesAreDueADayApartFromThePurchase) {
    // Three babies, bought two and a half days ago.
    const engine::DateTime bought = engine::DateTime::Now().AddDays(-2.5);
    FishAquariumItem& tank = MakeAquarium("", {0, 0, 0}, bought, [](FishAquariumItem& item) {
        item.babyFish.insert(item.babyFish.begin(), item.petFish[3]);
    });
    ASSERT_EQ(tank.babyFish.size(), 3u);
    EXPECT_TRUE(tank.babyFish[0].get()->gameObject().activeSelf());
    EXPECT_TRUE(tank.babyFish[1].get()->gameObject().activeSelf());
    EXPECT_FALSE(tank.babyFish[2].get()->gameObject().activeSelf());
    ASSERT_TRUE(tank.babyBirthDate[2].has_value());
    EXPECT_FALSE(tank.babyBirthDate[1].has_value());
    // Half a day after the second: the third is born and grows from a speck.
    game.AdvanceDeviceClock(engine::TimeSpan::FromSeconds(12 * 3600 - 2));
    game.Step();
    EXPECT_FALSE(tank.babyFish[2].get()->gameObject().activeSelf());
    game.AdvanceDeviceClock(engine::TimeSpan::FromSeconds(3));
    game.Step();
    PetFish& baby = *tank.babyFish[2].get();
    EXPECT_TRUE(baby.gameObject().activeSelf());
    EXPECT_TRUE(baby.ScalingIn());
    EXPECT_FALSE(tank.babyBirthDate[2].has_value());
    for (int i = 0; i < 30 && baby.ScalingIn(); ++i) game.Step();
    EXPECT_FALSE(baby.ScalingIn());
    EXPECT_EQ(baby.transform().localScale(), baby.initialLocalScale);
}

TEST_F(Aquarium, TwoPressesSixTenthsApartGiveOnePelletASecondAfterTheSecond) {
    FishAquariumItem& tank = MakeAquarium();
    tank.RequestDispenseFood();
    game.Advance(0.6);
    tank.RequestDispenseFood();
    game.Advance(0.9);
    EXPECT_EQ(tank.LastDispensedFood(), nullptr);
    EXPECT_EQ(ActivePellets(), 0);
    game.Advance(0.2);
    FishFoodItem* pellet = tank.LastDispensedFood();
    ASSERT_NE(pellet, nullptr);
    EXPECT_EQ(ActivePellets(), 1);
    // It leaves the feeder through its left side and is pushed on to the left.
    const engine::BoxCollider2D& feeder = *tank.feeder.get();
    const float left = feeder.transform().position().x - feeder.size().x / 2;
    EXPECT_NEAR(pellet->transform().position().x, left, 1.0f);
    game.Advance(0.6);
    EXPECT_TRUE(tank.dispensingFood.empty());
    EXPECT_LT(pellet->transform().position().x, left);
}

// A pellet let go over the tank: wholly inside it hangs in the water, with its rim over the edge it
// is pushed off through the nearest edge, and beside the tank it is left alone.
TEST_F(Aquarium, AReleasedPelletHangsInTheWaterOrIsPushedOff) {
    FishAquariumItem& tank = MakeAquarium();
    // No fish to eat it.
    for (const auto& fish : tank.petFish) fish.get()->gameObject().SetActive(false);
    const engine::Vector2 half = tank.fullCollider.get()->size() / 2.0f;
    struct Case {
        const char* name;
        Vector3 at;
        bool inWater;
    };
    std::vector<FishFoodItem*> pellets;
    for (int i = 0; i < 3; ++i) pellets.push_back(NewPellet({float(-40 + 8 * i), -40, 0}));
    ASSERT_TRUE(pellets[0] && pellets[1] && pellets[2]);
    const float r = pellets[0]->FoodRadius();
    const std::vector<Case> cases{
        {"inside", {5, -4, 0}, true},
        {"rim over the right edge", {half.x - r / 2, 0, 0}, false},
        {"beside the tank", {half.x + 6 * r, 0, 0}, false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        FishFoodItem* pellet = pellets[i];
        pellet->rb.get()->setPosition({c.at.x, c.at.y});
        pellet->transform().setPosition(c.at);
        tank.DropFood(*pellet);
        game.Advance(8);
        EXPECT_EQ(pellet->IsContainedInAquarium(), c.inWater) << c.name;
        EXPECT_TRUE(tank.expellingFood.empty()) << c.name;
        const Vector3 p = Local(tank, pellet->transform().position());
        if (c.inWater) {
            // Held still in the water, where it was let go, in front of the water and behind the border.
            EXPECT_NEAR(p.x, c.at.x, 0.05f) << c.name;
            EXPECT_NEAR(p.y, c.at.y, 0.05f) << c.name;
            EXPECT_TRUE(pellet->collider.get()->isTrigger());
            EXPECT_FLOAT_EQ(pellet->transform().position().z, tank.containedFoodZPosition);
        } else {
            EXPECT_GT(std::abs(p.x), half.x) << c.name;
            EXPECT_FALSE(pellet->collider.get()->isTrigger()) << c.name;
        }
    }
}

TEST_F(Aquarium, EditModeReturnsEveryTrackedPelletToItsPool) {
    FishAquariumItem& tank = MakeAquarium();
    for (const auto& fish : tank.petFish) fish.get()->gameObject().SetActive(false);
    FishFoodItem* inWater = NewPellet({0, 0, 0});
    FishFoodItem* over = NewPellet({29.9f, 0, 0});
    ASSERT_TRUE(inWater && over);
    game.Step();
    tank.AddContainedFood(*inWater);
    tank.AddExpellingFood(*over);
    tank.RequestDispenseFood();
    tank.SetupForPlacement();
    EXPECT_EQ(ActivePellets(), 0);
    EXPECT_TRUE(tank.containedFood.empty());
    EXPECT_TRUE(tank.expellingFood.empty());
    EXPECT_FLOAT_EQ(tank.dispenseFoodRemain, -1);
    EXPECT_FALSE(inWater->IsContainedInAquarium());
}

TEST_F(Aquarium, ATapInTheWaterDropsAPelletThereAndSendsTheNearestAmoeba) {
    FishAquariumItem& tank = MakeAquarium("", {0, 10, 0});
    for (const auto& fish : tank.petFish) fish.get()->gameObject().SetActive(false);
    AmoebaMaker& near = MakeAmoebaAt({-5, -25, 0});
    AmoebaMaker& far = MakeAmoebaAt({45, -40, 0});
    // Outside the water, on the tank's border: only the amoeba comes.
    Tap(tank, Screen({0, 10 + 19, 0}));
    EXPECT_EQ(ActivePellets(), 0);
    game.Step(2);
    EXPECT_NE(Manager(near).GetActiveBehavior<AquariumBehavior>(), nullptr);
    EXPECT_EQ(Manager(far).GetActiveBehavior<AquariumBehavior>(), nullptr);
    Tap(tank, Screen({6, 14, 0}));
    ASSERT_EQ(tank.containedFood.size(), 1u);
    const Vector3 at = tank.containedFood[0].food.get()->transform().position();
    EXPECT_NEAR(at.x, 6, 0.1f);
    EXPECT_NEAR(at.y, 14, 0.1f);
    // The pool gives at most ten pellets.
    for (int i = 0; i < 12; ++i) Tap(tank, Screen({float(i * 3 - 18), 8, 0}));
    EXPECT_EQ(ActivePellets(), 10);
    EXPECT_EQ(tank.containedFood.size(), 10u);
}

}  // namespace
}  // namespace aquarium_test
