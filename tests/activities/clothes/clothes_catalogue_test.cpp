// The clothes catalogue's records read from their JSON: items, their single or listed variants,
// layers, pictures, costs, order and titles; and the clothes groups in force, by version.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "activities/clothes/clothes_info.h"
#include "activities/clothes/clothes_manager.h"
#include "activities/online/account_manager.h"
#include "base/online_events/brick_client_manager.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine_test/headless_engine.h"

namespace {

using json = nlohmann::json;

// Three groups, listed in an order unlike their order values so that the two cannot be confused.
// The version is the caller's, as it decides which set wins. A max of -1 is also what an unknown
// group reports.
json Groups(int version) {
    return json::parse(R"({"clothesGroupsVersion": )" + std::to_string(version) + R"(, "groups": [
        {"groupId": "bodyskins", "order": 5, "max": 1, "isBodyTexture": true},
        {"groupId": "hats", "order": 1, "max": 1, "isBodyTexture": false},
        {"groupId": "face", "order": 3, "max": -1, "isBodyTexture": false}]})");
}

// Runs the catalogue offline with a real ClothesManager, from which the items read here take their
// group's order, limit and body texture flag.
class ClothesCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Preferences::ResetForTests();
        // The flag and the callback below are static, so they are set before the managers exist
        // and put back in TearDown.
        BrickClientManager::offline = true;
        AccountManager::restartMainScene = [] {};
        managers = &engine::GameObject::Create("Managers");
        managers->AddComponent<AccountManager>();
        manager = &managers->AddComponent<ClothesManager>();
        // Keeps image keys and UVs as the JSON gives them; with local assets on, they would come
        // from the atlases.
        manager->useLocalAssets = false;
        game.Step(1);
        // The groups have to be known before an item is read, because an item naming an unknown
        // group is refused. The false keeps this set from being saved.
        manager->ParseClothesGroups(&groups, false);
    }
    void TearDown() override {
        engine::Destroy(*managers);
        game.Step(2);
        // Saves are put off, so they are written out here and none is left to run during the next
        // test.
        AmoebaFile::FlushPendingSaves();
        BrickClientManager::offline = false;
        AccountManager::restartMainScene = {};
    }
    // Reads one item and checks whether it was accepted. The item is returned even when refused,
    // so a caller can look at its state. It lives on the heap, so its address stays the same for
    // variants that point back to it.
    std::unique_ptr<ClothesInfo> Read(const std::string& text, bool expectValid = true) {
        auto item = std::make_unique<ClothesInfo>();
        EXPECT_EQ(item->ParseData(json::parse(text)), expectValid) << text;
        return item;
    }

    json groups = Groups(3);
    engine_test::HeadlessEngine game;
    engine::GameObject* managers = nullptr;
    ClothesManager* manager = nullptr;
};

// A hat whose variants sit by a common placement over the eyes.
constexpr const char* kHat = R"({
    "clothesId": "hat", "clothesName": "Hat", "groupId": "hats", "category": "accessories", "cost": 10,
    "hasVariants": true,
    "commonColors": [{"name": "ruby", "color": "#FF000080"}, {"name": "leaf", "color": "00FF00"},
                     {"name": "bad", "color": "0F0F0"}],
    "commonPositioning": [{"positioningId": "top", "sphere": "head",
        "pos": ["eyeFullCenterX", "eyeFullCenterY + 1", "0"], "size": ["2", "1", "1"],
        "rotation": ["0", "0", "5"]}],
    "commonLayers": [{"layerId": "band", "imageInfo": {"imageId": "band", "colorMultiplier": "leaf"}}],
    "defaultLayers": [{"layerId": "crown", "imageInfo": {"imageId": "crown"}}],
    "variants": [
        {"variantId": "red", "variantName": "Red", "deltaCost": -15, "positioning": {"positioningId": "top"},
         "layers": [{"layerId": "crown", "imageInfo": {"imageId": "crown", "colorMultiplier": "ruby"}},
                    {"layerId": "band"}]},
        {"variantId": "tall", "variantName": "Tall", "cost": 5,
         "positioning": {"positioningId": "top", "pos": ["1", "2", "3"]}},
        {"variantId": "flat", "variantName": "Flat", "positioning": {"pos": ["1", "2"]}},
        {"variantId": "bare", "variantName": "Bare"}]})";

TEST_F(ClothesCatalogue, AnItemWithoutListedVariantsIsItsOwnSingleVariant) {
    auto item = Read(R"({"clothesId": "stripes", "clothesName": "Stripes", "clothesDescription": "Bold",
        "groupId": "bodyskins", "cost": 30, "previewImage": {"imageId": "stripes-preview"},
        "defaultLayers": [{"layerId": "base", "imageInfo": {"imageId": "stripes", "imageUV0": [0, 0.5]}}]})");
    // The JSON names a group but no category, and the item still counts as a body skin.
    EXPECT_EQ(item->category, ClothesInfo::Category::BodySkins);
    EXPECT_TRUE(item->HasPopulatedVariantDetails);
    ASSERT_EQ(item->variants.size(), 1u);
    const auto& only = *item->variants.front();
    EXPECT_EQ(only.variantId, "");
    // The dash is added even when the variant's id is empty.
    EXPECT_EQ(only.FullId(), "stripes-");
    EXPECT_EQ(only.variantName, "Stripes");
    EXPECT_EQ(only.variantDescription, "Bold");
    // The single variant takes the item's name, so its title is the fixed word and not the name
    // repeated.
    EXPECT_EQ(only.VariantTitle(), "Onesie");
    EXPECT_EQ(only.previewImage, item->previewImage) << "the same picture, not a copy";
    ASSERT_EQ(only.layers.size(), 1u);
    // The layer and its image record are both copied, so a change to the variant's layer cannot
    // reach the item's; the preview picture, by contrast, is shared.
    EXPECT_NE(only.layers.front(), item->defaultLayers.front());
    EXPECT_NE(only.layers.front()->imageInfo, item->defaultLayers.front()->imageInfo);
    EXPECT_EQ(only.layers.front()->imageInfo->imageUV0, engine::Vector2(0, 0.5f));
    EXPECT_EQ(only.layers.front()->imageInfo->imageKey, "stripes") << "the key defaults to the id";
    EXPECT_EQ(item->groupOrder(), 5);
    EXPECT_TRUE(item->groupIsBodyTexture());
    EXPECT_EQ(only.VariantCost(), 30);
}

TEST_F(ClothesCatalogue, VariantsStartFromTheItemsCommonRecordsAndChangeOnlyTheirOwn) {
    engine::LogCapture log;
    auto item = Read(kHat);
    EXPECT_EQ(item->category, ClothesInfo::Category::Accessories);
    // The colour "0F0F0" has five digits and cannot be read. That entry is logged and skipped,
    // while the other two and the item itself stay usable.
    EXPECT_TRUE(log.Contains("Exception processing commonColors entry: "));
    EXPECT_EQ(item->commonColors.size(), 2u);
    ASSERT_TRUE(item->GetCommonColors("ruby"));
    // The last two digits are the alpha: 80 in hexadecimal is 128, so 128/255. The colour "leaf"
    // has neither the leading # nor an alpha and is read as fully opaque.
    EXPECT_FLOAT_EQ(item->GetCommonColors("ruby")->a, 128 / 255.0f);
    EXPECT_FLOAT_EQ(item->GetCommonColors("leaf")->g, 1.0f);
    EXPECT_FLOAT_EQ(item->GetCommonColors("leaf")->a, 1.0f);

    // "flat" gives two position texts only and "bare" no placement: both are dropped.
    ASSERT_EQ(item->variants.size(), 2u);
    const auto& red = *item->variants[0];
    EXPECT_EQ(red.FullId(), "hat-red");
    EXPECT_EQ(red.FullTitle(), "Red Hat");
    EXPECT_EQ(red.VariantTitle(), "Red");
    EXPECT_EQ(red.VariantCost(), 0) << "10 - 15, never below 0";
    ASSERT_EQ(red.layers.size(), 2u);
    // The variant's crown takes the place of the default layer with the same id, so there is one
    // crown and not two. The ruby colour comes from the item's common colours.
    EXPECT_EQ(red.layers[0]->layerId, "crown");
    EXPECT_FLOAT_EQ(red.layers[0]->imageInfo->colorMultiplier->r, 1.0f);
    EXPECT_FALSE(item->defaultLayers[0]->imageInfo->colorMultiplier) << "the item's layer is untouched";
    EXPECT_EQ(red.layers[1]->layerId, "band");
    // The variant names this layer by id alone, so its image and the green multiplier come from
    // the common layer "band".
    EXPECT_FLOAT_EQ(red.layers[1]->imageInfo->colorMultiplier->g, 1.0f);

    const auto& tall = *item->variants[1];
    // A cost of the variant's own replaces the item's 10 and is not added to it.
    EXPECT_EQ(tall.VariantCost(), 5);
    EXPECT_FALSE(tall.layers[0]->imageInfo->colorMultiplier) << "another variant keeps the default";
    // The variant "tall" gives a position and nothing else, so 1, 2, 3 replaces the common
    // formulas while size and rotation still come from "top".
    ClothesInfo::Positioning placement(*tall.positioning, nullptr, true);
    EXPECT_EQ(placement.Pos(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(placement.Size(), engine::Vector3(2, 1, 1)) << "the common placement's size stays";
    EXPECT_EQ(placement.Rotation(), engine::Vector3(0, 0, 5));
    // Variants are read once for each item. A second list is refused, so even an empty one does
    // not clear the two already there.
    EXPECT_FALSE(item->ParseVariants(json::array()));
    EXPECT_TRUE(log.Contains("Already parsed variant info for clothes hat"));
    EXPECT_EQ(item->variants.size(), 2u);
}

TEST_F(ClothesCatalogue, ABodySkinVariantNeedsNoPlacement) {
    auto item =
        Read(R"({"clothesId": "spots", "clothesName": "Spots", "groupId": "bodyskins", "hasVariants": true,
        "variants": [{"variantId": "blue"}, {"variantName": "no id"}, {"variantId": "pink"}]})");
    // The entry without an id is dropped, and the ones around it are kept in their order.
    ASSERT_EQ(item->variants.size(), 2u);
    EXPECT_EQ(item->variants[1]->variantId, "pink");
    // An item may announce variants without listing them. It is valid, but its details count as
    // missing until ParseVariants is given the list.
    auto later = Read(R"({"clothesId": "dots", "clothesName": "Dots", "hasVariants": true})");
    EXPECT_FALSE(later->HasPopulatedVariantDetails);
    // The entry without an id makes the result false, although the other two are kept and the
    // details then count as populated. A false result therefore does not mean that nothing was
    // read.
    EXPECT_FALSE(
        later->ParseVariants(json::parse(R"([{"variantId": "a"}, {"minVersion": 1}, {"variantId": "c"}])")));
    EXPECT_EQ(later->variants.size(), 2u);
    EXPECT_TRUE(later->HasPopulatedVariantDetails);
    // An item without a group reports order 0, a limit of -1 and no body texture.
    EXPECT_EQ(later->groupOrder(), 0) << "no group";
    EXPECT_EQ(later->groupMax(), -1);
    EXPECT_FALSE(later->groupIsBodyTexture());
}

TEST_F(ClothesCatalogue, UnusableItemsAreRefusedWithoutThrowing) {
    struct Case {
        const char* json;
        const char* message;  // empty: refused silently
    };
    for (
        Case c : {
            // The rows cover unknown groups and categories, values of the wrong type, a negative
            // cost and missing ids. A UV must be an array of exactly two numbers, so three numbers
            // fail and so does a text. An image with a key but no id is refused as well. The
            // colour name in a default layer fails although the item defines it.
            Case{R"({"clothesId": "a", "clothesName": "A", "minVersion": 1})", ""},
            Case{R"({"clothesId": "a", "clothesName": "A", "groupId": "capes"})", ""},
            Case{R"({"clothesId": "a", "clothesName": "A", "category": "Shoes"})",
                 "Exception parsing category Shoes"},
            Case{R"({"clothesId": "a", "clothesName": "A", "cost": "ten"})", "Exception parsing clothes: "},
            Case{R"({"clothesId": "a", "clothesName": "A", "cost": -1})", ""},
            Case{R"({"clothesName": "A"})", ""},
            Case{R"({"clothesId": "a", "clothesName": "A", "hasVariants": "yes"})",
                 "Exception parsing clothes: "},
            Case{
                R"({"clothesId": "a", "clothesName": "A", "commonColors": [{"name": "ruby", "color": "FF0000"}],
                      "defaultLayers": [{"imageInfo": {"imageId": "x", "colorMultiplier": "ruby"}}]})",
                "Exception parsing ImageInfo: "},
            Case{R"({"clothesId": "a", "clothesName": "A",
                      "defaultLayers": [{"imageInfo": {"imageId": "x", "imageUV0": [0, 0, 1]}}]})",
                 "Error parsing imageUV0"},
            Case{
                R"({"clothesId": "a", "clothesName": "A", "defaultLayers": [{"imageInfo": {"imageKey": "k"}}]})",
                ""},
            Case{
                R"({"clothesId": "a", "clothesName": "A", "previewImage": {"imageId": "p", "imageUV1": "1"}})",
                "Error parsing imageUV1"},
        }) {
        // A new capture for each case, so a message logged by an earlier one cannot satisfy a
        // later check.
        engine::LogCapture log;
        auto item = Read(c.json, false);
        // Refusal shows in two places, the false that Read checks and this flag, and the two have
        // to agree.
        EXPECT_TRUE(item->IsInvalidClothes) << c.json;
        if (*c.message) {
            EXPECT_TRUE(log.Contains(c.message)) << c.json;
        }
    }
    // Category names are matched without regard to case; "accessories" in the hat's JSON is
    // accepted too.
    auto lower = Read(R"({"clothesId": "a", "clothesName": "A", "category": "ACCESSORIES"})");
    EXPECT_EQ(lower->category, ClothesInfo::Category::Accessories);
}

TEST_F(ClothesCatalogue, AColourNameResolvesInCommonAndVariantLayersOnly) {
    auto item = Read(R"({"clothesId": "a", "clothesName": "A", "groupId": "bodyskins", "hasVariants": true,
        "commonColors": [{"name": "ruby", "color": "#FF000080"}],
        "commonLayers": [{"layerId": "c", "imageInfo": {"imageId": "x", "colorMultiplier": "ruby"}}],
        "variants": [{"variantId": "v", "layers": [{"layerId": "n", "imageInfo": {"imageId": "y", "colorMultiplier": "ruby"}}]}]})");
    // The common layer is checked on the item itself, and the alpha of 128/255 shows that the
    // whole colour was taken over.
    EXPECT_FLOAT_EQ(item->commonLayers[0]->imageInfo->colorMultiplier->a, 128 / 255.0f);
    EXPECT_FLOAT_EQ(item->variants[0]->layers[0]->imageInfo->colorMultiplier->r, 1.0f);
}

TEST_F(ClothesCatalogue, CatalogueOrderIsSortOrderThenName) {
    auto a = Read(R"({"clothesId": "a", "clothesName": "banana", "sortOrder": 1})");
    auto b = Read(R"({"clothesId": "b", "clothesName": "Apple", "sortOrder": 1})");
    auto c = Read(R"({"clothesId": "c", "clothesName": "zebra", "sortOrder": 0})");
    // A result of -1 puts the first item before the second, 1 puts it after, and 0 means equal.
    // With the same sort order "Apple" comes before "banana", while "zebra" comes before both
    // because its sort order is lower.
    EXPECT_EQ(ClothesInfo::ClothesOrder(*b, *a), -1);
    EXPECT_EQ(a->ClothesOrder(*b), 1);
    EXPECT_EQ(ClothesInfo::ClothesOrder(*c, *b), -1);
    EXPECT_EQ(ClothesInfo::ClothesOrder(*a, *a), 0);
    EXPECT_EQ(ClothesInfo::GetFullTitle("Bow", "Red"), "Red Bow");
    // Only a variant name identical to the item's gets the fixed title; a difference in case is
    // enough to keep the name.
    EXPECT_EQ(ClothesInfo::GetVariantTitle("Bow", "bow"), "bow") << "the comparison is exact";
}

TEST_F(ClothesCatalogue, TheGroupsWithTheHighestVersionAreInForceAndOnlyANewReplyIsSaved) {
    EXPECT_EQ(manager->CurrentClothesGroupsVersion(), 3);
    // An unknown group has no limit and order 0, the same answers as for an item without a group.
    EXPECT_EQ(manager->MaxItemsInGroup("capes"), -1);
    EXPECT_EQ(manager->GroupOrder("capes"), 0);
    // Adding an id that exists is refused and changes nothing, so "hats" keeps order 1 and does
    // not take the 9.
    EXPECT_FALSE(manager->AddGroupInfo("hats", 9, 9, true));
    EXPECT_EQ(manager->GroupOrder("hats"), 1);
    EXPECT_TRUE(manager->AddGroupInfo("capes", 4, 2, false));
    EXPECT_EQ(manager->MaxItemsInGroup("capes"), 2);

    // A cached file of the same version does not replace the built-in groups; a newer one does.
    ClothesGroups cached;
    cached.ParseData(Groups(3));
    // Drops "face", the last group, so that looking it up tells which set is in force: found means
    // the built-in one, not found means the cached one.
    cached.groups.pop_back();
    ASSERT_TRUE(AmoebaFile::SaveClothesGroups(cached));
    // The save is only queued, so it has to be written out before the file is loaded.
    AmoebaFile::FlushPendingSaves();
    manager->SetClothesGroupsIfNewer(*AmoebaFile::LoadClothesGroups(), false);
    EXPECT_TRUE(manager->GetGroupInfo("face"));
    cached.clothesGroupsVersion = 4;
    ASSERT_TRUE(AmoebaFile::SaveClothesGroups(cached));
    AmoebaFile::FlushPendingSaves();
    // Version 4 is above the 3 in force, so the whole set is replaced and not merged: "face" is
    // gone.
    manager->SetClothesGroupsIfNewer(*AmoebaFile::LoadClothesGroups(), false);
    EXPECT_EQ(manager->CurrentClothesGroupsVersion(), 4);
    EXPECT_FALSE(manager->GetGroupInfo("face"));

    // This reply has "face" again but the same version 4. Neither the groups in force nor the file
    // change, so the file still holds two groups.
    json reply = Groups(4);
    manager->ParseClothesGroups(&reply, true);
    AmoebaFile::FlushPendingSaves();
    EXPECT_FALSE(manager->GetGroupInfo("face")) << "an equal version keeps the first";
    EXPECT_EQ(AmoebaFile::LoadClothesGroups()->groups.size(), 2u) << "and writes nothing";
    // Version 5 is above 4, so the reply comes into force and, because of the true, is saved as
    // well.
    reply = Groups(5);
    manager->ParseClothesGroups(&reply, true);
    AmoebaFile::FlushPendingSaves();
    EXPECT_TRUE(manager->GetGroupInfo("face"));
    EXPECT_EQ(AmoebaFile::LoadClothesGroups()->clothesGroupsVersion, 5);
}

TEST_F(ClothesCatalogue, AGroupObjectWithMissingKeysKeepsItsDefaults) {
    engine::LogCapture log;
    ClothesGroups read;
    // Reading succeeds although the version, max and isBodyTexture are missing. The order is
    // present but is a text, so it keeps its default of 0 just like a missing key.
    EXPECT_TRUE(read.ParseData(json::parse(R"({"groups": [{"groupId": "x", "order": "high"}]})")));
    EXPECT_TRUE(log.Contains("No version in ClothesGroup data"));
    EXPECT_TRUE(log.Contains("max does not exist in ClothesGroupInfo: "));
    EXPECT_TRUE(log.Contains("isBodyTexture does not exist in ClothesGroupInfo: "));
    EXPECT_TRUE(log.Contains("Parsed ClothesGroups data with 1 group(s)"));
    ASSERT_EQ(read.groups.size(), 1u);
    EXPECT_EQ(read.groups[0].order, 0);
    EXPECT_EQ(read.groups[0].max, -1);
    EXPECT_FALSE(read.groups[0].isBodyTexture);
}

TEST_F(ClothesCatalogue, LocalPicturesAreCellsOfTheFirstAtlasHoldingThem) {
    // Each atlas has a name, its number of cells along a side and its pictures in cell order. The
    // picture "glasses" is in both, so the result shows which atlas was searched first.
    manager->imageAtlases = {{"faces", 4, {"a", "b", "c", "d", "e", "glasses"}}, {"more", 2, {"glasses"}}};
    std::string key = "kept";
    // Values no atlas cell can have, so the checks below prove that both corners were written.
    engine::Vector2 uv0(9, 9), uv1(9, 9);
    const std::string url = manager->GetImageURL("glasses", key, uv0, uv1);
    EXPECT_EQ(key, "faces-5");
    // Index 5 in a grid of 4 by 4 is column 5 % 4 = 1 and row 5 / 4 = 1. One cell is 0.25 wide, so
    // it runs from 0.25 to 0.5 on both axes.
    EXPECT_EQ(uv0, engine::Vector2(0.25f, 0.25f));
    EXPECT_EQ(uv1, engine::Vector2(0.5f, 0.5f));
    EXPECT_TRUE(url.ends_with("/Clothes/faces.png")) << url;
    key = "kept";
    // A picture in no atlas gives an empty address and leaves the caller's key as it was.
    EXPECT_EQ(manager->GetImageURL("nowhere", key, uv0, uv1), "");
    EXPECT_EQ(key, "kept");

    // With local assets on, reading an item looks its pictures up in the atlases, so the key and
    // UVs are those of the cell and not the defaults from the JSON.
    manager->useLocalAssets = true;
    auto item =
        Read(R"({"clothesId": "g", "clothesName": "Glasses", "previewImage": {"imageId": "glasses"}})");
    EXPECT_EQ(item->previewImage->imageKey, "faces-5");
    EXPECT_EQ(item->previewImage->imageUV1, engine::Vector2(0.5f, 0.5f));
}

}  // namespace
