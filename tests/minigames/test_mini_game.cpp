/*
 * Builds a small playable coin-collecting game entirely in code. Register stores the game's ids at
 * file scope and hands the template builders and BuildScene to the engine, and BuildScene later
 * reads those ids back while it wires the manager, camera, HUD, controller and home screen. A
 * round runs from RestartGame through an optional ad to EnterCountingDown, then CountdownFinished
 * lays out the coins, Update handles taps and the clock, and EndRound reports the result. The
 * `playing` flag gates Update, so nothing is scored or timed outside that stretch. The controller
 * reaches the camera and end screen through the manager and does without them when they are
 * absent.
 */
#include "test_mini_game.h"

#include "activities/minigames/mini_game_dialogs.h"
#include "activities/minigames/mini_game_leaderboard_templates.h"
#include "activities/minigames/mini_game_level_populator.h"
#include "activities/minigames/mini_game_round_pieces.h"
#include "activities/minigames/mini_game_scene_parts.h"
#include "base/shell/managers/asset_folder.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_build.h"

namespace test_mini_game {

namespace ui = engine::ui;
using engine::GameObject;
using engine::Vector2;

namespace {

using MiniGame::SceneParts::AddImage;
using MiniGame::SceneParts::AddSpriteButton;
using MiniGame::SceneParts::DialogFrame;

// The field lies far from the main scene's world, where only the game camera looks.
const engine::Vector3 fieldCentre{1000, 0, 0};

std::shared_ptr<engine::Sprite> Art(const char* name) {
    return AssetFolder::LoadSprite(name).sprite;
}

void BuildEndScreen(GameObject& root) {
    ui::Fill(root);
    auto& screen = root.AddComponent<MiniGame::MiniGameEndScreen>();
    GameObject& box = DialogFrame(root, screen, {0.25f, 0.18f}, {0.75f, 0.82f});
    const ui::LabelStyle big{.size = 44, .color = engine::Color(0.30f, 0.20f, 0.55f, 1)};
    const ui::LabelStyle line{.size = 30, .color = engine::Color(0.16f, 0.18f, 0.24f, 1)};
    screen.titleText =
        ui::AddLabel(ui::Child(box, "Title", {0.05f, 0.78f}, {0.95f, 0.95f}), "Game Over!", big);
    // An empty rect that only marks a place for the title. Its lower edge at 0.72 reaches into the
    // message's band (0.66 to 0.78), so it suits a title shown without a message; the normal title
    // starts at 0.78, just above that band.
    GameObject& noMessageTitle = ui::Child(box, "TitleNoMessage", {0.05f, 0.72f}, {0.95f, 0.9f});
    screen.titleNoMessagePosition = ui::RectTransform::Of(noMessageTitle);
    screen.messageText = ui::AddLabel(ui::Child(box, "Message", {0.05f, 0.66f}, {0.95f, 0.78f}), "", line);
    GameObject& icon = ui::Child(box, "LevelImage", {0.4f, 0.5f}, {0.6f, 0.66f});
    screen.levelImage = AddImage(icon, "minigames/coin");
    screen.levelImage->preserveAspect = true;
    screen.scoreText =
        ui::AddLabel(ui::Child(box, "Score", {0.05f, 0.36f}, {0.95f, 0.48f}), "Score: {0}", line);
    screen.coinsText =
        ui::AddLabel(ui::Child(box, "Coins", {0.05f, 0.25f}, {0.95f, 0.36f}), "Coins: {0}", line);
    MiniGame::SceneParts::AddEndButtons(box, screen, 0.05f, 0.2f);
}

// A template builder receives nothing but the root, so this wrapper supplies the anchors that the
// shared builder also needs.
void BuildWaitPanel(GameObject& root) {
    MiniGame::SceneParts::BuildWaitPanel(root, {0.3f, 0.4f}, {0.7f, 0.6f});
}

// Both horizontal anchors are 0 and the size delta is zero, so a marker starts with full height
// and no width. The row in BuildScene has childControlWidth off and does not supply one either.
void BuildLifeMarker(GameObject& root) {
    auto& rt = ui::Place(root, {0, 0}, {0, 1});
    rt.setSizeDelta({0, 0});
    AddImage(root, "minigames/life_marker").preserveAspect = true;
    root.AddComponent<MiniGame::MiniGameLifeMarker>();
}

// The tag must be the one Update passes to ScaleOutOverlappingCoins, or taps would find no coins.
// The sprite sits on a child so that its 1.4 scale leaves the collider's radius of 0.6 on the root
// unchanged.
void BuildCoin(GameObject& root) {
    root.setTag(coinTag);
    auto& coin = root.AddComponent<MiniGame::MiniGameCoin>();
    auto& circle = root.AddComponent<engine::CircleCollider2D>(
        engine::CircleCollider2DDef{.radius = 0.6f, .isTrigger = true});
    coin.circleCollider = circle;
    GameObject& model = GameObject::Create("Model", &root.transform());
    model.transform().setLocalScale(engine::Vector3(1.4f));
    model.AddComponent<engine::SpriteRenderer>().sprite = Art("minigames/coin");
    coin.coinModel = model;
}

// Reads manager.gameName while building, so the name has to be set before the call. The two rows
// use level numbers 0 and 1, the same numbers TestGameManager::Awake gives its levels; a change to
// one needs the other.
void BuildHomeScreen(GameObject& contents, TestGameManager& manager) {
    GameObject& root = ui::FillChild(contents, "HomeScreen");
    auto& home = root.AddComponent<MiniGame::MiniGameHomeScreen>();
    GameObject& box = DialogFrame(root, home, {0.2f, 0.15f}, {0.8f, 0.85f});
    ui::AddLabel(ui::Child(box, "Title", {0.05f, 0.8f}, {0.95f, 0.95f}), manager.gameName,
                 {.size = 44, .color = engine::Color(0.30f, 0.20f, 0.55f, 1)});
    // The click listeners hold this reference instead of a raw pointer and check it on each click,
    // so a click that outlives the screen does nothing.
    engine::Ref<MiniGame::MiniGameHomeScreen> self(home);
    for (int level = 0; level < 2; ++level) {
        // Each row is 0.22 high with a gap of 0.04: level 0 spans 0.50 to 0.72 and level 1 spans
        // 0.24 to 0.46. A third row would span -0.02 to 0.20 and run into the Leaderboards button
        // at 0.04 to 0.17.
        const float top = 0.72f - 0.26f * float(level);
        ui::Button& button = AddSpriteButton(box, level == 0 ? "LevelButton0" : "LevelButton1",
                                             {0.08f, top - 0.22f}, {0.7f, top}, "", "minigames/level_button");
        button.gameObject().setTag(MiniGame::MiniGameDialogBox::disableAnimateOutTag);
        button.onClick.AddListener([self, level] {
            if (auto* s = self.get()) s->StartGame(level);
        });
        auto& populator = button.gameObject().AddComponent<MiniGame::MiniGameLevelPopulator>();
        populator.levelNumber = level;
        populator.title =
            ui::AddLabel(ui::Child(button.gameObject(), level == 0 ? "LevelTitle0" : "LevelTitle1",
                                   {0.05f, 0.5f}, {0.95f, 0.95f}),
                         "", {.size = 30, .color = engine::Color::white()});
        populator.userRecord = ui::AddLabel(
            ui::Child(button.gameObject(), level == 0 ? "Record0" : "Record1", {0.05f, 0.05f}, {0.95f, 0.5f}),
            "", {.size = 26, .color = engine::Color(1, 0.95f, 0.6f, 1)});
        ui::Button& top10 =
            AddSpriteButton(box, level == 0 ? "LeaderboardButton0" : "LeaderboardButton1",
                            {0.74f, top - 0.22f}, {0.92f, top}, "Top", "minigames/leaderboard_button");
        top10.onClick.AddListener([self, level] {
            if (auto* s = self.get()) s->LaunchLeaderboard(level);
        });
    }
    ui::Button& all = AddSpriteButton(box, "LeaderboardsButton", {0.3f, 0.04f}, {0.7f, 0.17f}, "Leaderboards",
                                      "minigames/leaderboard_button");
    all.onClick.AddListener([self] {
        if (auto* s = self.get()) s->LaunchLeaderboards();
    });
}

}  // namespace

// ---- Manager

void TestGameManager::Awake() {
    // The base class goes first, then the levels are appended. Each number is the list's size
    // before the push, so with an empty list "easy" becomes level 0 and "hard" level 1. The title
    // is chosen by the same emptiness, so levels already in the list would shift the numbers and
    // make both titles "Hard Field".
    MiniGameManager::Awake();
    for (const char* key : {"easy", "hard"}) {
        auto level = std::make_shared<MiniGame::MiniGameLevelInfo>();
        level->setLevelNumber(int(gameLevels.size()));
        level->setLeaderboardKey(key);
        level->setTitle(gameLevels.empty() ? "Easy Field" : "Hard Field");
        level->setDescription("Take the coins");
        level->setIcon(Art("minigames/coin"));
        gameLevels.push_back(level);
    }
}

// ---- Controller

void TestGameController::RestartGame(int levelNumber) {
    // A round cut short is still reported as ended, with the time it had reached, but it awards no
    // coins and submits no score because EndRound is bypassed. This has to come before
    // EnterCountingDown, which sets secondsPlayed back to zero.
    if (roundRunning) RegisterMiniGameEnded(secondsPlayed);
    roundRunning = false;
    playing = false;
    MiniGameController::RestartGame(levelNumber);
    // A restart may come in the middle of a countdown; the old one is stopped before a new one is
    // started.
    if (auto* c = countdown.get()) c->StopCountdown();
    // The test game has no tutorial: the flag is set on its first round.
    if (MiniGame::MiniGameManager* manager = gameManager(); manager && !manager->HasSeenTutorial())
        manager->SetHasSeenTutorial(true);
    // The ad's callback may come after the controller is gone, hence the checked reference. The
    // ad's result is ignored: the round goes on to its countdown whatever it was.
    engine::Ref<TestGameController> self(*this);
    LaunchAdIfRequired([self](AdvertisingManager::AdShowResult) {
        if (TestGameController* controller = self.get()) {
            controller->SendGameStartedAnalytics();
            controller->EnterCountingDown();
        }
    });
}

// Clears what an interrupted or finished round left behind, coins on the field included. `playing`
// is still false here, so taps during the countdown take nothing.
void TestGameController::EnterCountingDown() {
    RegisterMiniGameStarted();
    if (auto* c = countdown.get()) c->StartCountdown();
    InactivateAllCoins();
    score = 0;
    coins = 0;
    secondsPlayed = 0;
    ShowScore();
}

// The round's clock starts here, so the countdown does not use up any of roundSeconds. Spots are
// offsets from the field's centre: {-3, 1, 0} becomes the world position (997, 1, 0). The markers
// start at the number of active coins.
void TestGameController::CountdownFinished(MiniGame::MiniGameCountdown*) {
    playing = true;
    roundRunning = true;
    secondsPlayed = 0;
    for (const engine::Vector3& spot : coinSpots) ScaleInCoin(coinTemplate, &transform(), fieldCentre + spot);
    UpdateLifeMarkers(int(activeCoinItems.size()));
}

// References whose coin no longer exists are skipped. Unlike the count in Update, this does not
// leave out coins that are scaling out.
std::vector<engine::Vector3> TestGameController::CoinPositions() const {
    std::vector<engine::Vector3> positions;
    for (const auto& held : activeCoinItems)
        if (auto* coin = held.get()) positions.push_back(coin->transform().position());
    return positions;
}

void TestGameController::Update() {
    if (!playing) return;
    secondsPlayed += engine::Time::deltaTime();
    MiniGame::MiniGameManager* manager = gameManager();
    engine::Camera* camera = manager ? manager->camera.get() : nullptr;
    for (const engine::Touch& touch : engine::Input::touches()) {
        // Only the frame in which a finger lands counts, so holding or dragging takes nothing
        // more. Without a camera no tap can be placed, yet the clock below still runs the round to
        // its end.
        if (touch.phase != engine::TouchPhase::Began || !camera) continue;
        // The depth of 10 matches the camera's place at z -10 in BuildScene, which puts the point
        // on the coins' plane at z 0. Moving the camera along z means changing this too.
        const engine::Vector3 world = camera->ScreenToWorldPoint(engine::Vector3(touch.position, 10));
        // One tap can take several overlapping coins: two under the finger add 2 coins and 20
        // points.
        const int taken = ScaleOutOverlappingCoins(world, 0xffffffffu, coinTag, collectCoinAudio);
        coins += taken;
        score += 10 * taken;
    }
    // Coins that are scaling out can still be in the active list, so they are left out here;
    // otherwise a taken coin would keep its life marker while it shrinks.
    int left = 0;
    for (const auto& held : activeCoinItems)
        if (auto* coin = held.get(); coin && !coin->scalingOut()) ++left;
    UpdateLifeMarkers(left);
    ShowScore();
    // Time alone ends the round, even when the field is already empty. The check follows the taps,
    // so those of the last frame still score, and secondsPlayed may pass roundSeconds by part of a
    // frame.
    if (secondsPlayed >= roundSeconds) EndRound();
}

void TestGameController::ShowScore() {
    if (auto* text = scoreText.get()) text->setText("Score " + std::to_string(score));
}

// Clearing roundRunning keeps a later RestartGame from reporting the same round as ended again.
// The clean-up and the coin award come before the manager and level are checked, so they happen
// even when there is no end screen or leaderboard to serve.
void TestGameController::EndRound() {
    playing = false;
    roundRunning = false;
    RegisterMiniGameEnded(secondsPlayed);
    if (auto* c = countdown.get()) {
        c->StopCountdown();
        c->gameObject().SetActive(false);
    }
    ScaleOutAllCoins();
    AwardCoins(coins);
    MiniGame::MiniGameManager* manager = gameManager();
    MiniGame::MiniGameLevelInfo* level = currentLevelInfo;
    if (!manager || !level) return;
    // Decided before SubmitScore is called, against the record as it stood during the round. The
    // comparison is strict: equalling the record, or scoring 0 against a record of 0, is not a new
    // one.
    const bool newRecord = score > level->userRecord;
    if (auto* end = manager->endScreen.get()) end->SetDataAndShow(newRecord, level, score, coins, nullptr);
    // A round without a single coin is shown on the end screen but not submitted.
    if (score >= 1 || coins >= 1)
        manager->SubmitScore(level->levelNumber(), score, coins, double(secondsPlayed));
}

// ---- Scene

namespace {
// BuildScene receives only the scene, so Register leaves the ids here for it. There is one pair
// for the whole program: after a second Register, scenes built under either name use the later
// ids.
std::string registeredLeaderboardGameID = "StupidFish";
MiniGame::MiniGameId registeredGameId = StupidFishGame::gameId;
}  // namespace

MiniGame::MiniGameEntry ListEntry() {
    MiniGame::MiniGameEntry entry;
    entry.id = listedGameId;
    entry.name = "CoinField";
    entry.sceneName = "CoinField";
    entry.title = gameTitle;
    return entry;
}

// The list's line and the scene registration come from the same entry, so their scene names and
// ids cannot drift apart. The entry's name also serves as the leaderboard game id.
void RegisterListed() {
    const MiniGame::MiniGameEntry entry = ListEntry();
    Register(entry.sceneName, entry.name, entry.id);
    MiniGame::MiniGameList::Add(entry);
}

void Register(const std::string& sceneName, const std::string& leaderboardGameID,
              MiniGame::MiniGameId gameId) {
    registeredLeaderboardGameID = leaderboardGameID;
    registeredGameId = gameId;
    engine::Templates::Register(coinTemplate, BuildCoin);
    engine::Templates::Register(endScreenTemplate, BuildEndScreen);
    engine::Templates::Register(waitPanelTemplate, BuildWaitPanel);
    engine::Templates::Register(lifeMarkerTemplate, BuildLifeMarker);
    engine::SceneManager::Register(sceneName, BuildScene);
}

void BuildScene(engine::Scene& scene) {
    GameObject& root = scene.CreateObject("TestMiniGame");
    // The tree stays inactive until the last line, so that components wake only once their fields
    // and references are set. TestGameManager::Awake, for one, belongs after the manager is fully
    // wired.
    root.SetActive(false);
    auto& manager = root.AddComponent<TestGameManager>();
    manager.gameName = gameTitle;
    manager.miniGameId = registeredGameId;
    manager.analyticsGameID = "TestCoinField";
    manager.leaderboardGameID = registeredLeaderboardGameID;
    manager.hasSeenTutorialKey = "TestCoinField.seentutorial";
    manager.endScreenPrefab = endScreenTemplate;
    manager.waitPanelPrefab = waitPanelTemplate;
    manager.leaderboardPrefab = MiniGame::LeaderboardTemplates::leaderboard;
    manager.selectLeaderboardPrefab = MiniGame::LeaderboardTemplates::selectLeaderboard;

    GameObject& cameraObject = GameObject::Create("GameCamera", &root.transform());
    cameraObject.transform().setPosition(fieldCentre + engine::Vector3(0, 0, -10));
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = 5;
    camera.depth = 50;
    camera.backgroundColor = engine::Color(0.20f, 0.55f, 0.45f, 1);
    manager.camera = camera;

    GameObject& canvasObject = GameObject::Create("Canvas", &root.transform());
    // The returned rect is not used; the call is there to give the object its RectTransform before
    // the canvas and its children build on it.
    ui::RectTransform::Of(canvasObject);
    canvasObject.AddComponent<ui::Canvas>().setSortingOrder(500);
    manager.mainCanvas = canvasObject.GetComponent<ui::Canvas>();

    GameObject& hud = ui::FillChild(canvasObject, "Hud");
    GameObject& controllerObject = GameObject::Create("Controller", &root.transform());
    for (int i = 0; i < 3; ++i) controllerObject.AddComponent<engine::AudioSource>();
    auto& controller = controllerObject.AddComponent<TestGameController>();
    controller.collectCoinAudio = AssetFolder::LoadClip("minigames/coin");
    controller.scoreText = ui::AddLabel(
        ui::Child(hud, "Score", {0.02f, 0.88f}, {0.3f, 0.98f}), "Score 0",
        {.size = 34, .color = engine::Color::white(), .alignment = engine::ui::TextAnchor::MiddleLeft});
    GameObject& markers = ui::Child(hud, "LifeMarkers", {0.7f, 0.88f}, {0.98f, 0.98f});
    auto& row =
        ui::AddHorizontalStack(markers, {.spacing = 6, .alignment = engine::ui::TextAnchor::MiddleRight});
    row.childControlWidth = false;
    row.childForceExpandWidth = false;
    controller.lifeMarkerContainer = ui::RectTransform::Of(markers);
    controller.lifeMarkerPrefab = lifeMarkerTemplate;

    GameObject& countdownObject = ui::FillChild(hud, "Countdown");
    auto& countdown = countdownObject.AddComponent<MiniGame::MiniGameCountdown>();
    GameObject& backdrop = ui::Child(countdownObject, "Backdrop", {0.35f, 0.35f}, {0.65f, 0.65f});
    // No sprite is given, so the backdrop is a plain black tint at 40% opacity behind the number.
    countdown.background = AddImage(backdrop, nullptr, engine::Color(0, 0, 0, 0.4f));
    countdown.text = ui::AddLabel(ui::FillChild(countdownObject, "Number"), "",
                                  {.size = 120, .color = engine::Color::white()});
    countdown.countdownStartAudio = AssetFolder::LoadClip("minigames/countdown");
    countdown.countdownGoAudio = AssetFolder::LoadClip("minigames/countdown_go");
    // Hidden until a round needs it, which is also the state EndRound leaves it in.
    countdownObject.SetActive(false);
    controller.countdown = countdown;

    GameObject& contents = ui::FillChild(canvasObject, "Contents");
    manager.contents = ui::RectTransform::Of(contents);
    BuildHomeScreen(contents, manager);

    root.SetActive(true);
}

}  // namespace test_mini_game
