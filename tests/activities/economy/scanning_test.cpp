// Code scanning's inner rules: what a redemption reply means, the awards it applies to the
// inventory, the result rows' texts, count-up and bounce-in, the decoder's geo parameter, the
// memory gate and the scan locations.

#include <gtest/gtest.h>

#include <cmath>

#include "../../base/storage/storage_fixture.h"
#include "activities/economy/inventory_manager.h"
#include "activities/economy/scanning/bounce_in_animator.h"
#include "activities/economy/scanning/scan_code_screen.h"
#include "activities/economy/scanning/scan_result_award.h"
#include "activities/economy/scanning/scan_result_screen.h"
#include "activities/economy/scanning/scanner_manager.h"
#include "base/online_events/brick_client_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/services/device/desktop_device.h"
#include "engine/services/qr/image_file_camera.h"
#include "engine/services/qr/qr_code.h"
#include "engine/services/services.h"
#include "engine_test/headless_engine.h"

namespace {

using Json = nlohmann::json;
using Row = ScanCodeScreen::ProcessAwardsEntry;

// Takes code scanning apart and checks each stage by itself. ReadReply decides whether a reply
// redeems the code, ApplyAwards adds the items to an inventory and returns rows for display, and
// the result screen reveals such rows one after another and counts their figures up. The scanner
// in front of them is fed pictures through an image file camera, so no real camera is needed.
// Templates, the inventory link and the device's memory figure are shared state, so the tests that
// set them also put them back.
size_t Count(const engine::LogCapture& log, const std::string& text) {
    size_t count = 0;
    for (const auto& entry : log.entries())
        if (entry.message.find(text) != std::string::npos) ++count;
    return count;
}

BackendEventResponse Reply(const Json& data) {
    BackendEventResponse response;
    response.ScriptData = data;
    return response;
}

TEST(RedeemReply, TheKeySuccessRedeemsWhateverItHolds) {
    struct Case {
        Json data;
        bool redeemed;
        std::string message;
        bool upgrade;
    };
    // Used when the reply carries neither a success nor an error code, and for a reply with
    // errors, since neither says anything about the code itself.
    const std::string connection =
        "Could not process code. Please ensure you are connected to the Internet and try again.";
    // The presence of the success key decides, even with the value false or beside an error code.
    // For a refusal, a missing message gets a general text while an empty one is passed on empty.
    // The upgrade code is matched with its case, so "RequiresUpgrade" shows no upgrade button.
    const Case cases[] = {
        {{{"success", true}, {"errorcode", "used"}}, true, "", false},
        {{{"success", false}}, true, "", false},
        {{{"errorcode", "used"}, {"errormessage", "Already used."}}, false, "Already used.", false},
        {{{"errorcode", "requiresupgrade"}, {"errormessage", "Update."}}, false, "Update.", true},
        {{{"errorcode", "RequiresUpgrade"}, {"errormessage", "Update."}}, false, "Update.", false},
        {{{"errorcode", "x"}}, false, "An unknown error occurred. Please try again later.", false},
        {{{"errorcode", "x"}, {"errormessage", ""}}, false, "", false},
        {Json::object(), false, connection, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data.dump());
        const auto outcome = ScanCodeScreen::ReadReply(Reply(c.data));
        EXPECT_EQ(outcome.redeemed, c.redeemed);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(outcome.showUpgradeButton, c.upgrade);
    }
    BackendEventResponse failed = Reply({{"success", true}});
    // The error flag is looked at before the data: the same reply would redeem the code without
    // it.
    failed.HasErrors = true;
    EXPECT_FALSE(ScanCodeScreen::ReadReply(failed).redeemed);
    EXPECT_EQ(ScanCodeScreen::ReadReply(failed).message, connection);
}

// Both entries are digital, so the inventory accepts them. An award with any other SKU is refused,
// which the test for unknown SKUs uses.
const std::string kTable =
    "SKU\tMaxPerEnclosure\tBackendTag\tStoreCategory\tCategory\tTitle\tExtraGUIDs\tShowInStore\tStoreIcon\t"
    "AltTutorialIcon\tDescription\tTutorial\n"
    "item_ball\t\tSTOREITEM\tDigital\tToys\tBall\t\tY\t\t\t\t\n"
    "item_microscope\t\tSTOREITEM\tDigital\tToys\tMicroscope\t\tY\t\t\t\t\n";

class Awards : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        AmoebaFile::ConnectOwnedInstanceSaver();
        AmoebaFile::SetInventoryLink(&inventory);
        inventory.PopulateAvailable(kTable);
    }
    void TearDown() override {
        // AmoebaFile would otherwise keep pointing at this fixture's inventory after the fixture
        // is gone.
        AmoebaFile::SetInventoryLink(nullptr);
        StorageTest::TearDown();
    }
    ScanCodeScreen::Awards Apply(const std::string& awards) {
        // The awards go to the fixture's inventory, which is not emptied between calls, so a test
        // with several cases sees the items of all of them together.
        return ScanCodeScreen::ApplyAwards(Json::parse(awards), &inventory, {});
    }
    int Owned(const std::string& sku) {
        // Counts the instances actually held in the inventory, so a test can compare them with the
        // rows shown to the player. An SKU without an entry counts as 0.
        for (const auto& owned : inventory.inventoryAllOwnedItems.ownedItems)
            if (owned->sku == sku) return int(owned->ownedInstances.size());
        return 0;
    }
    InventoryManager inventory;
};

bool SameRows(const std::vector<Row>& a, const std::vector<Row>& b) {
    // The sizes are compared first, so the loop can index both lists by the length of one.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].sku != b[i].sku || a[i].count != b[i].count || a[i].coins != b[i].coins ||
            a[i].points != b[i].points)
            return false;
    return true;
}

TEST_F(Awards, RowsAreTheItemsInOrderThenTheCoinsThenThePoints) {
    struct Case {
        const char* data;
        std::vector<Row> rows;
        int64_t coins;
    };
    // Each row reads SKU, count, coins, points. Coins are summed over the whole list into one row,
    // 50 + 25 = 75, and a sum of 0 gives no row. Item awards are not merged, so two awards of the
    // same ball give two rows. A count that is 0, missing or a string gives neither a row nor an
    // item.
    const Case cases[] = {
        {R"({"success": true})", {}, 0},
        {R"({"awards": [{"coins": 50}, {"coins": 25}]})", {{"", 0, 75, 0}}, 75},
        {R"({"awards": [{"coins": 0}, {"coins": 0}]})", {}, 0},
        {R"({"awards": [{"points": 40}]})", {{"", 0, 0, 40}}, 0},
        {R"({"awards": [{"points": 7, "coins": 3, "items": [{"sku": "item_ball", "count": 1}]},
                        {"items": [{"sku": "item_ball", "count": 2}]}]})",
         {{"item_ball", 1, 0, 0}, {"item_ball", 2, 0, 0}, {"", 0, 3, 0}, {"", 0, 0, 7}},
         3},
        {R"({"awards": [{"items": [{"sku": "item_ball", "count": 0}, {"sku": "item_ball"},
                                   {"sku": "item_ball", "count": "2"}]}]})",
         {},
         0},
        // Totals add in 64 bits and are shown within the int32 range.
        {R"({"awards": [{"coins": 2000000000}, {"coins": 2000000000}]})",
         {{"", 0, 2147483647, 0}},
         4000000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        const auto awards = Apply(c.data);
        EXPECT_TRUE(SameRows(awards.rows, c.rows));
        // This total is not cut to the int32 range as the row is: two awards of 2,000,000,000 give
        // 4,000,000,000 here and 2,147,483,647 in the row.
        EXPECT_EQ(awards.coins, c.coins);
    }
    // The cases share one inventory. One case adds 1 + 2 balls, and the invalid counts add none,
    // which leaves 3.
    EXPECT_EQ(Owned("item_ball"), 3);
}

TEST_F(Awards, TextsComeWithTheAwardsAndAreEmptyWithout) {
    // The list is empty but present, and that is enough for the texts to be read.
    auto awards = Apply(R"({"awards": [], "extraText": "Thanks", "altText": "Alt", "noAwardsText": "None"})");
    EXPECT_EQ(awards.extraText, "Thanks");
    EXPECT_EQ(awards.altText, "Alt");
    EXPECT_EQ(awards.noAwardsText, "None");
    // Without the awards key the extra text is ignored, although it is there and the reply reports
    // success.
    awards = Apply(R"({"success": 1, "extraText": "Thanks"})");
    EXPECT_EQ(awards.extraText, "");
    EXPECT_TRUE(awards.rows.empty());
}

TEST_F(Awards, AnUnknownSkuAddsNothingAndALargeCountIsCutAt100) {
    engine::LogCapture captured;
    auto awards = Apply(R"({"awards": [{"items": [{"sku": "item_nosuch", "count": 3},
                                                  {"sku": "item_ball", "count": 250}]}]})");
    // Units are added one at a time, so a refused SKU is logged once for each of its 3 units. The
    // cut from 250 to 100 is logged once, since it is made before the adding starts.
    EXPECT_EQ(Count(captured, "Tried to add invalid award sku: item_nosuch"), 3u);
    EXPECT_TRUE(SameRows(awards.rows, {{"item_ball", 100, 0, 0}}));
    EXPECT_EQ(Owned("item_ball"), 100);
    EXPECT_EQ(Count(captured, "cut to 100"), 1u);
    // The refused SKU does not count as a unique item.
    EXPECT_EQ(awards.uniqueItems, 1);
}

// An inventory whose second addition fails: the game's own refuses only SKUs it does not know,
// the same for every unit, so only such an inventory shows a unit lost in the middle of a count.
class SecondAdditionFails : public InventoryManager {
public:
    InventoryError AddItem(const std::string& sku, const engine::Guid& guid, Instance& newInstance) override {
        // The counter runs over all calls to this object, so just the second one fails. Clearing
        // newInstance keeps the caller from taking the instance of the first addition for a new
        // one.
        if (++additions == 2) {
            newInstance = nullptr;
            return InventoryError::SKUDoesNotExist;
        }
        return InventoryManager::AddItem(sku, guid, newInstance);
    }
    int additions = 0;
};

TEST_F(Awards, ACountOfThreeWhoseSecondAdditionFailsGivesARowOfTwo) {
    SecondAdditionFails failing;
    failing.PopulateAvailable(kTable);
    // The instances now belong to this inventory, so the link has to follow it. It goes back to
    // the fixture's inventory further down, before the local one is destroyed.
    AmoebaFile::SetInventoryLink(&failing);
    engine::LogCapture captured;
    auto awards = ScanCodeScreen::ApplyAwards(
        Json::parse(R"({"awards": [{"items": [{"sku": "item_ball", "count": 3}]}]})"), &failing, {});
    AmoebaFile::SetInventoryLink(&inventory);
    // The third unit is still tried after the second has failed. The row shows the 2 units really
    // added and not the 3 awarded.
    EXPECT_EQ(failing.additions, 3);
    EXPECT_TRUE(SameRows(awards.rows, {{"item_ball", 2, 0, 0}}));
    EXPECT_EQ(Count(captured, "Tried to add invalid award sku: item_ball"), 1u);
    EXPECT_EQ(awards.uniqueItems, 1);
}

TEST_F(Awards, AMalformedListKeepsTheRowsBeforeTheFault) {
    engine::LogCapture captured;
    auto awards = Apply(R"({"awards": [{"coins": 10, "items": [{"sku": "item_ball", "count": 1}]},
                                        {"items": "not a list"}, {"coins": 5}]})");
    // The ball was added before the fault and keeps its row. The later 5 coins are not reached,
    // and the 10 already counted stay in the total without a row, because the row for coins is
    // made after the whole list has been read.
    EXPECT_TRUE(SameRows(awards.rows, {{"item_ball", 1, 0, 0}}));
    EXPECT_EQ(awards.coins, 10);
    EXPECT_EQ(Count(captured, "Error processing awards array: "), 1u);
}

TEST(ScanResultTexts, FiguresAndTitles) {
    using Type = ScanResultAward::AwardType;
    struct Case {
        Type type;
        int figure;
        std::string text;
    };
    // The singular is used for exactly 1, so 0 takes the plural. An item shows its count from 2
    // upwards, and thousands are separated by commas in counts and points alike.
    const Case cases[] = {
        {Type::Coins, 1, InventoryManager::CoinsString(1, true)},
        {Type::Points, 1, "1 point"},
        {Type::Points, 0, "0 points"},
        {Type::Points, 1500, "1,500 points"},
        {Type::Points, 1234567, "1,234,567 points"},
        {Type::Item, 1, "Ball"},
        {Type::Item, 2, "2x Ball"},
        {Type::Item, 1200, "1,200x Ball"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScanResultAward::TextFor(c.type, c.figure, "Ball"), c.text) << c.text;
}

TEST(ScanResultTexts, CountUpLastsOneSecondPlusTheRootOfTheCountOver22Point36) {
    // The root of 500 is 22.36, which gives 1 + 1 = 2 seconds, and four times as many coins add
    // just one second more. Large awards thus take longer without keeping the player waiting in
    // proportion.
    EXPECT_NEAR(ScanResultAward::CountDuration(500), 2.0f, 1e-5f);
    EXPECT_NEAR(ScanResultAward::CountDuration(2000), 3.0f, 1e-5f);
    EXPECT_NEAR(ScanResultAward::CountDuration(1), 1.0f + 1.0f / 22.36068f, 1e-5f);
    EXPECT_NEAR(ScanResultAward::CountDuration(0), 1.0f, 1e-6f);
}

// The result screen from its own template in a headless engine.
class ResultScreen : public ::testing::Test {
protected:
    // Templates are registered globally, so TearDown clears them, or they would carry over into
    // later tests.
    void SetUp() override { ScanResultScreen::RegisterTemplate(); }
    void TearDown() override { engine::Templates::Clear(); }
    ScanResultScreen* Make() {
        engine::GameObject* object = engine::Templates::Instantiate(ScanResultScreen::TemplateName);
        // Null when the template could not be instantiated or lacks the component, so the tests
        // assert the result before using it.
        return object ? object->GetComponent<ScanResultScreen>() : nullptr;
    }
    engine_test::HeadlessEngine game;
};

TEST_F(ResultScreen, FourRowsBounceInAQuarterSecondApartAndFiguresCountUp) {
    ScanResultScreen* screen = Make();
    ASSERT_NE(screen, nullptr);
    screen->AddAward("item_ball", 2);
    screen->AddCoinsAward(500);
    screen->AddPointsAward(1);
    screen->AddPointsAward(1500);
    ASSERT_EQ(screen->awards.size(), 4u);
    // The figures start from 0 as soon as the rows are added, so the final amount is not seen
    // before the count-up.
    EXPECT_EQ(screen->awards[1]->text->text(), InventoryManager::CoinsString(0, true));
    EXPECT_EQ(screen->awards[3]->text->text(), "0 points");
    auto bounced = [&] {
        int n = 0;
        // The animator's parameter is set when a row gets its turn, so counting the set ones tells
        // how many rows have appeared.
        for (auto& row : screen->awards)
            n += row->animator->GetBool(BounceInAnimator::BounceInParameter) ? 1 : 0;
        return n;
    };
    game.Step(2, 0.01f);  // the screen's start, and the first row's turn a frame later
    EXPECT_TRUE(screen->fireworksRunning());
    // Just before and just after 0.25, 0.5 and 0.75 s.
    const int steps[] = {20, 8, 17, 8, 17, 8};  // frames of 0.01 s: to 0.22, 0.30, 0.47, 0.55, 0.72, 0.80 s
    // The number of rows out after each step. The three pairs straddle 0.25, 0.5 and 0.75 s, so a
    // row that came too early fails the first check of its pair and a late one the second.
    const int shown[] = {1, 2, 2, 3, 3, 4};
    EXPECT_EQ(bounced(), 1);
    for (int i = 0; i < 6; ++i) {
        game.Step(steps[i], 0.01f);
        EXPECT_EQ(bounced(), shown[i]) << i;
    }
    EXPECT_EQ(bounced(), 4);
    // The 500 coins count up over 2 s from a start at 0.25 s.
    game.Advance(1.0, 0.01f);
    // The clock is at 0.80 + 1.0 = 1.80 s, and the coins run until 0.25 + 2 = 2.25 s.
    EXPECT_NE(screen->awards[1]->text->text(), InventoryManager::CoinsString(500, true));
    // Moves to 3.30 s: past the end of the coins, but short of the 3.48 s at which the 1,500
    // points finish.
    game.Advance(1.5, 0.01f);
    EXPECT_EQ(screen->awards[1]->text->text(), InventoryManager::CoinsString(500, true));
    EXPECT_EQ(screen->awards[2]->text->text(), "1 point");
    // 1,500 points from 0.75 s over 1 + 38.73 / 22.36 s: 3.48 s.
    EXPECT_NE(screen->awards[3]->text->text(), "1,500 points");
    // Moves to 3.60 s, just past 3.48 s. A longer step would let a count-up that runs too slowly
    // pass.
    game.Advance(0.3, 0.01f);
    EXPECT_EQ(screen->awards[3]->text->text(), "1,500 points");
}

TEST_F(ResultScreen, WithoutRowsNoFireworksAndTheNoAwardsPanel) {
    ScanResultScreen* screen = Make();
    ASSERT_NE(screen, nullptr);
    // The panels are chosen when the screen starts, so frames have to pass before they can be
    // checked.
    game.Step(3, 0.1f);
    EXPECT_FALSE(screen->fireworksRunning());
    EXPECT_FALSE(screen->hasAwardsContainer->activeSelf());
    EXPECT_TRUE(screen->noAwardsContainer->activeSelf());
    for (auto& firework : screen->particleSystems) EXPECT_FALSE(firework->isPlaying());
}

TEST(ScannerGeo, TheGParameterOfAnAddressDecides) {
    ScannerManager scanner;
    struct Case {
        const char* code;
        bool geo;
    };
    // The value has to be a number other than 0, so 0 and x both mean no. A second equals sign or
    // a repeated g does not undo the yes. The last case carries g=1 but is no address, so its
    // parameter is not read at all.
    for (const Case& c :
         {Case{"https://zindelo.example/s/?c=A&g=1", true}, Case{"https://zindelo.example/s/?g=0", false},
          Case{"https://zindelo.example/s/?g=x", false}, Case{"https://zindelo.example/s/?g=1=2&g=5", true},
          Case{"https://zindelo.example/s/?c=A", false}, Case{"PLAIN-CODE?g=1", false}})
        EXPECT_EQ(scanner.CodeRequiresGeo(c.code), c.geo) << c.code;
}

TEST(ScanLocations, MemoryGateAndLocationReading) {
    engine_test::HeadlessEngine game;
    engine::DesktopDevice* device = engine::Services::Get().desktopDevice();
    ASSERT_NE(device, nullptr);
    BrickClientManager client;
    // The limit itself is excluded: 700 is not enough and 701 is.
    device->SetSystemMemoryForTests(700);
    EXPECT_FALSE(client.EnoughRamForFullFeatures());
    device->SetSystemMemoryForTests(701);
    EXPECT_TRUE(client.EnoughRamForFullFeatures());
    // Takes the test figure away again, so the device no longer reports a made-up amount of
    // memory.
    device->SetSystemMemoryForTests(std::nullopt);

    // Both coordinates are needed, so a latitude alone makes the location invalid.
    EXPECT_FALSE(BrickClientManager::ScanLocation(Json{{"latitude", 1.5}}, "mapmarker-normal").IsValid);
    struct Case {
        Json data;
        std::string marker;
    };
    // Without a marker of its own, a location takes the default name passed in. The ending .png is
    // added to a name without an ending, while shop.jpg and shop.v2 are left alone, as the part
    // after the dot counts as an ending.
    for (const Case& c :
         {Case{{{"latitude", 1}, {"longitude", 2}}, "mapmarker-normal.png"},
          Case{{{"latitude", 1}, {"longitude", 2}, {"mapMarker", "shop"}}, "shop.png"},
          Case{{{"latitude", 1}, {"longitude", 2}, {"mapMarker", "shop.jpg"}}, "shop.jpg"},
          Case{{{"latitude", 1}, {"longitude", 2}, {"mapMarker", "pins/shop.v2"}}, "pins/shop.v2"}}) {
        BrickClientManager::ScanLocation location(c.data, "mapmarker-normal");
        EXPECT_TRUE(location.IsValid);
        EXPECT_EQ(location.mapMarker, c.marker);
    }
    BrickClientManager::ScanLocation place({{"title", "Shop"}, {"latitude", 1.5}, {"longitude", -2}}, "m");
    // Missing fields keep their place as empty text between the commas, so a value's position in
    // the line does not depend on which others are set.
    EXPECT_EQ(place.ToString(), "Shop, , , 1.5, -2, , m.png, , ");
    // Nobody had asked for the location service, and the count stays at 0 instead of going
    // negative. A negative count would make the next real user look like none.
    client.RemoveLocationUser();
    EXPECT_EQ(client.locationServicesUsers, 0);
}

}  // namespace

namespace {

TEST(Scanner, ACodeIsReportedOncePerRestartAndAStopWaitsForThePlayingCamera) {
    engine_test::HeadlessEngine game;
    engine::Templates::Register("ScannerManager", ScannerManager::BuildTemplate);
    engine::GameObject* root = engine::Templates::Instantiate("ScannerManager");
    ScannerManager* scanner = root ? root->GetComponent<ScannerManager>() : nullptr;
    game.Step();
    ASSERT_NE(scanner, nullptr);
    // The decoder's object is inactive until the scanner is shown.
    EXPECT_FALSE(scanner->qrController->activeSelf());
    engine::ImageFileCamera* camera = engine::Services::Get().imageFileCamera();
    ASSERT_NE(camera, nullptr);

    // Asked to stop before the camera plays: the stop waits.
    scanner->StopWork();
    // The stop is remembered because there is no playing camera to stop yet. StartWork has to
    // withdraw it, or the scanner would stop again as soon as the camera played.
    EXPECT_TRUE(scanner->doDelayedStop);
    std::vector<std::string> read;
    // The listener writes to a local vector by reference. The token is what removes it again at
    // the end.
    const int token = scanner->AddListener([&](const std::string& text) { read.push_back(text); });
    scanner->Show();
    scanner->StartWork();
    EXPECT_FALSE(scanner->doDelayedStop);
    EXPECT_TRUE(scanner->workStarted);
    camera->ChooseImage(*engine::QrCode::Encode("FIRST"));
    game.Step();
    // The second picture is decoded after a code has already been reported, so it is dropped. This
    // keeps one scan from being handed in twice while the camera goes on running.
    camera->ChooseImage(*engine::QrCode::Encode("SECOND"));
    game.Step();
    EXPECT_EQ(read, std::vector<std::string>{"FIRST"});
    // Opens the scanner for one more code. The dropped picture is not replayed, so it has to be
    // chosen again.
    scanner->RestartWork();
    camera->ChooseImage(*engine::QrCode::Encode("SECOND"));
    game.Step();
    EXPECT_EQ(read, (std::vector<std::string>{"FIRST", "SECOND"}));

    // Hidden, the decoder stops; shown and restarted, it reads the next picture.
    scanner->Hide();
    // Hiding ends both the work and the camera, so after Show the test calls RestartWork before it
    // offers the next picture.
    EXPECT_FALSE(scanner->workStarted);
    EXPECT_FALSE(camera->isPlaying());
    scanner->Show();
    scanner->RestartWork();
    camera->ChooseImage(*engine::QrCode::Encode("THIRD"));
    game.Step();
    EXPECT_EQ(read.back(), "THIRD");
    // Removed while the vector still exists: the engine is declared first and so outlives it, and
    // the scanner lives in that engine.
    scanner->RemoveListener(token);
    scanner->Hide();
    engine::Templates::Clear();
}

}  // namespace
