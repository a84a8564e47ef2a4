// Codes redeemed as the player meets them: the home screen's Scan Code button, a QR picture
// picked on the scan screen (tools/input_scripts/scan.txt), the backend's awards on the result
// screen and in the inventory; typed codes, refusals and an offline scan.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "activities/economy/iap_manager.h"
#include "activities/economy/inventory_manager.h"
#include "activities/economy/scanning/scan_code_manual_screen.h"
#include "activities/economy/scanning/scan_code_screen.h"
#include "activities/economy/scanning/scan_result_award.h"
#include "activities/economy/scanning/scan_result_screen.h"
#include "activities/online/account_manager.h"
#include "backend/backend_service.h"
#include "backend/http_server.h"
#include "backend/sql_database.h"
#include "base/online_events/brick_client_manager.h"
#include "base/shell/screens/dialog_box.h"
#include "base/shell/screens/screen_manager.h"
#include "engine/core/files.h"
#include "engine/services/image_file.h"
#include "engine/services/qr/qr_code.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine_test/temp_folder.h"
#include "game_run/game_run.h"
#include "online_play.h"
#include "silent_relay.h"

namespace {

using game_run::GameRun;
using game_run::ScreenInFront;
using online_play::ClosedPort;
using online_play::SilentRelay;

const char* kSettings = R"({"redeemCodes": {
    "ZINDELO-WELCOME": {"awards": [{"items": [{"sku": "item_ball", "count": 1}]},
                                   {"coins": 100}, {"points": 1500}],
                        "extraText": "Welcome to the shop!"},
    "ZINDELO-TYPED": {"awards": [{"coins": 5}]},
    "ZINDELO-NEXT": {"awards": [{"coins": 5}], "scannerVersion": 99}}})";

// The name scan.txt types; the other tests' pictures have names of their own, since the tests
// of this program run side by side in one folder.
const char* kPictureName = "scan_code.png";
const char* kOfflinePictureName = "scan_code_offline.png";

// The picture of a code's text, beside the run, as the player would have it.
void WriteCodePicture(const std::string& text, const char* name) {
    auto picture = engine::QrCode::Encode(text);
    ASSERT_TRUE(picture);
    ASSERT_TRUE(engine::ImageFile::SavePng(name, *picture));
}

int OwnedCount(const std::string& sku) {
    InventoryManager* inventory = InventoryManager::Manager();
    if (!inventory) return -1;
    for (const auto& owned : inventory->inventoryAllOwnedItems.ownedItems)
        if (owned->sku == sku) return static_cast<int>(owned->ownedInstances.size());
    return 0;
}

std::string Tap(const char* x, const char* y) {
    return std::string("down 0 ") + x + " " + y + "\nwait 2\nup 0\nwait 2\n";
}

DialogBox* DialogInFront() {
    return dynamic_cast<DialogBox*>(ScreenInFront());
}

bool ReadyToScan() {
    auto* scan = dynamic_cast<ScanCodeScreen*>(ScreenInFront());
    return scan && scan->CanScan() && !scan->processing();
}

// A player after the first pond, on the home screen again with the backend's codes set.
class ScanCodes : public ::testing::Test {
protected:
    void SetUp() override {
        run.Start();
        ASSERT_TRUE(run.PlayFirstPond());
        run.Frames(30);
        run.Quit();
        ASSERT_TRUE(engine::Files::WriteAllText(
            engine::Files::Combine(run.dataFolder(), BrickClientManager::inProcessSettingsFile), kSettings));
    }
    void TearDown() override {
        // Only this test's own picture: the others' may still be read.
        if (picture) std::filesystem::remove(picture);
        BrickClientManager::offline = false;
    }
    // From the home screen to the scan screen, ready to scan.
    void OpenScanScreen() {
        run.Start();
        ASSERT_TRUE(run.FramesUntil(
            [] { return AccountManager::Manager() && AccountManager::Manager()->isAuthenticated(); }, 900));
        ASSERT_TRUE(run.Play("wait 200\n" + Tap("0.75", "0.93") + "wait 30\n"));
        ASSERT_NE(dynamic_cast<ScanCodeScreen*>(ScreenInFront()), nullptr);
    }
    void WritePicture(const std::string& text, const char* name) {
        picture = name;
        WriteCodePicture(text, name);
    }
    GameRun run;
    const char* picture = nullptr;
};

TEST_F(ScanCodes, ThePicturesCodeGivesItsItemCoinsAndPointsOnce) {
    WritePicture("https://zindelo.example/s/?c=ZINDELO-WELCOME", kPictureName);
    run.Start();
    ASSERT_TRUE(run.FramesUntil(
        [] {
            return IAPManager::Manager() && InventoryManager::Manager() &&
                   InventoryManager::Manager()->isSingletonLoaded;
        },
        600));
    const int balls = OwnedCount("item_ball");
    ASSERT_TRUE(run.PlayFile(game_run::InputScriptPath("scan.txt")));
    auto* result = dynamic_cast<ScanResultScreen*>(ScreenInFront());
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->awards.size(), 3u);
    // The item first, then the coins, then the points, counted up to their figures.
    std::vector<std::string> texts;
    for (auto& row : result->awards) texts.push_back(row->text->text());
    EXPECT_EQ(texts[0], InventoryManager::Manager()->GetInventoryItemBySKU("item_ball")->title);
    EXPECT_EQ(texts[1], InventoryManager::CoinsString(100, true));
    EXPECT_EQ(texts[2], "1,500 points");
    EXPECT_EQ(result->extraText->text(), "Welcome to the shop!");
    EXPECT_EQ(OwnedCount("item_ball"), balls + 1);
    const int balance = IAPManager::Manager()->NumberOfCoins();
    {
        std::string error;
        auto db = backend::SqlDatabase::OpenSqlite(run.dataFolder() + "/backend.sqlite", error);
        ASSERT_TRUE(db) << error;
        std::vector<backend::SqlRow> rows;
        ASSERT_TRUE(db->Exec("SELECT coins, points FROM players", {}, &rows, error)) << error;
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(std::stoi(*rows[0][0]), balance);
        EXPECT_GE(std::stoi(*rows[0][1]), 1500);
    }

    // Back on the scan screen, the same picture again: refused, with "OK" only.
    ASSERT_TRUE(run.Play("key escape\nwait 5\n"));
    ASSERT_TRUE(run.FramesUntil(ReadyToScan, 120));
    ASSERT_TRUE(run.Play(Tap("0.5", "0.625") + "wait 60\n"));
    DialogBox* refusal = DialogInFront();
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->messageText->text(), "You have already redeemed this code.");
    EXPECT_TRUE(refusal->buttonYes->gameObject().activeSelf());
    EXPECT_EQ(refusal->buttonYesText(), "OK");
    EXPECT_FALSE(refusal->buttonCancel->gameObject().activeSelf());
    refusal->buttonYes->onClick.Invoke();
    ASSERT_TRUE(run.FramesUntil(ReadyToScan, 60));
    EXPECT_EQ(IAPManager::Manager()->NumberOfCoins(), balance);
    EXPECT_EQ(OwnedCount("item_ball"), balls + 1);
}

TEST_F(ScanCodes, TypedCodesAreTrimmedAndAnUnknownOrNewerCodeIsRefused) {
    OpenScanScreen();
    const int balance = IAPManager::Manager()->NumberOfCoins();
    // Type a Code, then a code of blanks only: the redeem button stays off.
    ASSERT_TRUE(run.Play(Tap("0.725", "0.75") + "wait 10\n" + Tap("0.5", "0.47") + "text    \nwait 2\n"));
    auto* manual = dynamic_cast<ScanCodeManualScreen*>(ScreenInFront());
    ASSERT_NE(manual, nullptr);
    EXPECT_FALSE(manual->redeemButton->interactable());

    // The code with blanks around it is redeemed as the address of the trimmed code.
    ASSERT_TRUE(run.Play("text ZINDELO-TYPED  \nwait 2\n"));
    EXPECT_TRUE(manual->redeemButton->interactable());
    ASSERT_TRUE(run.Play(Tap("0.725", "0.65") + "wait 60\n"));
    auto* result = dynamic_cast<ScanResultScreen*>(ScreenInFront());
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->awards.size(), 1u);
    EXPECT_EQ(IAPManager::Manager()->NumberOfCoins(), balance + 5);

    struct Case {
        const char* code;
        const char* message;
        const char* yes;
        const char* cancel;
    };
    for (const Case& c :
         {Case{"NO-SUCH-CODE", "Sorry, this code is not valid.", "OK", nullptr},
          Case{"ZINDELO-NEXT", "Please update the game to redeem this code.", "Upgrade", "Cancel"}}) {
        SCOPED_TRACE(c.code);
        if (dynamic_cast<ScanResultScreen*>(ScreenInFront())) {
            ASSERT_TRUE(run.Play("key escape\nwait 5\n"));
        }
        ASSERT_TRUE(run.FramesUntil(ReadyToScan, 120));
        ASSERT_TRUE(run.Play("wait 10\n" + Tap("0.725", "0.75") + "wait 10\n"));
        ASSERT_NE(dynamic_cast<ScanCodeManualScreen*>(ScreenInFront()), nullptr);
        ASSERT_TRUE(run.Play(Tap("0.5", "0.47") + "text " + c.code + "\nwait 2\n"));
        EXPECT_EQ(dynamic_cast<ScanCodeManualScreen*>(ScreenInFront())->codeField->text(), c.code);
        ASSERT_TRUE(run.Play(Tap("0.725", "0.65") + "wait 60\n"));
        DialogBox* dialog = DialogInFront();
        ASSERT_NE(dialog, nullptr) << (ScreenInFront() ? typeid(*ScreenInFront()).name() : "none");
        EXPECT_EQ(dialog->messageText->text(), c.message);
        EXPECT_EQ(dialog->buttonYesText(), c.yes);
        EXPECT_EQ(dialog->buttonCancel->gameObject().activeSelf(), c.cancel != nullptr);
        if (c.cancel) {
            EXPECT_EQ(dialog->buttonCancelText(), c.cancel);
        }
        (c.cancel ? dialog->buttonCancel : dialog->buttonYes)->onClick.Invoke();
        // The dialog's button ended the processing: the screen scans again.
        ASSERT_TRUE(run.FramesUntil(ReadyToScan, 60));
    }
    EXPECT_EQ(IAPManager::Manager()->NumberOfCoins(), balance + 5);
}

TEST_F(ScanCodes, OfflineAScanShowsTheLoginStatusAndIsNotSent) {
    WritePicture("https://zindelo.example/s/?c=ZINDELO-WELCOME", kOfflinePictureName);
    BrickClientManager::offline = true;
    run.Start();
    ASSERT_TRUE(run.FramesUntil(
        [] { return InventoryManager::Manager() && InventoryManager::Manager()->isSingletonLoaded; }, 600));
    const int balls = OwnedCount("item_ball");
    ASSERT_TRUE(run.Play("wait 300\n" + Tap("0.75", "0.93") + "wait 30\n" + Tap("0.5", "0.5598") + "text " +
                         kOfflinePictureName + "\nwait 2\n" + Tap("0.5", "0.625") + "wait 30\n"));
    DialogBox* dialog = DialogInFront();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->messageText->text(), "Logging in, please wait a moment before scanning.");
    dialog->buttonYes->onClick.Invoke();
    run.Frames(5);
    auto* scan = dynamic_cast<ScanCodeScreen*>(ScreenInFront());
    ASSERT_NE(scan, nullptr);
    EXPECT_FALSE(scan->processing());
    EXPECT_EQ(OwnedCount("item_ball"), balls);
    // The close button leaves for the home screen.
    ASSERT_TRUE(run.Play(Tap("0.275", "0.75") + "wait 5\n"));
    EXPECT_EQ(dynamic_cast<ScanCodeScreen*>(ScreenInFront()), nullptr);
}

// A typed code redeemed on the scan screen opened from the home screen, from the manual entry's
// field and redeem button.
std::string TypedCode(const std::string& code) {
    return Tap("0.725", "0.75") + "wait 10\n" + Tap("0.5", "0.47") + "text " + code + "\nwait 2\n" +
           Tap("0.725", "0.65");
}

// Without a connection the scan screen says why and sends nothing: no internet (the backend's
// address cannot be reached), or a backend that takes connections but never answers, so the
// login never ends.
TEST_F(ScanCodes, WithoutInternetOrLoginTheScreenSaysSoAndSendsNothing) {
    SilentRelay silent;
    struct Case {
        std::string backend;
        const char* status;
    };
    for (const Case& c : {Case{"http://127.0.0.1:" + std::to_string(ClosedPort()),
                               "No Internet available, please check your connection."},
                          Case{silent.Url(), "Logging in, please wait a moment before scanning."}}) {
        SCOPED_TRACE(c.backend);
        run.UseBackend(c.backend);
        run.Start();
        ASSERT_TRUE(online_play::Until(
            run, [] { return InventoryManager::Manager() && InventoryManager::Manager()->isSingletonLoaded; },
            900));
        ASSERT_TRUE(run.Play("wait 300\n" + Tap("0.75", "0.93") + "wait 30\n"));
        auto* scan = dynamic_cast<ScanCodeScreen*>(ScreenInFront());
        ASSERT_NE(scan, nullptr);
        EXPECT_FALSE(scan->CanScan());
        EXPECT_EQ(scan->statusText->text(), c.status);
        // The scan sound plays for the code though it cannot be sent.
        ASSERT_TRUE(run.Play(TypedCode("ZINDELO-TYPED")));
        ASSERT_TRUE(scan->audioSource);
        EXPECT_TRUE(scan->audioSource->isPlaying());
        run.Frames(30);
        DialogBox* dialog = DialogInFront();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->messageText->text(), c.status);
        EXPECT_EQ(dialog->buttonYesText(), "OK");
        EXPECT_FALSE(dialog->buttonCancel->gameObject().activeSelf());
        dialog->buttonYes->onClick.Invoke();
        run.Frames(5);
        EXPECT_EQ(ScreenInFront(), scan);
        EXPECT_FALSE(scan->processing());
        run.Quit();
    }
    EXPECT_EQ(silent.heldRedemptions(), 0);
}

// A server that takes the redemption and never answers: "Processing Code..." stays for the
// client's 30 s of game time, then the code could not be processed.
TEST_F(ScanCodes, ASilentServerEndsProcessingAfterThirtySeconds) {
    engine_test::TempFolder serverFolder;
    std::string error;
    auto service = backend::BackendService::Open(serverFolder.path() + "/server.sqlite", {}, error);
    ASSERT_TRUE(service) << error;
    backend::BackendHttpServer server(*service);
    ASSERT_TRUE(server.Start("127.0.0.1", 0, error)) << error;
    {
        SilentRelay relay(server.port());
        run.UseBackend(relay.Url());
        run.Start();
        ASSERT_TRUE(online_play::Until(
            run, [] { return AccountManager::Manager() && AccountManager::Manager()->isAuthenticated(); },
            900));
        ASSERT_TRUE(run.Play("wait 200\n" + Tap("0.75", "0.93") + "wait 30\n"));
        ASSERT_TRUE(online_play::Until(run, ReadyToScan, 300));
        auto* scan = dynamic_cast<ScanCodeScreen*>(ScreenInFront());
        ASSERT_NE(scan, nullptr);
        ASSERT_TRUE(run.Play(TypedCode("ZINDELO-TYPED")));
        // Sent two frames ago, with the redeem button's release.
        const engine::DateTime sent = run.Now();
        ASSERT_TRUE(scan->audioSource);
        EXPECT_TRUE(scan->audioSource->isPlaying()) << "the scan sound of a code that is sent";
        ASSERT_TRUE(online_play::Until(
            run, [&] { return relay.heldRedemptions() == 1; }, 60));
        EXPECT_TRUE(scan->processing());
        const auto processingShown = [] {
            return online_play::DialogSaying("Processing Code...") != nullptr;
        };
        ASSERT_TRUE(processingShown()) << online_play::Stack();
        // 29 s of game time after the request (and the frames' own bit): still processing.
        run.PassTime(29 - (run.Now() - sent).TotalSeconds(), 1);
        EXPECT_TRUE(processingShown()) << online_play::Stack();
        EXPECT_TRUE(scan->processing());
        // The request also waits for 30 s of the wall's time, which the frames may race ahead of.
        run.PassTime(1, 1);
        const char* couldNot =
            "Could not process code. Please ensure you are connected to the Internet and try again.";
        ASSERT_TRUE(online_play::UntilAnswered(
            run, [&] { return online_play::DialogSaying(couldNot) != nullptr; }, 2))
            << online_play::Stack();
        DialogBox* dialog = online_play::DialogSaying(couldNot);
        EXPECT_EQ(dialog->buttonYesText(), "OK");
        dialog->buttonYes->onClick.Invoke();
        run.Frames(5);
        ASSERT_EQ(ScreenInFront(), scan) << online_play::Stack();
        EXPECT_FALSE(scan->processing());
        // The unanswered request took the backend for gone a while: the login comes back, and
        // the screen scans again.
        EXPECT_TRUE(online_play::Until(run, ReadyToScan, 900)) << scan->statusText->text();
        run.Quit();
    }
    server.Stop();
}

}  // namespace
