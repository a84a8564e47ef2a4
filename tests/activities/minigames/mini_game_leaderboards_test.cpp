// The leaderboard panels' own rules, on their templates under the engine with a backend that
// answers as each test tells it: the rows, counts and rank of a list, a failed list, the player
// absent from the rows, the titles with and without a subtitle, the period labels and highlight,
// and the select panel's grid.

#include <gtest/gtest.h>

#include "activities/minigames/mini_game_leaderboard_templates.h"
#include "activities/minigames/mini_game_leaderboards.h"
#include "activities/online/account_manager.h"
#include "base/online_events/brick_client_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/services/services.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/ui_build.h"
#include "engine_test/headless_engine.h"

namespace {

using Json = nlohmann::json;
using MiniGame::MiniGameLeaderboard;
using MiniGame::MiniGameLeaderboardPopulator;

// Logs in, then answers the two leaderboard reads with the bodies it is given.
class LeaderboardTransport : public engine::BackendTransport {
public:
    // Every reply carries status 200, so a test makes a read fail through the body alone, and a
    // path matching none of the three gets an empty body.
    void Post(const std::string& path, const engine::Json&, const std::string&, Callback done) override {
        engine::BackendTransportReply reply;
        reply.status = 200;
        if (path == "/v1/auth/device")
            reply.body = {{"authToken", std::string(64, 'a')}, {"userId", "me"}, {"newPlayer", false}};
        else if (path == BrickClientManager::leaderboardDataPath)
            reply.body = rows;
        else if (path == BrickClientManager::leaderboardEntriesPath)
            reply.body = mine;
        // The answer goes through the main-thread queue instead of a direct call, so a test has to
        // step the engine before it sees any result. The closure copies done and reply because
        // both are gone once Post returns.
        engine::Services::Get().mainThread().Post([done, reply] { done(reply); });
    }
    std::string Describe() const override { return "a leaderboard backend"; }
    // The defaults are well-formed but empty replies, so a test that sets neither member opens a
    // panel with no rows and no entry for the player.
    Json rows = {{"data", Json::array()}};
    Json mine = {{"scriptData", Json::object()}};
};

// The score is taken as Json so that a row can carry a number or a text, as the "77" row does.
Json Row(int64_t rank, const std::string& name, const std::string& id, Json score) {
    return {{"rank", rank}, {"userName", name}, {"userId", id}, {"scriptData", {{"score", score}}}};
}

class LeaderboardPanelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        MiniGame::LeaderboardTemplates::Register();
        auto& root = engine::GameObject::Create("Managers");
        client = &root.AddComponent<BrickClientManager>();
        auto owned = std::make_unique<LeaderboardTransport>();
        // The raw pointer is taken before the move empties owned. The client owns the transport
        // from then on, and the tests use the pointer only to change its replies.
        transport = owned.get();
        client->SetTransport(std::move(owned));
        // This id matches the userId of the login reply and of the "me" row, which is what makes
        // that row the player's own.
        account.userId = "me";
        client->DeviceAuthentication("", Json::object(), {});
        // The login reply waits in the main-thread queue, so the engine is stepped before any
        // panel asks for its lists.
        game.Step(2);
    }
    // The replies must be set on the transport before this call, because the reads are answered
    // during its steps. Each call makes a new panel and leaves the earlier ones in place.
    MiniGameLeaderboard& Open(const std::string& id = "Fish.levelID.easy") {
        engine::GameObject* made =
            engine::Templates::Instantiate(MiniGame::LeaderboardTemplates::leaderboard);
        auto* panel = made->GetComponent<MiniGameLeaderboard>();
        panel->SetLeaderboardInfo(id, "Easy", "Fish: Easy");
        panel->Show();
        game.Step(3);
        return *panel;
    }
    // A missing or inactive label gives "<hidden>", so one comparison checks both that the label
    // is visible and what it says.
    static std::string Text(const engine::Ref<engine::ui::Text>& text) {
        return text.get() && text->gameObject().activeInHierarchy() ? text->text() : "<hidden>";
    }

    engine_test::HeadlessEngine game;
    engine::LogCapture log;
    AccountManager account;
    BrickClientManager* client = nullptr;
    LeaderboardTransport* transport = nullptr;
};

TEST_F(LeaderboardPanelsTest, AListShowsItsRowsInOrderWithThePlayersOwnRowHighlighted) {
    transport->rows = {
        {"data", {Row(1, "Ann", "a1", 1234567), Row(2, "Me", "me", 900), Row(3, "Bob", "b1", "77")}}};
    // The player's own entries are keyed by the full leaderboard id, the same one Open passes by
    // default.
    transport->mine = {{"scriptData", {{"Fish.levelID.easy", {{"score", 900}, {"rank", 2}}}}}};
    MiniGameLeaderboard& panel = Open();
    MiniGameLeaderboardPopulator& players = *panel.globalPopulator;
    // These two checks stop the test on failure, because the lines below index into entries.
    ASSERT_TRUE(players.isPopulated);
    ASSERT_EQ(players.entries.size(), 3u);
    EXPECT_EQ(players.entries[0]->userName->text(), "Ann");
    EXPECT_EQ(players.entries[0]->score->text(), "1234567");
    EXPECT_EQ(players.entries[0]->rank->text(), "1");
    EXPECT_EQ(players.entries[2]->score->text(), "77") << "a score given as text shows as it is";
    EXPECT_FLOAT_EQ(players.entries[0]->background->color().a, 0.0f);
    // Only the row whose userId is "me" is tinted, at alpha 0.12; the row checked above stays
    // fully clear at 0.
    EXPECT_FLOAT_EQ(players.entries[1]->background->color().a, 0.12f);
    EXPECT_EQ(Text(players.statsText), "3 Players");
    // Both populators are answered with the same three rows, so the two counts differ only in
    // their noun.
    EXPECT_EQ(Text(panel.socialPopulator->statsText), "3 Friends");
    EXPECT_EQ(Text(players.playersRank), "Your Rank: 2");
    EXPECT_FALSE(players.loader->activeInHierarchy());
}

TEST_F(LeaderboardPanelsTest, CountsOfOneAndOfNone) {
    struct Case {
        Json rows;
        const char* friends;
        const char* players;
    };
    const Case cases[] = {
        {Json::array({Row(1, "Ann", "a1", 5)}), "1 Friend", "1 Player"},
        {Json::array(), "0 Friends", "0 Players"},
    };
    // One row must give the singular and no rows the plural with a 0. An empty list counts as a
    // success here, unlike the failed list, which reads "No Players".
    for (const Case& c : cases) {
        transport->rows = {{"data", c.rows}};
        MiniGameLeaderboard& panel = Open();
        EXPECT_EQ(Text(panel.socialPopulator->statsText), c.friends);
        EXPECT_EQ(Text(panel.globalPopulator->statsText), c.players);
    }
}

TEST_F(LeaderboardPanelsTest, APlayerOutsideTheRowsGetsTheRankFromTheirEntriesOrNone) {
    transport->rows = {{"data", {Row(1, "Ann", "a1", 50)}}};
    transport->mine = {{"scriptData", {{"Fish.levelID.easy", {{"score", 3}, {"rank", 1234}}}}}};
    MiniGameLeaderboard& panel = Open();
    EXPECT_FLOAT_EQ(panel.globalPopulator->entries[0]->background->color().a, 0.0f)
        << "no row is the player's";
    // The rank comes from the player's entry and is grouped by thousands, whereas a row's score
    // such as 1234567 is shown ungrouped.
    EXPECT_EQ(Text(panel.globalPopulator->playersRank), "Your Rank: 1,234");

    // The rows stay as they were; only the player's entry is taken away, so the missing entry
    // alone accounts for the "N/A".
    transport->mine = {{"scriptData", Json::object()}};
    MiniGameLeaderboard& again = Open();
    EXPECT_EQ(Text(again.globalPopulator->playersRank), "Your Rank: N/A");
}

TEST_F(LeaderboardPanelsTest, AFailedListShowsItsErrorAndNoRank) {
    transport->rows = {{"error", {{"server", "UNAVAILABLE"}}}};
    // A valid rank of 4 is on offer, so the hidden rank label below shows that the failed list
    // suppresses it, not a lack of data.
    transport->mine = {{"scriptData", {{"Fish.levelID.easy", {{"score", 3}, {"rank", 4}}}}}};
    MiniGameLeaderboard& panel = Open();
    MiniGameLeaderboardPopulator& players = *panel.globalPopulator;
    EXPECT_TRUE(players.hadError);
    EXPECT_FALSE(players.isPopulated);
    EXPECT_TRUE(players.errorMessage->activeInHierarchy());
    EXPECT_EQ(Text(players.statsText), "No Players");
    EXPECT_EQ(Text(panel.socialPopulator->statsText), "No Friends");
    EXPECT_EQ(Text(players.playersRank), "<hidden>");
    EXPECT_TRUE(log.Contains("Error retrieving leaderboard data for Fish.levelID.easy"));
}

TEST_F(LeaderboardPanelsTest, WithoutASubtitleTheTitleShowsTheLongTitle) {
    MiniGameLeaderboard& withSubtitle = Open();
    EXPECT_EQ(withSubtitle.subTitle->text(), "Easy");
    engine::GameObject* made = engine::Templates::Instantiate(MiniGame::LeaderboardTemplates::leaderboard);
    auto* panel = made->GetComponent<MiniGameLeaderboard>();
    engine::Destroy(panel->subTitle->gameObject());
    // The step lets the destruction take effect before the panel is given its titles, so that it
    // finds no subtitle.
    game.Step();
    panel->SetLeaderboardInfo("Fish.levelID.easy", "Easy", "Fish: Easy");
    EXPECT_EQ(panel->title->text(), "Fish: Easy");
}

TEST_F(LeaderboardPanelsTest, ThePeriodChangesTheLabelsAndTheHighlightOnly) {
    MiniGameLeaderboard& panel = Open();
    EXPECT_EQ(panel.timePeriodButtons[0]->GetComponentInChildren<engine::ui::Text>()->text(), "All Time");
    panel.OnPeriodButtonPressed();
    MiniGame::MiniGameLeaderboardTimePeriod& dialog = *panel.timePeriodDialog;
    EXPECT_TRUE(dialog.gameObject().activeInHierarchy());
    const int rowsBefore = int(panel.globalPopulator->entries.size());
    dialog.SelectTimePeriod(MiniGameLeaderboard::TimePeriod::Today);
    panel.SelectTimePeriod(MiniGameLeaderboard::TimePeriod::Today);
    EXPECT_FALSE(dialog.gameObject().activeInHierarchy());
    EXPECT_EQ(panel.timePeriodButtons[0]->GetComponentInChildren<engine::ui::Text>()->text(), "Today");
    // The expected alphas are derived from the button's own pressed colour, so the test holds
    // whatever the template picks: a pressed alpha of 0.6 would give 0.2 on the chosen button.
    const engine::Color pressed = dialog.periodButtons[0]->colors.pressedColor;
    EXPECT_FLOAT_EQ(dialog.periodButtons[0]->colors.normalColor.a, pressed.a / 3);
    EXPECT_FLOAT_EQ(dialog.periodButtons[0]->colors.highlightedColor.a, pressed.a / 3);
    EXPECT_FLOAT_EQ(dialog.periodButtons[2]->colors.normalColor.a, 0.0f);
    EXPECT_EQ(int(panel.globalPopulator->entries.size()), rowsBefore) << "the lists are not reloaded";
    EXPECT_EQ(MiniGameLeaderboard::TimePeriodName(MiniGameLeaderboard::TimePeriod::ThisWeek), "This Week");
    // The value 7 is answered with "All Time", the same label a newly opened panel shows.
    EXPECT_EQ(MiniGameLeaderboard::TimePeriodName(MiniGameLeaderboard::TimePeriod(7)), "All Time");
}

TEST_F(LeaderboardPanelsTest, FiveEntriesInAGridMakeThreeRowsCentredUpright) {
    engine::GameObject* made =
        engine::Templates::Instantiate(MiniGame::LeaderboardTemplates::selectLeaderboard);
    auto* select = made->GetComponent<MiniGame::MiniGameSelectLeaderboard>();
    // A grid (the template's own on an upright view, else in place of the row): two columns,
    // centred vertically.
    engine::GameObject& holder = select->container->gameObject();
    auto* ownGrid = holder.GetComponent<engine::ui::GridLayoutGroup>();
    if (!ownGrid) {
        // The row layout is removed and the engine stepped first, so that the holder does not
        // carry two layout groups when the grid is added.
        engine::Destroy(*holder.GetComponent<engine::ui::HorizontalLayoutGroup>());
        game.Step();
        ownGrid = &holder.AddComponent<engine::ui::GridLayoutGroup>();
    }
    auto& grid = *ownGrid;
    for (int i = 0; i < 5; ++i)
        select->AddEntry("Fish.levelID." + std::to_string(i), "Level", "Fish: Level", nullptr);
    select->DoLayout();
    // With a reference of 1000 by 2000, the gap c is 50 and the cell width d is floor((1000 - 150)
    // / 2) = 425, the three gaps being one at each side and one between the columns. The cell
    // height is then 510.
    const engine::Rect reference = select->containerSizeReference->rect();
    const float c = std::floor(0.05f * reference.width);
    const float d = std::floor((reference.width - 3 * c) * 0.5f);
    EXPECT_FLOAT_EQ(grid.cellSize.x, d);
    EXPECT_FLOAT_EQ(grid.cellSize.y, 1.2f * d);
    EXPECT_EQ(grid.padding.left, int(c));
    // Five entries in two columns make three rows with two gaps between them. In the 1000 by 2000
    // example they take 1530 + 100 = 1630, leaving 185 above; when the rows are taller than the
    // reference the padding stops at 0.
    EXPECT_EQ(grid.padding.top, int(std::max((reference.height - (1.2f * d * 3 + c * 2)) * 0.5f, 0.0f)));
    EXPECT_EQ(select->entries.size(), 5u);
    select->RemoveAllEntries();
    EXPECT_TRUE(select->entries.empty());
    // The margins depend on the number of rows, so emptying the panel marks them to be worked out
    // again.
    EXPECT_TRUE(select->requiresPaddingAdjustment);
}

}  // namespace
