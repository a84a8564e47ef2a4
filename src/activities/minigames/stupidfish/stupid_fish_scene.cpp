/*
 * Builds the game in code: its templates, its levels and its scene. Register makes the templates
 * and the scene known by name and adds the game to the list; BuildScene later assembles the object
 * tree. It fills the manager's levels first, then lays out camera, platform, controller and screen
 * labels, and last the tutorial and home screen, wiring the pieces to the manager or controller by
 * reference. Fish, barriers and coins are passed on as template names instead, so those names must
 * be registered.
 */
#include "activities/minigames/stupidfish/stupid_fish_scene.h"

#include <memory>

#include "activities/minigames/mini_game_dialogs.h"
#include "activities/minigames/mini_game_leaderboard_templates.h"
#include "activities/minigames/mini_game_level_populator.h"
#include "activities/minigames/mini_game_round_pieces.h"
#include "activities/minigames/mini_game_scene_parts.h"
#include "activities/minigames/mini_game_tutorial.h"
#include "activities/minigames/stupidfish/ground_barrier.h"
#include "activities/minigames/stupidfish/stupid_fish.h"
#include "activities/minigames/stupidfish/stupid_fish_controller.h"
#include "activities/minigames/stupidfish/stupid_fish_eye.h"
#include "activities/minigames/stupidfish/stupid_fish_game_manager.h"
#include "base/shell/managers/asset_folder.h"
#include "base/ui/text/text_glyph_preloader.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_build.h"

namespace StupidFishGame {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

using MiniGame::SceneParts::AddImage;
using MiniGame::SceneParts::AddLeaderboardsButton;
using MiniGame::SceneParts::AddLevelRow;
using MiniGame::SceneParts::AddSpriteButton;
using MiniGame::SceneParts::DialogFrame;

// The platform lies far from the main scene's world, where only the game's camera looks.
const Vector3 fieldCentre{0, 4000, 0};
// Depths are offsets from fieldCentre along z, and the camera looks from negative z, so a smaller
// value is nearer to it: barriers at -1 lie in front of the platform at 2.
constexpr float barrierDepth = -1.0f;
constexpr float platformDepth = 2.0f;
// The coins come at depth -20 (in front of the fish and barriers): the camera stands behind them.
constexpr float cameraDepth = -30.0f;
const Color ink(0.30f, 0.20f, 0.55f, 1);

std::shared_ptr<engine::Sprite> Art(const char* name) {
    return AssetFolder::LoadSprite(name).sprite;
}

// Adds a child with a sprite, placed and scaled relative to its parent. Higher orders draw over
// lower ones, and the pieces share one scale: platform 0, shadow 1, barrier 3, tail and fins 4,
// body 5, sclera 7, pupil 8, lids 9.
engine::SpriteRenderer& AddSprite(GameObject& parent, const char* name, const char* art, Vector3 position,
                                  Vector3 scale, int order) {
    GameObject& object = GameObject::Create(name, &parent.transform());
    object.transform().setLocalPosition(position);
    object.transform().setLocalScale(scale);
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = Art(art);
    renderer.sortingOrder = order;
    return renderer;
}

// ---- Templates

void BuildEye(GameObject& root) {
    auto& eye = root.AddComponent<EyeScript>();
    // EyeScript::Awake takes its transforms from these renderers, so they are set here in the
    // template.
    eye.scleraRenderer = AddSprite(root, "Sclera", "stupidfish/sclera", Vector3(0, 0, 0), Vector3(1), 7);
    eye.pupilRenderer =
        AddSprite(root, "Pupil", "stupidfish/pupil", Vector3(0.08f, 0, -0.01f), Vector3(1), 8);
    GameObject& lids = GameObject::Create("Eyelids", &root.transform());
    lids.transform().setLocalPosition(Vector3(0, 0, -0.02f));
    // Renderer and filter sit on the same object because EyeScript looks for the filter beside the
    // renderer. The filter gets no mesh here, as the master eye makes one in Start, and the
    // material is the pattern that a master copies.
    auto& renderer = lids.AddComponent<engine::MeshRenderer>();
    renderer.setSharedMaterial(engine::Material::Create("Unlit/Color"));
    renderer.sortingOrder = 9;
    lids.AddComponent<engine::MeshFilter>();
    eye.eyelidRenderer = renderer;
    // At rest the upper lid covers the top quarter of the eye and the lower lid the bottom tenth.
    eye.upperEyelidOpenHeight = 0.25f;
    eye.lowerEyelidOpenHeight = 0.1f;
}

void BuildFish(GameObject& root) {
    root.transform().setLocalScale(Vector3(0.9f, 0.9f, 1));
    root.AddComponent<engine::AudioSource>();
    // The field is seen from above, so gravity is off; with it the fish would slide towards the
    // bottom of the screen. The drags wear down speed and spin with time.
    root.AddComponent<engine::Rigidbody2D>(
        engine::Rigidbody2DDef{.mass = 10.0f, .drag = 2.0f, .angularDrag = 4.0f, .gravityScale = 0.0f});
    root.AddComponent<engine::CircleCollider2D>(engine::CircleCollider2DDef{.radius = 0.3f});
    auto& fish = root.AddComponent<StupidFish>();
    fish.shadowSpriteRenderer = AddSprite(root, "Shadow", "stupidfish/shadow", Vector3(0.08f, -0.12f, 0.5f),
                                          Vector3(1.0f, 1.0f, 1), 1);
    fish.shadow = fish.shadowSpriteRenderer->transform();
    // The fish faces along +x: the tail is at negative x, and the left fin at positive y.
    fish.tailFin = AddSprite(root, "Tail", "stupidfish/tail", Vector3(-0.42f, 0, 0.02f), Vector3(0.8f), 4);
    fish.leftFin =
        AddSprite(root, "LeftFin", "stupidfish/fin", Vector3(-0.02f, 0.26f, 0.03f), Vector3(0.7f), 4);
    fish.rightFin =
        AddSprite(root, "RightFin", "stupidfish/fin", Vector3(-0.02f, -0.26f, 0.03f), Vector3(0.7f), 4);
    fish.mainBody = AddSprite(root, "Body", "stupidfish/body0", Vector3(0, 0, 0), Vector3(1), 5);
    fish.fishSkins = {Art("stupidfish/body0"), Art("stupidfish/body1")};
    fish.fishColors = {Color(1.0f, 0.55f, 0.15f, 1), Color(0.95f, 0.85f, 0.2f, 1),
                       Color(0.35f, 0.75f, 0.95f, 1), Color(0.85f, 0.4f, 0.85f, 1),
                       Color(0.45f, 0.85f, 0.45f, 1)};
    fish.hitSounds = {AssetFolder::LoadClip("stupidfish/hit")};
    fish.dieSounds = {AssetFolder::LoadClip("stupidfish/die")};
    // A template name, not an object, so the eye template has to be registered before a fish makes
    // its eyes.
    fish.eyePrefab = eyeTemplate;
}

void BuildBarrier(GameObject& root) {
    root.transform().setLocalScale(Vector3(1.1f, 1.1f, 1));
    root.AddComponent<engine::AudioSource>();
    root.AddComponent<engine::CircleCollider2D>(engine::CircleCollider2DDef{.radius = 0.45f});
    auto& sprite = root.AddComponent<engine::SpriteRenderer>();
    sprite.sprite = Art("stupidfish/barrier");
    sprite.sortingOrder = 3;
    auto& barrier = root.AddComponent<GroundBarrier>();
    barrier.beginSounds = {AssetFolder::LoadClip("stupidfish/barrier")};
}

// The shared builders take this game's sizes, colours or anchors as extra arguments, while a
// template builder gets just the root; this wrapper and the next two bridge that difference.
void BuildCoin(GameObject& root) {
    MiniGame::SceneParts::BuildCoin(root, 0.45f, 1, 12);
}

void BuildEndScreen(GameObject& root) {
    MiniGame::SceneParts::BuildEndScreen(root, ink, "stupidfish/body0", Color(1.0f, 0.55f, 0.15f, 1));
}

void BuildWaitPanel(GameObject& root) {
    MiniGame::SceneParts::BuildWaitPanel(root, {0.3f, 0.4f}, {0.7f, 0.6f});
}

void BuildLifeMarker(GameObject& root) {
    // Anchored to the parent's full height but to no width; with zero size added, the width starts
    // at 0.
    auto& rt = ui::Place(root, {0, 0}, {0, 1});
    rt.setSizeDelta({0, 0});
    AddImage(root, "stupidfish/body0", Color(1.0f, 0.55f, 0.15f, 1)).preserveAspect = true;
    root.AddComponent<MiniGame::MiniGameLifeMarker>();
}

// ---- The scene

struct LevelTuning {
    // Becomes the level's leaderboard key, so renaming it points the level at another board.
    const char* key;
    const char* title;
    const char* description;
    float speed, rotateSpeed;
    int lives, fish;
    // Seconds of round time between two joining fish: over a minute, 10 brings six more fish and 5
    // brings twelve.
    float newFishSeconds;
};

// A row's position becomes its level number, so the order matters. Adding or removing a row calls
// for the same change to the level count in BuildHomeScreen, and the controller's coin settings
// cover four levels.
const LevelTuning levelTunings[] = {
    {"easy", "Easy", "Three fish, slow", 1.0f, 0.5f, 3, 3, 10},
    {"medium", "Medium", "Four fish, quicker", 1.3f, 0.6f, 3, 4, 8},
    {"hard", "Hard", "Five fish, fast", 1.6f, 0.7f, 3, 5, 6},
    {"expert", "Expert", "Six fish, very fast", 2.0f, 0.8f, 3, 6, 5},
};

// The rows run downwards from 0.83 in steps of 0.16, so their tops are at 0.83, 0.67, 0.51 and
// 0.35; with a height of 0.14 the last ends at 0.21, clear of the leaderboard button's top at
// 0.15. A fifth row would start at 0.19 and run into that button.
void BuildHomeScreen(GameObject& contents, StupidFishGameManager& manager) {
    MiniGame::SceneParts::BuildHomeScreen(contents, manager.gameName,
                                          {.boxMin = {0.2f, 0.08f},
                                           .boxMax = {0.8f, 0.92f},
                                           .titleMin = {0.05f, 0.85f},
                                           .titleMax = {0.95f, 0.97f},
                                           .titleColor = ink,
                                           .levels = 4,
                                           .firstTop = 0.83f,
                                           .rowStep = 0.16f,
                                           .rowHeight = 0.14f,
                                           .leaderboardsMin = {0.3f, 0.03f},
                                           .leaderboardsMax = {0.7f, 0.15f}});
}

void BuildTutorial(GameObject& contents, StupidFishController& controller) {
    // No shade behind the tutorial: taps beside its box raise barriers on the empty platform.
    controller.tutorialScreen = MiniGame::SceneParts::BuildTutorial(
        contents, {{"Tap the platform to raise a barrier. Keep the fish from swimming off the edge!"}});
}

// The corners min and max are fractions of the HUD, with y growing upwards: the score label from
// (0.02, 0.9) to (0.3, 0.99) takes 28% of the width and 9% of the height at the top left.
ui::Text& HudLabel(GameObject& hud, const char* name, Vector2 min, Vector2 max, const char* text,
                   ui::TextAnchor alignment) {
    ui::Text& label = ui::AddLabel(ui::Child(hud, name, min, max), text,
                                   {.size = 30, .color = Color::white(), .alignment = alignment});
    label.gameObject().AddComponent<TextGlyphPreloader>().setDelayPreload(true);
    return label;
}

}  // namespace

MiniGame::MiniGameEntry ListEntry() {
    return MiniGame::WithSettingsClass<StupidFishController::StupidFishSettings>(
        {.id = gameId, .name = "StupidFish", .sceneName = "StupidFish", .title = "Vevidi Zaru"});
}

void Register() {
    RegisterScene();
    MiniGame::MiniGameList::Add(ListEntry());
}

// Registers builders, not objects; the objects are made when a template or the scene is asked for.
// The same name constants go into the prefab fields elsewhere in the code, which keeps both ends
// matched. Another sceneName changes the scene's name but not those of the templates.
void RegisterScene(const std::string& sceneName) {
    engine::Templates::Register(fishTemplate, BuildFish);
    engine::Templates::Register(eyeTemplate, BuildEye);
    engine::Templates::Register(barrierTemplate, BuildBarrier);
    engine::Templates::Register(coinTemplate, BuildCoin);
    engine::Templates::Register(endScreenTemplate, BuildEndScreen);
    engine::Templates::Register(waitPanelTemplate, BuildWaitPanel);
    engine::Templates::Register(lifeMarkerTemplate, BuildLifeMarker);
    engine::SceneManager::Register(sceneName, BuildScene);
}

void BuildScene(engine::Scene& scene) {
    GameObject& root = scene.CreateObject("StupidFishGame");
    // Kept inactive while being built, so that waking waits for the end: the manager's Awake
    // copies _initGameLevels, which is still empty here.
    root.SetActive(false);
    auto& manager = root.AddComponent<StupidFishGameManager>();
    manager.gameName = "Vevidi Zaru";
    manager.miniGameId = gameId;
    manager.analyticsGameID = "StupidFish";
    manager.leaderboardGameID = "StupidFish";
    manager.hasSeenTutorialKey = "StupidFish.seentutorial";
    manager.endScreenPrefab = endScreenTemplate;
    manager.waitPanelPrefab = waitPanelTemplate;
    manager.leaderboardPrefab = MiniGame::LeaderboardTemplates::leaderboard;
    manager.selectLeaderboardPrefab = MiniGame::LeaderboardTemplates::selectLeaderboard;
    for (const LevelTuning& tuning : levelTunings) {
        auto level = std::make_shared<StupidFishLevelInfo>();
        // The list's size before the push gives the number: 0 for easy up to 3 for expert.
        level->setLevelNumber(int(manager._initGameLevels.size()));
        level->setLeaderboardKey(tuning.key);
        level->setTitle(tuning.title);
        level->setDescription(tuning.description);
        level->setIcon(Art("stupidfish/body0"));
        level->fishSpeed = tuning.speed;
        level->fishRotateSpeed = tuning.rotateSpeed;
        level->numStartingLives = tuning.lives;
        level->numStartingFish = tuning.fish;
        level->secondsBetweenNewFish = tuning.newFishSeconds;
        manager._initGameLevels.push_back(level);
    }

    GameObject& cameraObject = GameObject::Create("GameCamera", &root.transform());
    cameraObject.transform().setPosition(fieldCentre + Vector3(0, 0, cameraDepth));
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    // Half the height of the view, so the camera starts out showing 10 units from top to bottom,
    // against a platform 6 units high.
    camera.orthographicSize = 5;
    camera.depth = 50;
    camera.backgroundColor = Color(0.16f, 0.42f, 0.62f, 1);
    manager.camera = camera;

    GameObject& field = GameObject::Create("Field", &root.transform());
    field.transform().setPosition(fieldCentre);
    GameObject& platform = GameObject::Create("Platform", &field.transform());
    platform.transform().setPosition(fieldCentre + Vector3(0, 0, platformDepth));
    // A trigger detects overlaps without pushing, so fish can swim over the platform; a solid box
    // would shove them out.
    auto& ground = platform.AddComponent<engine::BoxCollider2D>(
        engine::BoxCollider2DDef{.size = Vector2(8, 6), .isTrigger = true});
    auto& platformSprite = platform.AddComponent<engine::SpriteRenderer>();
    platformSprite.sprite = Art("stupidfish/platform");
    platformSprite.sortingOrder = 0;
    GameObject& items = GameObject::Create("Items", &field.transform());

    GameObject& canvasObject = GameObject::Create("Canvas", &root.transform());
    ui::RectTransform::Of(canvasObject);
    canvasObject.AddComponent<ui::Canvas>().setSortingOrder(500);
    manager.mainCanvas = canvasObject.GetComponent<ui::Canvas>();
    // Later siblings draw over earlier ones, so the Contents child, added last, puts the tutorial
    // and home screen over this HUD.
    GameObject& hud = ui::FillChild(canvasObject, "Hud");

    GameObject& controllerObject = GameObject::Create("Controller", &root.transform());
    for (int i = 0; i < 4; ++i) controllerObject.AddComponent<engine::AudioSource>();
    auto& controller = controllerObject.AddComponent<StupidFishController>();
    controller.fishPrefab = fishTemplate;
    controller.coinPrefab = coinTemplate;
    controller.coinTag = "MiniGameCoin";
    controller.groundBarrierPrefabs = {barrierTemplate};
    // World depth, here 0 - 1 = -1, with one entry for each name in groundBarrierPrefabs; extend
    // both lists together.
    controller.groundBarrierDepths = {fieldCentre.z + barrierDepth};
    controller.groundCollider = ground;
    controller.itemsContainer = items.transform();
    controller.newRecordAudio = AssetFolder::LoadClip("stupidfish/record");
    controller.endGameAudio = AssetFolder::LoadClip("stupidfish/end");
    controller.gameWarningAudio = AssetFolder::LoadClip("stupidfish/warning");
    controller.scoreIncreaseAudio = AssetFolder::LoadClip("stupidfish/score");
    controller.coinAudio = AssetFolder::LoadClip("minigames/coin");

    controller.scoreText =
        HudLabel(hud, "ScoreText", {0.02f, 0.9f}, {0.3f, 0.99f}, "Score: 0", ui::TextAnchor::MiddleLeft);
    controller.recordText =
        HudLabel(hud, "RecordText", {0.3f, 0.9f}, {0.7f, 0.99f}, "", ui::TextAnchor::MiddleCenter);
    controller.coinsText =
        HudLabel(hud, "CoinsText", {0.86f, 0.9f}, {0.98f, 0.99f}, "0", ui::TextAnchor::MiddleRight);
    GameObject& coinIcon = ui::Child(hud, "CoinIcon", {0.8f, 0.905f}, {0.86f, 0.985f});
    ui::Image& coinImage = AddImage(coinIcon, "minigames/coin");
    coinImage.preserveAspect = true;
    // Decoration takes no taps, so that they reach what lies below.
    coinImage.raycastTarget = false;
    controller.timeRemainingText =
        HudLabel(hud, "TimeText", {0.02f, 0.82f}, {0.14f, 0.9f}, "2.0", ui::TextAnchor::MiddleLeft);
    GameObject& sliderObject = ui::Child(hud, "TimeSlider", {0.14f, 0.845f}, {0.4f, 0.875f});
    AddImage(sliderObject, nullptr, Color(0, 0, 0, 0.35f)).raycastTarget = false;
    GameObject& fillArea = ui::FillChild(sliderObject, "Fill Area");
    GameObject& fill = ui::FillChild(fillArea, "Fill");
    AddImage(fill, nullptr, Color(1.0f, 0.85f, 0.3f, 1)).raycastTarget = false;
    auto& slider = sliderObject.AddComponent<ui::Slider>();
    slider.fillRect = ui::RectTransform::Of(fill);
    slider.setInteractable(false);
    controller.timeSlider = slider;
    GameObject& overlay = ui::Child(hud, "OverlayText", {0.1f, 0.03f}, {0.9f, 0.1f});
    controller.playgroundOverlayText =
        ui::AddLabel(overlay, "Tap to raise barriers and keep the fish on the platform!",
                     {.size = 26, .color = Color(1, 1, 1, 0.9f)});
    GameObject& markers = ui::Child(hud, "LifeMarkers", {0.7f, 0.82f}, {0.98f, 0.9f});
    // Width is left to each marker, and the row is packed against the right edge with gaps of 6.
    auto& row = ui::AddHorizontalStack(markers, {.spacing = 6, .alignment = ui::TextAnchor::MiddleRight});
    row.childControlWidth = false;
    row.childForceExpandWidth = false;
    controller.lifeMarkerContainer = ui::RectTransform::Of(markers);
    controller.lifeMarkerPrefab = lifeMarkerTemplate;
    // The button's callback holds a Ref instead of a raw pointer, so a press after the controller
    // is gone finds null and does nothing.
    engine::Ref<StupidFishController> pausing(controller);
    controller.menu = MiniGame::SceneParts::BuildRoundMenu(
        hud, {0, 0.7f}, {0.05f, 0.8f}, 0.12f,
        [pausing] {
            if (StupidFishController* c = pausing.get()) c->TogglePause();
        },
        manager);
    // The screen area for the platform, 84% of the HUD's width and 68% of its height, between the
    // hint below, which ends at 0.1, and the time and life displays above, which start at 0.82.
    GameObject& target = ui::Child(hud, "GroundTargetPosition", {0.08f, 0.12f}, {0.92f, 0.8f});
    AddImage(target, nullptr, Color(1, 1, 1, 0.2f));
    controller.groundTargetPosition = ui::RectTransform::Of(target);

    GameObject& countdownObject = ui::FillChild(hud, "Countdown");
    auto& countdown = countdownObject.AddComponent<MiniGame::MiniGameCountdown>();
    // Made before the number, so that the number draws on top of it.
    GameObject& backdrop = ui::Child(countdownObject, "Backdrop", {0.35f, 0.35f}, {0.65f, 0.65f});
    countdown.background = AddImage(backdrop, nullptr, Color(0, 0, 0, 0.4f));
    countdown.background->raycastTarget = false;
    countdown.text =
        ui::AddLabel(ui::FillChild(countdownObject, "Number"), "", {.size = 120, .color = Color::white()});
    countdown.countdownStartAudio = AssetFolder::LoadClip("minigames/countdown");
    countdown.countdownGoAudio = AssetFolder::LoadClip("minigames/countdown_go");
    countdownObject.SetActive(false);
    controller.countdown = countdown;

    GameObject& contents = ui::FillChild(canvasObject, "Contents");
    manager.contents = ui::RectTransform::Of(contents);
    BuildTutorial(contents, controller);
    BuildHomeScreen(contents, manager);

    // Waking starts here, once levels, references and screens are in place; turning the root on
    // earlier would leave the manager without its levels and controller fields unset.
    root.SetActive(true);
}

}  // namespace StupidFishGame
