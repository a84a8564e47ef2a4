// The layer arithmetic for amoebas and items, and the possessive form of names.

#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "base/shell/constants/global_layers.h"
#include "base/shell/constants/global_strings.h"
#include "base/shell/constants/global_tags.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine_test/headless_engine.h"

namespace {

// A layer table with the layers the arithmetic names: two amoebas' pairs and the item layers.
class GlobalLayersTest : public ::testing::Test {
protected:
    // The cache is cleared together with the table, because results kept from earlier layer names
    // would no longer fit.
    void SetUp() override {
        engine::Layers::ResetToDefaults();
        GlobalLayers::ResetCache();
        // The names take layers 8 to 16 in the order listed: the two amoebas' pairs get 8 to 11,
        // and "PlaygroundItem" gets 12.
        int layer = 8;
        for (const char* name : {"MainBody0", "Skeletal0", "MainBody1", "Skeletal1", "PlaygroundItem",
                                 "PlaygroundItemNotAllAmoebas", "PlaygroundItemNot3", "PlaygroundItemNot25",
                                 "PlaygroundItemNot5"})
            engine::Layers::SetLayerName(layer++, name);
    }
    // The table and the cache are shared by the whole process, so both go back to their defaults.
    void TearDown() override {
        engine::Layers::ResetToDefaults();
        GlobalLayers::ResetCache();
    }
    static int Layer(const char* name) { return engine::Layers::NameToLayer(name); }
};

// A -1 means no amoeba, and repeated numbers count once. So 3, 3, -1 gives "Not3"; 5, -1, 2 is
// sorted into "Not25"; and three different numbers give "NotAllAmoebas".
TEST_F(GlobalLayersTest, AnItemAvoidingAmoebasSitsOnTheLayerNamedByTheirSortedNumbers) {
    struct Case {
        int a, b, c;
        const char* layer;
    };
    for (const Case& test :
         {Case{3, 3, -1, "PlaygroundItemNot3"}, Case{5, -1, 2, "PlaygroundItemNot25"},
          Case{-1, 5, 5, "PlaygroundItemNot5"}, Case{1, 2, 0, "PlaygroundItemNotAllAmoebas"},
          Case{-1, -1, -1, "PlaygroundItem"}})
        EXPECT_EQ(GlobalLayers::PlaygroundItemNotAmoebas(test.a, test.b, test.c), Layer(test.layer))
            << test.a << ", " << test.b << ", " << test.c;
    // The name for 7 is not in the table, and the answer is -1 instead of a fallback to the plain
    // item layer.
    EXPECT_EQ(GlobalLayers::PlaygroundItemNotAmoebas(7, -1, -1), -1) << "no such layer";
    EXPECT_EQ(GlobalLayers::PlaygroundItemNotSingleAmoeba(3), Layer("PlaygroundItemNot3"));
}

TEST_F(GlobalLayersTest, TheAmoebaMaskCoversEveryPairUpToTheFirstMissingOne) {
    // Layers 8 to 11 give the mask 0xF00. The search ends at amoeba 2, which has no layers here.
    int expected = (1 << Layer("MainBody0")) | (1 << Layer("Skeletal0")) | (1 << Layer("MainBody1")) |
                   (1 << Layer("Skeletal1"));
    EXPECT_EQ(GlobalLayers::AnyAmoebaLayerMask(), expected);
}

TEST(GlobalLayers, WithoutAmoebaLayersTheMaskIsEmpty) {
    // The default table has no amoeba layers, so the search ends at the first pair.
    engine::Layers::ResetToDefaults();
    GlobalLayers::ResetCache();
    EXPECT_EQ(GlobalLayers::AnyAmoebaLayerMask(), 0);
}

TEST(GlobalLayers, AMaskNamesItsLowestLayer) {
    // An empty mask also gives 0, the same answer as a mask of layer 0 alone, so callers cannot
    // tell the two apart.
    EXPECT_EQ(GlobalLayers::LayerMaskToLayer(0), 0);
    EXPECT_EQ(GlobalLayers::LayerMaskToLayer(1), 0);
    // 12 is binary 1100, whose lowest set bit is bit 2.
    EXPECT_EQ(GlobalLayers::LayerMaskToLayer(12), 2);
    // As an int this mask is negative; the sign bit must still count as layer 31.
    EXPECT_EQ(GlobalLayers::LayerMaskToLayer(static_cast<int>(0x80000000u)), 31);
}

TEST(GlobalStrings, PossessivesFollowTheLastLetter) {
    EXPECT_EQ(GlobalStrings::MakePossessive("Bob"), "Bob's");
    EXPECT_EQ(GlobalStrings::MakePossessive("Chris"), "Chris'");
    // Only a small "s" at the end drops the added letter; a capital one does not.
    EXPECT_EQ(GlobalStrings::MakePossessive("CHRIS"), "CHRIS's");
    EXPECT_EQ(GlobalStrings::MakePossessive(""), "");
}

TEST(GlobalStrings, TheSharingBlurbCarriesTheWebAddressSetting) {
    // A copy of the shared setting, put back at the end so that later tests see the old address.
    std::string saved = GlobalStrings::GameWebAddress();
    GlobalStrings::SetGameWebAddress("https://example.org/amoebas");
    EXPECT_EQ(GlobalStrings::SharingTagString(),
              "Raise your own amoebas for Android & iOS at https://example.org/amoebas!");
    GlobalStrings::SetGameWebAddress(saved);
}

TEST(GlobalTags, BothItemTagsCountAsPlaygroundItems) {
    engine_test::HeadlessEngine game;
    engine::GameObject& item = engine::GameObject::Create("Item");
    // One object is retagged for each case, so the answer must follow its current tag.
    for (auto [tag, expected] : {std::pair{"PlaygroundItem", true}, std::pair{"PlaygroundItemLowTouch", true},
                                 std::pair{"Food", false}}) {
        item.setTag(tag);
        EXPECT_EQ(GlobalTags::IsPlaygroundItemTag(item), expected) << tag;
    }
}

}  // namespace

namespace {

// Tries every triple of amoeba numbers, with -1 for none and with repeats. A layer missing from
// the project table would show up as -1.
TEST(GlobalLayers, TheProjectTableHasEveryLayerTheArithmeticNames) {
    engine::Layers::ResetToDefaults();
    GlobalLayers::SetUpProjectLayers();
    for (int a = -1; a < GlobalLayers::MaxAmoebaLayerNumbers; ++a)
        for (int b = -1; b < GlobalLayers::MaxAmoebaLayerNumbers; ++b)
            for (int c = -1; c < GlobalLayers::MaxAmoebaLayerNumbers; ++c)
                EXPECT_GE(GlobalLayers::PlaygroundItemNotAmoebas(a, b, c), 0) << a << ", " << b << ", " << c;
    // Three amoebas with two layers each, a body and a skeleton, make six bits.
    EXPECT_EQ(std::popcount(static_cast<unsigned>(GlobalLayers::AnyAmoebaLayerMask())), 6);
    // Layers that are looked up by name alone, which the triples above do not reach.
    for (std::string_view name :
         {GlobalLayers::Default, GlobalLayers::IgnoreRaycast, GlobalLayers::Food, GlobalLayers::Inert,
          GlobalLayers::InertNoPathFinder, GlobalLayers::PlacementItem, GlobalLayers::Wall})
        EXPECT_GE(engine::Layers::NameToLayer(name), 0) << name;
    // Takes the project layers out again, and with them the results cached from their names.
    engine::Layers::ResetToDefaults();
    GlobalLayers::ResetCache();
}

// What is inert (an outline kept only for touches, a pellet held in a head) lets every amoeba
// through, while items still meet them.
TEST(GlobalLayers, InertThingsLetEveryAmoebaThroughAndItemsDoNot) {
    engine_test::HeadlessEngine game;
    engine::Layers::ResetToDefaults();
    // Sets the collision pairs as well as the names; the checks below rely on nothing else having
    // set them.
    GlobalLayers::SetUpProjectLayers();
    const int inert = engine::Layers::NameToLayer(GlobalLayers::Inert);
    const int item = engine::Layers::NameToLayer(GlobalLayers::PlaygroundItem);
    for (int n = 0; n < 3; ++n)
        for (std::string_view part : {GlobalLayers::MainBody, GlobalLayers::Skeletal}) {
            // Builds the layer name from part and number, such as "MainBody0". Two parts for three
            // amoebas make six layers to check.
            const int amoeba = engine::Layers::NameToLayer(std::string(part) + std::to_string(n));
            // True means that the two layers pass through each other; false means that they
            // collide.
            EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(inert, amoeba)) << part << n;
            EXPECT_FALSE(engine::Physics2D::GetIgnoreLayerCollision(item, amoeba)) << part << n;
        }
    engine::Layers::ResetToDefaults();
    GlobalLayers::ResetCache();
}

}  // namespace
