// The in-store display's settings screens in the game (nothing in the game opens them, so the test
// opens the settings screen from the game's own template as the shop's staff would reach it): the
// store id kept in lower case, the masked secret, the refusals, the leave question, a validation
// with the backend on 127.0.0.1, a silent backend whose request times out, and the day screen with
// its toggle, pickers, range line, cancel and OK.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "activities/economy/display/brick_display_day_info.h"
#include "activities/economy/display/brick_display_day_settings_screen.h"
#include "activities/economy/display/brick_display_manager.h"
#include "activities/economy/display/brick_display_settings_screen.h"
#include "activities/online/account_manager.h"
#include "activities/parental/time_picker.h"
#include "backend/backend_service.h"
#include "backend/crypto.h"
#include "backend/http_server.h"
#include "base/shell/screens/progress_dialog_box.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/services/image_file.h"
#include "online_play.h"

namespace {

using engine::Files;
using online_play::GameRun;
using online_play::ScreenInFront;
using online_play::TapOn;

bool LoggedIn() {
    AccountManager* account = AccountManager::Manager();
    return account && account->isAuthenticated();
}

class DisplaySettings : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string file = Files::Combine(serverFolder.path(), "settings.json");
        const nlohmann::json stores = {
            {"stores",
             {{"shop-17",
               {{"secretSalt", "pepper-17"},
                {"secretHash", backend::Pbkdf2Hex("Open Sesame", "pepper-17", 1000)},
                {"secretIterations", 1000},
                {"storeName", "Brick Corner"}}}}}};
        ASSERT_TRUE(Files::WriteAllText(file, stores.dump()));
        backend::BackendSettings settings;
        std::string error;
        ASSERT_TRUE(settings.LoadGeneralSettings(file, error)) << error;
        service = backend::BackendService::Open(Files::Combine(serverFolder.path(), "server.sqlite"),
                                                std::move(settings), error);
        ASSERT_TRUE(service) << error;
        server = std::make_unique<backend::BackendHttpServer>(*service);
        ASSERT_TRUE(server->Start("127.0.0.1", 0, error)) << error;
        port = server->port();
    }
    void TearDown() override {
        if (server) server->Stop();
        if (silent >= 0) ::close(silent);
    }
    GameRun::Settings Device() const {
        GameRun::Settings settings;
        settings.backend = "http://127.0.0.1:" + std::to_string(port);
        return settings;
    }
    // The server goes, and in its place a listener takes the connections and never answers.
    void SilenceTheServer() {
        server->Stop();
        server.reset();
        silent = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(silent, 0);
        int yes = 1;
        ::setsockopt(silent, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::listen(silent, 16), 0);
    }

    // The game logged in, with the settings screen opened on top of the screen in front.
    BrickDisplaySettingsScreen* OpenSettings(GameRun& run) {
        run.Start();
        if (!online_play::Until(
                run, [] { return ScreenInFront() && LoggedIn(); }, 1200)) {
            ADD_FAILURE() << "not logged in: " << online_play::Stack();
            return nullptr;
        }
        auto* screen = ScreenManager::Manager()->CreateActiveScreen<BrickDisplaySettingsScreen>(
            ScreenManager::ScreenGroup::Normal, true);
        run.Frames(5);
        return screen;
    }

    static std::string Type(const engine::Ref<engine::ui::InputField>& field, const std::string& text) {
        return TapOn(field) + "wait 2\ntext " + text + "\nwait 2\nkey return\nwait 2\n";
    }

    engine_test::TempFolder serverFolder;
    std::unique_ptr<backend::BackendService> service;
    std::unique_ptr<backend::BackendHttpServer> server;
    int port = 0;
    int silent = -1;
};

TEST_F(DisplaySettings, TheStoreIdIsKeptInLowerCaseAndAValidationIsAnswered) {
    GameRun run(Device());
    BrickDisplaySettingsScreen* screen = OpenSettings(run);
    ASSERT_NE(screen, nullptr);
    BrickDisplayManager* display = BrickDisplayManager::Manager();
    EXPECT_EQ(screen->storeInfoText->text(), "Not Validated");
    EXPECT_FALSE(screen->validateButton->interactable());

    // Only an id: the validation is refused with its message.
    ASSERT_TRUE(run.Play(Type(screen->storeIdInput, "Shop-17")));
    EXPECT_EQ(display->storeId(), "shop-17");
    EXPECT_EQ(screen->storeIdInput->text(), "Shop-17");
    EXPECT_FALSE(screen->HasAllData());
    screen->ValidateStoreData();
    run.Frames(3);
    ASSERT_TRUE(online_play::DialogSaying("Please enter both a store Id and store secret before validating."))
        << online_play::Stack();
    ASSERT_TRUE(run.Play(TapOn(online_play::DialogSaying("Please")->buttonYes) + "wait 5\n"));

    // The secret shows as bullets; it is sent as typed, the id in lower case.
    ASSERT_TRUE(run.Play(Type(screen->storeSecretInput, "Open Sesame")));
    EXPECT_TRUE(screen->HasAllData());
    EXPECT_TRUE(screen->validateButton->interactable());
    std::string bullets;
    for (int i = 0; i < 11; ++i) bullets += "\u2022";
    EXPECT_EQ(screen->storeSecretInput->textComponent->text(), bullets);
    const nlohmann::json request = screen->ValidationRequest().request();
    EXPECT_EQ(request["storeId"], "shop-17");
    EXPECT_EQ(request["storeSecret"], "Open Sesame");

    // The display settings as the staff see them.
    ASSERT_TRUE(run.Play("shot display_settings.png\n"));
    const std::string shot =
        Files::Combine(Files::Combine(run.dataFolder(), "shots"), "display_settings.png");
    auto picture = engine::ImageFile::Load(shot);
    ASSERT_TRUE(picture);
    // The seven day rows (white) on the right, the validate button (blue) on the left.
    EXPECT_EQ(picture->At(int(picture->width() * 0.85), int(picture->height() * 0.3)),
              (engine::RgbaPixel{255, 255, 255, 255}));
    if (const char* keep = std::getenv("ZINDELO_TEST_PICTURES"))
        std::filesystem::copy_file(shot, std::filesystem::path(keep) / "display_settings.png",
                                   std::filesystem::copy_options::overwrite_existing);

    // Leaving without a validated store asks first; "Validate" sends the request, whose answer
    // shows a dialog and changes nothing.
    ASSERT_TRUE(run.Play(TapOn(screen->okButton)));
    DialogBox* ask = online_play::DialogSaying(BrickDisplaySettingsScreen::mustValidateString);
    ASSERT_NE(ask, nullptr) << online_play::Stack();
    EXPECT_EQ(ask->buttonYesText(), "Validate");
    EXPECT_EQ(ask->buttonCancelText(), "Not Now");
    ASSERT_TRUE(run.Play(TapOn(ask->buttonYes)));
    EXPECT_TRUE(screen->validatingData || !screen->progressDialogBox);
    ASSERT_TRUE(online_play::Until(
        run, [&] { return !screen->validatingData; }, 600));
    run.Frames(3);
    auto* answer = dynamic_cast<DialogBox*>(ScreenInFront());
    ASSERT_NE(answer, nullptr) << online_play::Stack();
    EXPECT_EQ(dynamic_cast<ProgressDialogBox*>(answer), nullptr);
    EXPECT_EQ(answer->messageText->text(), "");
    EXPECT_FALSE(display->storeValidated());
    EXPECT_EQ(screen->storeInfoText->text(), "Not Validated");
    ASSERT_TRUE(run.Play(TapOn(answer->buttonYes) + "wait 5\n"));

    // "Not Now" leaves.
    ASSERT_TRUE(run.Play(TapOn(screen->okButton)));
    ask = online_play::DialogSaying(BrickDisplaySettingsScreen::mustValidateString);
    ASSERT_NE(ask, nullptr);
    ASSERT_TRUE(run.Play(TapOn(ask->buttonCancel) + "wait 5\n"));
    EXPECT_EQ(ScreenManager::Manager()->GetActiveScreen<BrickDisplaySettingsScreen>(
                  ScreenManager::ScreenGroup::Normal),
              nullptr)
        << online_play::Stack();
}

TEST_F(DisplaySettings, ASilentBackendEndsTheValidationWhenItsRequestTimesOut) {
    GameRun run(Device());
    BrickDisplaySettingsScreen* screen = OpenSettings(run);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(
        run.Play(Type(screen->storeIdInput, "shop-17") + Type(screen->storeSecretInput, "Open Sesame")));
    SilenceTheServer();
    ASSERT_TRUE(run.Play(TapOn(screen->validateButton)));
    ASSERT_TRUE(screen->validatingData);
    auto* progress = dynamic_cast<ProgressDialogBox*>(ScreenInFront());
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->messageText->text(), "Validating store data...");
    // The back key does nothing while the validation runs.
    ASSERT_TRUE(run.Play("key escape\nwait 5\nkey escape\nwait 5\n"));
    EXPECT_TRUE(screen->validatingData);
    EXPECT_EQ(ScreenInFront(), progress);
    // The backend client gives up after 30 s of the network's (the wall's) time: the validation
    // ends with a message dialog.
    std::this_thread::sleep_for(std::chrono::seconds(28));
    run.Frames(2);
    EXPECT_TRUE(screen->validatingData);
    ASSERT_TRUE(online_play::UntilAnswered(
        run, [&] { return !screen->validatingData; }, 6000));
    run.Frames(3);
    auto* answer = dynamic_cast<DialogBox*>(ScreenInFront());
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(dynamic_cast<ProgressDialogBox*>(answer), nullptr) << "the progress dialog is gone";
    ASSERT_TRUE(run.Play(TapOn(answer->buttonYes) + "wait 5\n"));
    EXPECT_EQ(ScreenInFront(), screen);
}

TEST_F(DisplaySettings, TheDayScreenEditsADayOnlyOnOK) {
    GameRun run(Device());
    BrickDisplaySettingsScreen* screen = OpenSettings(run);
    ASSERT_NE(screen, nullptr);
    BrickDisplayManager* display = BrickDisplayManager::Manager();
    BrickDisplayDayInfo* monday = nullptr;
    for (BrickDisplayDayInfo* row : screen->gameObject().GetComponentsInChildren<BrickDisplayDayInfo>())
        if (row->dayOfWeek() == 1) monday = row;
    ASSERT_NE(monday, nullptr);
    EXPECT_EQ(monday->title->text(), "Monday");
    EXPECT_EQ(monday->contents->text(), "On between\n08:00\n21:00");

    ASSERT_TRUE(run.Play(TapOn(engine::ui::RectTransform::Of(monday->gameObject()))));
    auto* day = dynamic_cast<BrickDisplayDaySettingsScreen*>(ScreenInFront());
    ASSERT_NE(day, nullptr) << online_play::Stack();
    EXPECT_EQ(day->dayOfWeek(), 1);
    EXPECT_EQ(day->titleText->text(), "Monday");
    EXPECT_NE(day->instructionsText->text().find("on Monday"), std::string::npos);
    EXPECT_EQ(day->timeRangeText->text(), "On between 08:00 & 21:00");
    EXPECT_TRUE(day->onContainer->activeSelf());

    ASSERT_TRUE(run.Play("shot day_settings.png\n"));
    const std::string shot = Files::Combine(Files::Combine(run.dataFolder(), "shots"), "day_settings.png");
    auto picture = engine::ImageFile::Load(shot);
    ASSERT_TRUE(picture);
    // The two pickers' white lists side by side under the toggle, the green OK button; the
    // screen stands in the 670 pixels under the 50 pixel banner of the 720 pixel view.
    const int pickersY = int(picture->height() * (50.0 + 0.6 * 670.0) / 720.0);
    EXPECT_EQ(picture->At(int(picture->width() * 0.17), pickersY), (engine::RgbaPixel{255, 255, 255, 255}));
    EXPECT_EQ(picture->At(int(picture->width() * 0.56), pickersY), (engine::RgbaPixel{255, 255, 255, 255}));
    if (const char* keep = std::getenv("ZINDELO_TEST_PICTURES"))
        std::filesystem::copy_file(shot, std::filesystem::path(keep) / "day_settings.png",
                                   std::filesystem::copy_options::overwrite_existing);

    // A refused weekday is logged and leaves the screen on Monday.
    std::string logged;
    const int token = engine::Log::AddListener([&](engine::LogLevel level, std::string_view message) {
        if (level == engine::LogLevel::Error) logged += std::string(message) + "\n";
    });
    day->setDayOfWeek(7);
    engine::Log::RemoveListener(token);
    EXPECT_NE(logged.find("Attempted to set invalid day of week: 7"), std::string::npos) << logged;
    EXPECT_EQ(day->dayOfWeek(), 1);
    EXPECT_EQ(day->titleText->text(), "Monday");

    // The toggle off shows the off part; the range line still reads as a day that is on.
    ASSERT_TRUE(run.Play(TapOn(day->onToggle)));
    EXPECT_FALSE(day->isOn());
    EXPECT_FALSE(day->onContainer->activeSelf());
    EXPECT_TRUE(day->offContainer->activeSelf());
    // The end picker's hour list to "08", as the player picks it.
    TimePicker* end = day->endTimePicker.get();
    end->hoursDropdown->setValue(8);
    run.Frames(2);
    EXPECT_EQ(day->timeRangeText->text(), "Off");
    end->hoursDropdown->setValue(24);
    run.Frames(2);
    EXPECT_EQ(end->minutesDropdown->options.size(), 1u) << "the end of the day has the one minute 00";
    EXPECT_EQ(day->timeRangeText->text(), "On between 08:00 & 24:00");

    // Cancel leaves Monday as it was.
    ASSERT_TRUE(run.Play(TapOn(day->cancelButton) + "wait 3\n"));
    EXPECT_EQ(ScreenInFront(), screen);
    const BrickDisplayManager::DisplayDaySettings* entry = display->GetDisplayDaySettings(1);
    EXPECT_TRUE(entry->on);
    EXPECT_EQ(entry->endTime.Hour(), 21);

    // Again, with the end at the start's time: OK makes the row read "Off".
    ASSERT_TRUE(run.Play(TapOn(engine::ui::RectTransform::Of(monday->gameObject()))));
    day = dynamic_cast<BrickDisplayDaySettingsScreen*>(ScreenInFront());
    ASSERT_NE(day, nullptr);
    day->endTimePicker->hoursDropdown->setValue(8);
    run.Frames(2);
    ASSERT_TRUE(run.Play(TapOn(day->okButton) + "wait 3\n"));
    EXPECT_EQ(ScreenInFront(), screen);
    EXPECT_TRUE(entry->on);
    EXPECT_EQ(entry->endTime.Hour(), 8);
    EXPECT_EQ(monday->contents->text(), "Off");

    // A store validated earlier keeps its validation while the id stays the same, and then OK
    // leaves without asking; another id clears it.
    ASSERT_TRUE(run.Play(Type(screen->storeIdInput, "Shop-17")));
    display->setStoreValidated(true);
    ASSERT_TRUE(run.Play(Type(screen->storeIdInput, "X")));
    EXPECT_EQ(display->storeId(), "shop-17x");
    EXPECT_FALSE(display->storeValidated());
    display->setStoreValidated(true);
    ASSERT_TRUE(run.Play(TapOn(screen->okButton) + "wait 3\n"));
    EXPECT_TRUE(display->storeValidated());
    EXPECT_EQ(display->storeId(), "shop-17x");
    EXPECT_EQ(ScreenManager::Manager()->GetActiveScreen<BrickDisplaySettingsScreen>(
                  ScreenManager::ScreenGroup::Normal),
              nullptr)
        << online_play::Stack();
}

}  // namespace
