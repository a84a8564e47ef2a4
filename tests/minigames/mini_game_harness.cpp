/*
 * Drives the mini games through taps and frames and reads back what came of it. The tap helpers
 * only build input script text, so nothing happens until a caller hands that text to
 * GameRun::Play. Waiting is done by polling a condition frame by frame up to a limit, and the
 * conditions look the managers and the home screen up again on each check, because these can be
 * missing while the program starts or changes screens. Launching and leaving a game are judged by
 * its catalogue entry, while scores are read from the device's record, the client's queue or a
 * backend reply.
 */
#include "mini_game_harness.h"

#include <cstdio>

#include "base/online_events/brick_client_manager.h"
#include "base/online_events/leaderboard_requests.h"
#include "base/shell/screens/screen_manager.h"
#include "base/storage/amoeba_file.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/text.h"
#include "game_run/visibility.h"
#include "world/playground/amoeba_home_screen.h"

namespace minigame_run {

namespace {

AmoebaHomeScreen* HomeScreen() {
    ScreenManager* screens = ScreenManager::Manager();
    return screens ? screens->GetActiveScreen<AmoebaHomeScreen>(ScreenManager::ScreenGroup::Normal) : nullptr;
}

}  // namespace

// The first run must get through the first pond before the quit. A failure there returns false at
// once, with that run still started.
bool StartAtHomeScreen(game_run::GameRun& run) {
    run.Start();
    if (!run.PlayFirstPond()) return false;
    run.Quit();
    run.Start();
    return run.FramesUntil(
        [] {
            BrickClientManager* client = BrickClientManager::Manager();
            AmoebaHomeScreen* home = HomeScreen();
            // An active home screen alone is not enough: the login finishes on its own schedule,
            // so both must hold in the same frame.
            return home && home->gameObject().activeInHierarchy() && client && client->IsAuthenticated();
        },
        900);
}

MiniGame::MiniGameManager* RunningGame(MiniGameId id) {
    MiniGame::MiniGameInfoManager* catalogue = MiniGame::MiniGameInfoManager::Manager();
    MiniGame::MiniGameInfoManager::MiniGameInfo* info = catalogue ? catalogue->GetMiniGameInfo(id) : nullptr;
    // An entry that is still loading counts as not running, even if its manager is already set.
    if (!info || info->isLoading) return nullptr;
    return info->miniGameManager.get();
}

MiniGame::MiniGameManager* LaunchFromGamesPanel(game_run::GameRun& run, MiniGameId id, int maxFrames) {
    AmoebaHomeScreen* home = HomeScreen();
    if (!home || !home->miniGamesMainButton.get()) return nullptr;
    if (!run.Play(TapOn(*home->miniGamesMainButton))) return nullptr;
    // The tap on the main button needs frames to take effect before the game's own button is
    // looked up and checked for being active.
    run.Frames(2);
    engine::GameObject* button = home->MiniGameButtonOf(int(id));
    if (!button || !button->activeInHierarchy()) return nullptr;
    if (!run.Play(TapOn(*button))) return nullptr;
    // The wait's result can be ignored, since the lookup below gives null after a timeout anyway.
    run.FramesUntil([id] { return RunningGame(id) != nullptr; }, maxFrames);
    return RunningGame(id);
}

bool WaitForExit(game_run::GameRun& run, MiniGameId id, int maxFrames) {
    return run.FramesUntil(
        [id] {
            MiniGame::MiniGameInfoManager* catalogue = MiniGame::MiniGameInfoManager::Manager();
            MiniGame::MiniGameInfoManager::MiniGameInfo* info =
                catalogue ? catalogue->GetMiniGameInfo(id) : nullptr;
            AmoebaHomeScreen* home = HomeScreen();
            // RunningGame being null would not do here, as it is also null during loading. The
            // entry must be idle, with its manager gone and its exit callback cleared, before the
            // home screen counts as back.
            return info && !info->isLoading && !info->miniGameManager && !info->onExit && home &&
                   home->gameObject().activeInHierarchy();
        },
        maxFrames);
}

std::string TapAtPixel(float x, float y) {
    return "down 0 " + game_run::ScriptPixel(x, y) + "\nwait 2\nup 0\nwait 2\n";
}

// The position is taken when the text is built, so an object that moves before the script plays is
// missed. A box at 100,40 sized 60 by 20 gives a tap at 130,50.
std::string TapOn(engine::GameObject& object) {
    const engine::Rect box =
        engine::ui::RectTransformUtility::ScreenRect(engine::ui::RectTransform::Of(object));
    return TapAtPixel(box.x + box.width / 2.0f, box.y + box.height / 2.0f);
}

engine::ui::Button* MenuButton(MiniGame::MiniGameMenu& menu, const std::string& caption) {
    for (const auto& ref : menu.buttons)
        if (engine::ui::Button* button = ref.get())
            if (auto* text = button->gameObject().GetComponentInChildren<engine::ui::Text>(true);
                text && text->text() == caption)
                return button;
    return nullptr;
}

std::string TapOnWorld(const engine::Camera& camera, const engine::Vector3& world) {
    const engine::Vector3 pixel = camera.WorldToScreenPoint(world);
    return TapAtPixel(pixel.x, pixel.y);
}

std::string SaveFrame(game_run::GameRun& run, const std::string& name) {
    // The count tells a new picture from an older one: without it, a script that played but added
    // no shot would return the previous path.
    const size_t before = run.shots().size();
    if (!run.Play("shot " + name + ".png\n")) return "";
    return run.shots().size() > before ? run.shots().back() : std::string();
}

engine::GameObject* FindShown(engine::GameObject& root, const std::string& name) {
    for (engine::Transform* t : root.GetComponentsInChildren<engine::Transform>(true))
        if (t->gameObject().name() == name && t->gameObject().activeInHierarchy()) return &t->gameObject();
    return nullptr;
}

bool Shown(const std::string& words) {
    for (engine::ui::Text* text : engine::GameObject::FindObjectsOfType<engine::ui::Text>())
        if (text->text() == words && text->gameObject().activeInHierarchy()) return true;
    return false;
}

MiniGame::MiniGameCoin* WaitForCoin(game_run::GameRun& run, MiniGame::MiniGameController& controller,
                                    int maxFrames) {
    MiniGame::MiniGameCoin* found = nullptr;
    run.FramesUntil(
        [&] {
            // The loop does not stop at a match, so with several grown coins in the same frame the
            // last in the list is returned.
            for (const auto& ref : controller.activeCoinItems)
                if (MiniGame::MiniGameCoin* coin = ref.get(); coin &&
                                                              coin->gameObject().activeInHierarchy() &&
                                                              !coin->scalingIn() && !coin->scalingOut())
                    found = coin;
            return found != nullptr;
        },
        maxFrames);
    return found;
}

::testing::AssertionResult EndScreenClear(const MiniGame::MiniGameEndScreen& end) {
    const engine::ui::Text* title = end.titleText.get();
    const engine::ui::Text* message = end.messageText.get();
    if (!title) return ::testing::AssertionFailure() << "the end screen has no title";
    if (auto legible = game_run::Legible(*title); !legible) return legible << " (the title)";
    if (!message || !message->gameObject().activeInHierarchy()) return ::testing::AssertionSuccess();
    if (auto legible = game_run::Legible(*message); !legible) return legible << " (the message)";
    const engine::RectInt a = game_run::Look(*title).bounds, b = game_run::Look(*message).bounds;
    // The comparisons are strict, so boxes that merely touch do not meet: one spanning y 100 to
    // 120 and another starting at 120 pass.
    const bool meet =
        a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    if (meet)
        return ::testing::AssertionFailure()
               << "the title \"" << title->text() << "\" at " << a.x << "," << a.y << " " << a.width << "x"
               << a.height << " meets the message \"" << message->text() << "\" at " << b.x << "," << b.y
               << " " << b.width << "x" << b.height;
    return ::testing::AssertionSuccess();
}

std::optional<int64_t> StoredRecord(const std::string& leaderboardGameID, const std::string& leaderboardID) {
    const auto data = AmoebaFile::LoadLocalLeaderboardData(leaderboardGameID);
    // Checking the entry first keeps a missing record apart from a stored score of zero.
    if (!data || !data->GetEntry(leaderboardID)) return std::nullopt;
    return data->GetLongScore(leaderboardID);
}

bool ScoreEventQueued(const std::string& leaderboardGameID, const std::string& levelKey, int64_t score) {
    BrickClientManager* client = BrickClientManager::Manager();
    const std::string eventKey = "Submit" + leaderboardGameID + "Score";
    // Absent fields fall back to an empty string or -1, so other kinds of queued request simply
    // fail to match. For "StupidFish" the key is "SubmitStupidFishScore".
    return client && client->HoldsDurable([&](const nlohmann::json& request) {
        return request.value("eventKey", std::string()) == eventKey &&
               request.value("levelID", std::string()) == levelKey &&
               request.value("score", int64_t(-1)) == score;
    });
}

std::optional<int64_t> ServerScore(game_run::GameRun& run, const std::string& leaderboardID) {
    BrickClientManager* client = BrickClientManager::Manager();
    // A score still in the queue has not reached the backend, so asking before it drains could
    // return an older value.
    if (!client || !run.FramesUntil([&] { return client->durableCount() == 0; }, 600)) return std::nullopt;
    bool answered = false;
    std::optional<int64_t> score;
    GetLeaderboardEntriesRequest()
        .SetLeaderboards({leaderboardID})
        .Send([&](const BackendEventResponse& reply) {
            // Set before the reply is examined, so an error or a missing entry ends the wait at
            // once and leaves the score empty.
            answered = true;
            auto entry = reply.ScriptData.find(leaderboardID);
            if (!reply.HasErrors && entry != reply.ScriptData.end() && entry->contains("score"))
                score = (*entry)["score"].get<int64_t>();
        });
    if (!run.FramesUntil([&] { return answered; }, 300)) return std::nullopt;
    return score;
}

}  // namespace minigame_run
