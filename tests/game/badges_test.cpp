// The player's badges as the player meets them, with the backend on 127.0.0.1: points earned in the
// playground reach two levels, the home screen's Badges tab lists the next badge with its progress
// first and then the owned badges from the highest down with their dates, a badge's details open
// once however often it is touched, and sharing an owned badge puts one picture with its text in
// the outbox.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "activities/economy/badges/badge_details_screen.h"
#include "activities/economy/badges/badge_entry.h"
#include "activities/economy/badges/badge_list.h"
#include "activities/economy/badges/badges_instructions_screen.h"
#include "activities/economy/score_manager.h"
#include "activities/online/account_manager.h"
#include "backend/backend_service.h"
#include "backend/http_server.h"
#include "base/shell/screens/screen_manager.h"
#include "base/ui/tutorial/tutorial_popup_panel.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/services/image_file.h"
#include "engine/ui/rect_transform_utility.h"
#include "game_run/game_run.h"
#include "online_play.h"
#include "script_steps.h"
#include "world/playground/amoeba_home_screen.h"
#include "world/playground/amoeba_playground.h"

namespace {

using game_run::GameRun;
using game_run::PlaygroundInFront;
using game_run::ScreenInFront;

// A tap in the middle of a UI rectangle, as the input script's view fractions from the top left.
std::string TapOn(const engine::ui::RectTransform& rect) {
    const engine::Rect box = engine::ui::RectTransformUtility::ScreenRect(rect);
    const double x = (box.x + box.width / 2.0f) / 1280.0f;
    const double y = 1.0f - (box.y + box.height / 2.0f) / 720.0f;
    char text[96];
    std::snprintf(text, sizeof text, "down 0 %.4f %.4f\nwait 2\nup 0\n", x, y);
    return text;
}

std::string TapOn(const engine::Component& component) {
    return TapOn(engine::ui::RectTransform::Of(component.gameObject()));
}

// The backend on 127.0.0.1 with the badges script's level table: two levels within the points of
// the first minutes in the new enclosure, and a third far off.
class Badges : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string file = engine::Files::Combine(serverFolder.path(), "settings.json");
        std::ofstream(file)
            << R"({"levels": [{"title": "Pond Visitor", "icon": "Pond", "coins": 25, "threshold": 5},
                              {"title": "Amoeba Sitter", "icon": "Droplet", "coins": 50, "threshold": 10},
                              {"title": "Blob Keeper", "icon": "Blob", "coins": 75, "threshold": 100000}]})";
        backend::BackendSettings settings;
        std::string error;
        ASSERT_TRUE(settings.LoadGeneralSettings(file, error)) << error;
        service = backend::BackendService::Open(engine::Files::Combine(serverFolder.path(), "server.sqlite"),
                                                std::move(settings), error);
        ASSERT_TRUE(service) << error;
        server = std::make_unique<backend::BackendHttpServer>(*service);
        ASSERT_TRUE(server->Start("127.0.0.1", 0, error)) << error;
    }
    void TearDown() override {
        if (server) server->Stop();
    }
    GameRun::Settings Device() const {
        GameRun::Settings settings;
        settings.backend = "http://127.0.0.1:" + std::to_string(server->port());
        return settings;
    }

    engine_test::TempFolder serverFolder;
    std::unique_ptr<backend::BackendService> service;
    std::unique_ptr<backend::BackendHttpServer> server;
};

int OutboxFolders(const GameRun& run) {
    const std::filesystem::path outbox = std::filesystem::path(run.dataFolder()) / "outbox";
    if (!std::filesystem::is_directory(outbox)) return 0;
    int folders = 0;
    for (const auto& entry : std::filesystem::directory_iterator(outbox))
        if (entry.is_directory() && entry.path().filename().string()[0] != '.') ++folders;
    return folders;
}

std::filesystem::path FirstOutboxFolder(const GameRun& run) {
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(run.dataFolder()) / "outbox"))
        if (entry.is_directory() && entry.path().filename().string()[0] != '.') return entry.path();
    return {};
}

TEST_F(Badges, EarnedBadgesListOpenAndShareFromTheHomeScreen) {
    GameRun run(Device());
    run.Start();
    ASSERT_TRUE(run.PlayFirstPond());
    run.Quit();
    // The player comes back and plays the badges script.
    run.Start();
    // Up to the home screen; the two badges come back from the server in its own time, which the
    // frames may race ahead of, before the Badges tab opens; then the rest of the script.
    game_run::ScriptSteps steps("badges.txt", "");
    ASSERT_TRUE(steps.PlayUpToAsWhole(run, "# The Badges tab."));
    ScoreManager* score = ScoreManager::Manager();
    ASSERT_NE(score, nullptr);
    ASSERT_TRUE(online_play::UntilAnswered(
        run, [&] { return score->userBadges.badges.size() == 2; }, 0));
    ASSERT_TRUE(steps.PlayToEndAsWhole(run));
    ASSERT_EQ(score->userBadges.badges.size(), 2u);
    ASSERT_TRUE(score->GetNextUserBadge());
    const BadgeInfo next = *score->GetNextUserBadge();
    EXPECT_EQ(next.levelTitle, "Blob Keeper");
    EXPECT_FALSE(next.IsAwarded());

    // The list on the home screen below the details: the next badge, then levels 2 and 1.
    ScreenManager* screens = ScreenManager::Manager();
    auto* home = screens->GetActiveScreen<AmoebaHomeScreen>(ScreenManager::ScreenGroup::Normal);
    ASSERT_NE(home, nullptr);
    BadgeList* list = home->badgesList->gameObject().GetComponentInChildren<BadgeList>(true);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->badgesText->text(), "You have 2 badges!");
    EXPECT_FALSE(list->noBadges->activeSelf());
    const std::vector<BadgeEntry*> cells = list->Entries();
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0]->badgeTitle->text(), "Next: Blob Keeper");
    EXPECT_EQ(cells[0]->badgeSubtitle->text(), BadgeEntry::SubtitleOf(next, "d MMMMM yyyy"));
    EXPECT_EQ(cells[0]->badgeSubtitle->text().back(), '%');
    EXPECT_EQ(cells[1]->badgeTitle->text(), "Amoeba Sitter");
    EXPECT_EQ(cells[2]->badgeTitle->text(), "Pond Visitor");
    EXPECT_EQ(cells[1]->badgeSubtitle->text(),
              score->userBadges.badges[1].dateAwarded.ToString("d MMMMM yyyy"));
    EXPECT_TRUE(
        std::regex_match(cells[1]->badgeSubtitle->text(), std::regex("[1-9][0-9]? [A-Z][a-z]+ [0-9]{4}")))
        << "day, full month name, year: " << cells[1]->badgeSubtitle->text();

    // The script opened the level 2 badge's details and shared it.
    auto* details = dynamic_cast<BadgeDetailsScreen*>(ScreenInFront());
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->badgeTitle->text(), "Amoeba Sitter");
    EXPECT_EQ(details->badgeDetails->text(), "Level 2 Owner\nEarned " + cells[1]->badgeSubtitle->text());
    ASSERT_TRUE(run.FramesUntil([&] { return !details->waitingForShare; }, 120));
    EXPECT_TRUE(details->shareButton->interactable());
    ASSERT_EQ(OutboxFolders(run), 1);
    const std::filesystem::path shared = FirstOutboxFolder(run);
    std::ifstream textFile(shared / "share.txt");
    std::stringstream text;
    text << textFile.rdbuf();
    EXPECT_EQ(text.str(), "Check out my amoeba owner badge!");
    ASSERT_TRUE(std::filesystem::exists(shared / "image.png"));
    // The framed picture: the cream frame inside the blue border, the badge's own picture in the
    // upper middle, the texts below it.
    const std::optional<engine::RgbaImage> image = engine::ImageFile::Load((shared / "image.png").string());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 512);
    EXPECT_EQ(image->height(), 512);
    const engine::RgbaPixel frame = image->At(40, 40), border = image->At(4, 4), badge = image->At(256, 110);
    EXPECT_GT(frame.r, 240);
    EXPECT_GT(frame.b, 220);
    EXPECT_LT(border.r, 100);
    EXPECT_GT(border.b, 120);
    EXPECT_FALSE(badge == frame) << "the badge's picture is drawn";
    if (const char* keep = std::getenv("ZINDELO_TEST_PICTURES"))
        std::filesystem::copy_file(shared / "image.png", std::filesystem::path(keep) / "badge_share.png",
                                   std::filesystem::copy_options::overwrite_existing);
    for (const char* shot : {"badges.png", "badge_details.png"})
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(run.dataFolder()) / "shots" / shot))
            << shot;

    // A second badge touch while the details show opens no other details screen.
    list->ShowBadgeDetails(next);
    run.Frames(2);
    int detailsScreens = 0;
    for (ScreenBase* screen : screens->GetAllActiveScreens(details->screenGroup))
        if (dynamic_cast<BadgeDetailsScreen*>(screen)) ++detailsScreens;
    EXPECT_EQ(detailsScreens, 1);
    EXPECT_EQ(ScreenInFront(), details);

    // Share pressed twice quickly makes one share.
    std::string quick = TapOn(*details->shareButton);
    quick = quick.replace(quick.find("wait 2"), 6, "wait 1");
    ASSERT_TRUE(run.Play(quick + "wait 1\n" + quick));
    ASSERT_TRUE(run.FramesUntil([&] { return !details->waitingForShare; }, 120));
    run.Frames(10);
    EXPECT_EQ(OutboxFolders(run), 2);

    // OK returns to the list.
    ASSERT_TRUE(run.Play(TapOn(*details->okButton)));
    run.Frames(5);
    EXPECT_EQ(ScreenInFront(), home);
}

}  // namespace
