// The clothes manager fills its catalogue from the local text assets or from the real backend on
// a temporary data folder, and hands every item to the store's inventory.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "activities/clothes/clothes_manager.h"
#include "activities/online/account_manager.h"
#include "activities/online/remote_update_manager.h"
#include "base/online_events/brick_client_manager.h"
#include "base/shell/managers/asset_folder.h"
#include "base/storage/amoeba_file.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine_test/headless_engine.h"

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// Serves both as the local groups asset and, with its version raised from 2 to 5 and a group
// added, as the backend's answer.
constexpr const char* kGroups = R"({"clothesGroupsVersion": 2, "groups": [
    {"groupId": "bodyskins", "order": 0, "max": 1, "isBodyTexture": true},
    {"groupId": "hats", "order": 2, "max": 1, "isBodyTexture": false}]})";

// A hat whose description says "variants", and a skin that names the hat's id as a layer id.
constexpr const char* kHat = R"({"clothesId": "cap", "clothesName": "Cap", "groupId": "hats",
    "category": "Accessories", "hasVariants": true, "cost": 20, "sortOrder": 2,
    "clothesDescription": "Comes in \"variants\" of colour",
    "variants": [{"variantId": "blue", "positioning": {"pos": ["0", "1", "0"], "size": ["1", "1", "1"],
                  "rotation": ["0", "0", "0"]}}]})";
// The layer id equals the hat's clothesId, so a search of the assets for the text "cap" finds this
// item as well.
constexpr const char* kSkin = R"({"clothesId": "stripes", "clothesName": "Stripes", "groupId": "bodyskins",
    "cost": 10, "sortOrder": 1, "defaultLayers": [{"layerId": "cap", "imageInfo": {"imageId": "stripes"}}]})";

// Runs the manager on either source. A test calls StartOffline or StartOnline first, because they
// create the root object that StartManager adds to, and then StartManager with the mode it wants.
class ClothesManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Preferences::ResetForTests();
        AccountManager::restartMainScene = [] {};
        const std::string folder = engine::Files::DataFolder() + "/clothes_assets";
        fs::create_directories(folder + "/text/clothes");
        // Each stream is a temporary that closes at the end of its statement, so every file is
        // complete before SetPath names the folder.
        std::ofstream(folder + "/" + std::string(AssetFolder::finishedMark)) << "test";
        std::ofstream(folder + "/text/clothes/clothes_groups.txt") << kGroups;
        std::ofstream(folder + "/text/clothes/clothes_image_atlases.txt") << "[]";
        std::ofstream(folder + "/text/clothes/cap.txt") << kHat;
        std::ofstream(folder + "/text/clothes/stripes.txt") << kSkin;
        AssetFolder::SetPath(folder);
    }
    void TearDown() override {
        // The root is null when a test stops before a start helper ran. Destroying it comes before
        // the frames that let the destruction finish and before the pending saves are flushed.
        if (root) engine::Destroy(*root);
        game.Step(2);
        AmoebaFile::FlushPendingSaves();
        // These settings are static and outlive the fixture, so they are put back for the next
        // test.
        BrickClientManager::offline = false;
        AccountManager::restartMainScene = {};
        AssetFolder::SetPath("");
    }
    void StartOnline(const json& backendSettings) {
        // The settings file has to be written before the client component is added, since it holds
        // what the in-process backend will serve.
        std::ofstream(engine::Files::DataFolder() + "/" + BrickClientManager::inProcessSettingsFile)
            << backendSettings.dump();
        root = &engine::GameObject::Create("Managers");
        client = &root->AddComponent<BrickClientManager>();
        account = &root->AddComponent<AccountManager>();
        root->AddComponent<RemoteUpdateManager>();
        game.Step(2);
        // Login takes some frames, so this waits up to 300. A failing ASSERT only leaves this
        // helper.
        for (int i = 0; i < 300 && !account->isAuthenticated(); ++i) game.Step(1);
        ASSERT_TRUE(account->isAuthenticated());
    }
    // No client is created here, so the member stays null and Settle skips its waiting loop.
    void StartOffline() {
        BrickClientManager::offline = true;
        root = &engine::GameObject::Create("Managers");
        account = &root->AddComponent<AccountManager>();
        game.Step(1);
    }
    ClothesManager& StartManager(bool local) {
        manager = &root->AddComponent<ClothesManager>();
        // The source and the asset names are set before the first frame runs the component.
        // "clothes/missing" has no file, and the names stand in the opposite order to the expected
        // catalogue.
        manager->useLocalAssets = local;
        manager->clothesInfoAssets = {"clothes/cap", "clothes/missing", "clothes/stripes"};
        game.Step(1);
        // Loading is allowed only after the component has had a frame, and two more frames are
        // enough for it to report itself loaded.
        manager->CanPreload = true;
        game.Step(2);
        EXPECT_TRUE(manager->isSingletonLoaded);
        return *manager;
    }
    void Settle() {
        // Waits until no request is in flight, at most 300 frames, then gives the answers two more
        // frames to take effect.
        for (int i = 0; i < 300 && client && client->inFlightCount() > 0; ++i) game.Step(1);
        game.Step(2);
    }

    engine_test::HeadlessEngine game;
    engine::GameObject* root = nullptr;
    BrickClientManager* client = nullptr;
    AccountManager* account = nullptr;
    ClothesManager* manager = nullptr;
};

TEST_F(ClothesManagerTest, LocalModeFillsTheCatalogueOfflineInCatalogueOrder) {
    StartOffline();
    ClothesManager& clothes = StartManager(true);
    EXPECT_EQ(clothes.CurrentClothesGroupsVersion(), 2) << "the built-in groups";
    clothes.PopulateClothes();
    EXPECT_TRUE(clothes.HasPopulated());
    EXPECT_FALSE(clothes.HasPopulateError());
    // Three asset names give two items: the one without a file is skipped and is not an error.
    ASSERT_EQ(clothes.clothes.size(), 2u);
    // The skin was named last but has sort order 1 against the cap's 2.
    EXPECT_EQ(clothes.clothes[0]->clothesId, "stripes");
    const ClothesInfo& cap = *clothes.clothes[1];
    EXPECT_EQ(cap.clothesDescription, "Comes in \"variants\" of colour") << "only the item's own key goes";
    // Local items enter the catalogue without their variants, which stay in the asset until
    // GetLocalVariantsData reads them.
    EXPECT_TRUE(cap.variants.empty());
    EXPECT_FALSE(cap.HasPopulatedVariantDetails);

    // The skin names "cap" as a layer id; the search goes on to the asset that is the cap.
    const json variants = clothes.GetLocalVariantsData("cap");
    ASSERT_TRUE(variants.is_array());
    ASSERT_EQ(variants.size(), 1u);
    EXPECT_EQ(variants[0]["variantId"], "blue");
    // An id that no asset carries gives an empty result.
    EXPECT_TRUE(clothes.GetLocalVariantsData("nothing").empty());

    clothes.PopulateClothes();
    EXPECT_EQ(clothes.clothes.size(), 2u) << "a finished catalogue is not filled again";
}

TEST_F(ClothesManagerTest, BackendModeWithoutTheBackendDoesNothing) {
    StartOffline();
    ClothesManager& clothes = StartManager(false);
    // Neither a request nor an error comes of this, so the catalogue simply stays unfilled.
    clothes.PopulateClothes();
    EXPECT_FALSE(clothes.isPopulatingFromBackend);
    EXPECT_FALSE(clothes.HasPopulated());
    EXPECT_FALSE(clothes.HasPopulateError());
}

TEST_F(ClothesManagerTest, AnErrorReplyLeavesTheCatalogueWantedAndTheNextPopulateAsksAgain) {
    StartOffline();
    ClothesManager& clothes = StartManager(false);
    engine::LogCapture log;
    BackendEventResponse failed;
    failed.HasErrors = true;
    failed.Errors = {{"error", "timeout"}};
    // Set by hand as if a request were running, because the handler is called directly here.
    clothes.isPopulatingFromBackend = true;
    clothes.HandlePopulateClothesResponse(&failed);
    EXPECT_TRUE(log.Contains("Error getting clothes: {\"error\":\"timeout\"}"));
    // A null reply takes the same error path, with a placeholder in the log where the errors would
    // be.
    clothes.HandlePopulateClothesResponse(nullptr);
    EXPECT_TRUE(log.Contains("Error getting clothes: <no response>"));
    EXPECT_TRUE(clothes.HasPopulateError());
    EXPECT_FALSE(clothes.HasPopulated());
    // The wish for a catalogue survives the error, unlike a reply without clothes, which counts as
    // populated.
    EXPECT_TRUE(clothes.populateClothes);
}

TEST_F(ClothesManagerTest, TheBackendServesItsCatalogueAndNewerGroups) {
    json items = json::array({json::parse(kHat), json::parse(kSkin)});
    json groups = json::parse(kGroups);
    // Version 5 is above the local asset's 2, so the backend's groups replace the built-in ones.
    groups["clothesGroupsVersion"] = 5;
    groups["groups"].push_back({{"groupId", "face"}, {"order", 1}, {"max", -1}, {"isBodyTexture", false}});
    StartOnline({{"amoebaClothes", {{"clothes", items}, {"clothesGroups", groups}}}});
    ClothesManager& clothes = StartManager(false);
    clothes.PopulateClothes();
    // The request has only been sent at this point; the reply is handled in the frames that Settle
    // runs.
    EXPECT_TRUE(clothes.isPopulatingFromBackend);
    Settle();
    EXPECT_TRUE(clothes.HasPopulated());
    EXPECT_FALSE(clothes.HasPopulateError());
    ASSERT_EQ(clothes.clothes.size(), 2u);
    // Index 1 is the cap, sorted behind the skin although the backend sent it first.
    EXPECT_EQ(clothes.clothes[1]->variants.size(), 1u) << "the backend's items carry their variants";
    EXPECT_EQ(clothes.CurrentClothesGroupsVersion(), 5);
    // The newer groups are saved too. Flushing first makes sure that the load below reads them
    // from the file.
    AmoebaFile::FlushPendingSaves();
    ASSERT_TRUE(AmoebaFile::LoadClothesGroups());
    EXPECT_EQ(AmoebaFile::LoadClothesGroups()->clothesGroupsVersion, 5);
}

TEST_F(ClothesManagerTest, AReplyWithoutClothesEndsEmptyAndOnlyARetryAsksAgain) {
    // The backend's settings hold no clothes key at all, so its reply succeeds but carries no
    // catalogue.
    StartOnline({{"amoebaClothes", json::object()}});
    ClothesManager& clothes = StartManager(false);
    engine::LogCapture log;
    clothes.PopulateClothes();
    Settle();
    // Both flags hold together: the attempt is over, and it is marked as failed.
    EXPECT_TRUE(clothes.HasPopulated());
    EXPECT_TRUE(clothes.HasPopulateError());
    EXPECT_TRUE(log.Contains("No clothes retreived from server"));
    // A plain populate stops at the populated flag, so asking again takes the forced retry below.
    clothes.PopulateClothes();
    EXPECT_FALSE(clothes.isPopulatingFromBackend);
    clothes.ForceRetryPopulate();
    EXPECT_TRUE(clothes.isPopulatingFromBackend);
    Settle();
    EXPECT_TRUE(clothes.HasPopulated());
}

}  // namespace
