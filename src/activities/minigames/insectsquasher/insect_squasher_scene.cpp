/*
 * Builds the whole game in code: it registers the templates by name and a function that fills the
 * scene when it is loaded. BuildScene makes one inactive root, hangs the manager, camera,
 * controller, fields and canvas under it, links them through their public members, and activates
 * the root last. The level plans are plain data that BuildField turns into snails, pebbles, a
 * boundary box and fallback spots. Everything in the world is placed about gameOrigin, so a new
 * piece needs that offset too.
 */
#include "activities/minigames/insectsquasher/insect_squasher_scene.h"

#include <memory>
#include <vector>

#include "activities/minigames/insectsquasher/insect_squasher_controller.h"
#include "activities/minigames/insectsquasher/insect_squasher_field.h"
#include "activities/minigames/insectsquasher/insect_squasher_game_manager.h"
#include "activities/minigames/mini_game_dialogs.h"
#include "activities/minigames/mini_game_leaderboard_templates.h"
#include "activities/minigames/mini_game_menu.h"
#include "activities/minigames/mini_game_round_pieces.h"
#include "activities/minigames/mini_game_scene_parts.h"
#include "activities/minigames/mini_game_tutorial.h"
#include "activities/toys/aquarium/snail/snail_item.h"
#include "activities/toys/snail_items.h"
#include "activities/toys/wildlife/insect_templates.h"
#include "base/shell/managers/asset_folder.h"
#include "base/ui/text/text_glyph_preloader.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_build.h"
#include "world/amoeba/behaviour/path_finder.h"
#include "world/care/care_template_parts.h"

namespace InsectSquasherGame {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

using MiniGame::SceneParts::AddImage;
using MiniGame::SceneParts::AddLeaderboardsButton;
using MiniGame::SceneParts::AddLevelRow;
using MiniGame::SceneParts::DialogFrame;

// The game is laid out about this point, far from the playground's world.
const Vector3 gameOrigin{0, -9000, 0};
// The fields' designed extent in world units, at the insects' playground size.
const Vector2 fieldSize{180, 100};
const Color ink(0.22f, 0.38f, 0.16f, 1);

std::shared_ptr<engine::Sprite> Art(const char* name) {
    return AssetFolder::LoadSprite(name).sprite;
}

// Falls back to layer 2 when the name is unknown. The result must not be negative, because it is
// also used as a shift count for the controller's layer mask.
int IgnoredLayer() {
    const int layer = engine::Layers::NameToLayer("Ignore Raycast");
    return layer >= 0 ? layer : 2;
}

// ---- Templates

void BuildCoin(GameObject& root) {
    MiniGame::SceneParts::BuildCoin(root, 5, 9, 30);
}

void BuildEndScreen(GameObject& root) {
    MiniGame::SceneParts::BuildEndScreen(root, ink, "insectsquasher/life");
}

void BuildWaitPanel(GameObject& root) {
    MiniGame::SceneParts::BuildWaitPanel(root, {0.3f, 0.4f}, {0.7f, 0.6f});
}

void BuildLifeMarker(GameObject& root) {
    auto& rt = ui::Place(root, {0, 0}, {0, 1});
    rt.setSizeDelta({0, 0});
    AddImage(root, "insectsquasher/life").preserveAspect = true;
    root.AddComponent<MiniGame::MiniGameLifeMarker>();
}

// ---- Fields

struct Piece {
    enum class Kind { MasterSnail, Snail, Pebble } kind;
    // From the field's centre, as fractions of its size.
    Vector2 at;
    // In degrees about the z axis. BuildField passes it on for snails only, so pebbles leave it
    // out.
    float angle = 0;
};

// The plans are filled in by position, so a member added or moved here means changing each entry
// of LevelPlans to match.
struct LevelPlan {
    const char* key;
    const char* title;
    const char* description;
    float initialGenerationTime, deltaGenerationTime, minGenerationTime;
    int insectsPerGeneration, maxInsects;
    std::vector<Piece> pieces;
};

using Kind = Piece::Kind;

// The order of the plans decides the level numbers: easy is 0, medium 1 and hard 2. Each plan has
// one master snail, which the field's Awake makes the others follow.
const std::vector<LevelPlan>& LevelPlans() {
    // The descriptions repeat some of the figures in words: "six may crawl" goes with a maxInsects
    // of 6, and "Two insects a wave" with an insectsPerGeneration of 2. Change them together.
    static const std::vector<LevelPlan> plans = {
        {"easy",
         "Easy",
         "One insect at a time",
         1,
         0.05f,
         0.5f,
         1,
         5,
         {{Kind::MasterSnail, {-0.25f, 0.15f}, 20},
          {Kind::Snail, {0.2f, -0.2f}, 200},
          {Kind::Pebble, {0.32f, 0.25f}},
          {Kind::Pebble, {-0.35f, -0.3f}}}},
        {"medium",
         "Medium",
         "Quicker waves, six may crawl",
         0.9f,
         0.05f,
         0.4f,
         1,
         6,
         {{Kind::MasterSnail, {0, 0.2f}, 90},
          {Kind::Snail, {-0.3f, -0.15f}, 10},
          {Kind::Snail, {0.3f, -0.15f}, 170},
          {Kind::Pebble, {-0.38f, 0.3f}},
          {Kind::Pebble, {0.38f, 0.3f}},
          {Kind::Pebble, {0, -0.32f}}}},
        {"hard",
         "Hard",
         "Two insects a wave",
         1,
         0.05f,
         0.6f,
         2,
         8,
         {{Kind::MasterSnail, {0.15f, 0}, 180},
          {Kind::Snail, {-0.2f, 0.25f}, 0},
          {Kind::Snail, {-0.25f, -0.25f}, 45},
          {Kind::Snail, {0.35f, 0.3f}, 270},
          {Kind::Pebble, {-0.4f, 0}},
          {Kind::Pebble, {0.4f, -0.3f}},
          {Kind::Pebble, {0, 0.35f}},
          {Kind::Pebble, {0, -0.35f}}}},
    };
    return plans;
}

// A snail of the snail toy's kind that wanders inside the field; a master leads the others.
void BuildSnail(GameObject& field, bool master, Vector3 world, float angle) {
    const float scale = master ? 1.8f : 1.0f;
    GameObject& object = GameObject::Create(master ? "MasterSnail" : "Snail", &field.transform());
    object.transform().setPosition(world);
    object.transform().setLocalEulerAngles(Vector3(0, 0, angle));
    object.transform().setLocalScale(Vector3(scale, scale, 1));
    // The figure grows with the snail's area: 4 for an ordinary snail and 4 * 1.8 * 1.8 = 12.96
    // for the master.
    auto& body = CareItems::FloatingBody(object, 4 * scale * scale, 30, 30);
    object.AddComponent<engine::CircleCollider2D>().setRadius(3.2f);
    object.AddComponent<PathFinder>();
    auto& snail = object.AddComponent<SnailItem>();
    // The snail is given the body made above, so both names refer to the same one.
    snail.rb = &body;
    snail._isMasterSnail = master;
    // The game's own taps squash insects; the snails take none.
    snail.usesTouchHandler = false;
    const Vector2 centre(gameOrigin.x, gameOrigin.y);
    // The bounds are world coordinates, 0.4 of the field's size to each side of the centre: x from
    // -72 to 72 and y from -9040 to -8960. That keeps them a tenth of the field's size inside each
    // edge.
    snail.bottomLeftBounds = centre - fieldSize * 0.4f;
    snail.topRightBounds = centre + fieldSize * 0.4f;
    snail.boundsShrink = 0;
    SnailItems::BuildSnailParts(object, snail);
}

// A pebble: a decoration with a body that is no playground item; it stays when the field shrinks.
void BuildPebble(GameObject& field, Vector3 world) {
    // No Rigidbody2D or PlaygroundItem is added here, so those two references of its FieldItem
    // stay empty, and ResetItem merely puts the pebble back in its place and activates it.
    GameObject& object = GameObject::Create("Pebble", &field.transform());
    object.transform().setPosition(world);
    object.AddComponent<engine::CircleCollider2D>().setRadius(5);
    // The picture sits on a child of its own, so that its scale of about 17.2 does not enlarge the
    // collider too. With a radius of 5 the collider ends half a unit inside the edge of the 11
    // unit picture.
    GameObject& look = GameObject::Create("Look", &object.transform());
    // The art is 64 pixels across at 100 to the unit; the pebble is 11 units across.
    look.transform().setLocalScale(Vector3(11 / 0.64f, 11 / 0.64f, 1));
    auto& sprite = look.AddComponent<engine::SpriteRenderer>();
    sprite.sprite = Art("insectsquasher/pebble");
    sprite.sortingOrder = 2;
}

// Expects the scene's root to be inactive still, since the field's Awake has to find the pieces,
// the boundary box and the fallback spots already in place. The caller keeps the returned field in
// its level.
InsectSquasherField& BuildField(GameObject& parent, const LevelPlan& plan) {
    GameObject& root = GameObject::Create(std::string("Field") + plan.title, &parent.transform());
    // The root is placed before its children, which are given world positions; moving it
    // afterwards would carry them along.
    root.transform().setPosition(gameOrigin);
    auto& field = root.AddComponent<InsectSquasherField>();
    for (const Piece& piece : plan.pieces) {
        // The easy level's master snail at (-0.25, 0.15) lands 45 units left of the centre and 15
        // above it, at (-45, -8985).
        const Vector3 world = gameOrigin + Vector3(piece.at.x * fieldSize.x, piece.at.y * fieldSize.y, 0);
        if (piece.kind == Kind::Pebble)
            BuildPebble(root, world);
        else
            BuildSnail(root, piece.kind == Kind::MasterSnail, world, piece.angle);
    }
    GameObject& bounds = GameObject::Create("Boundaries", &root.transform());
    // Without this tag Awake would take the box for a field item and reset it along with the toys.
    bounds.setTag(field.miniGameMarkerTag);
    // The controller's ignoreLayersForInsectPlacement is built from this same layer, so the two
    // have to stay in step.
    bounds.setLayer(IgnoredLayer());
    // A trigger, so that the pieces lying inside the box are not pushed out of it. SetupCamera
    // reads its size to work out the zoom.
    field.boundaries = bounds.AddComponent<engine::BoxCollider2D>(
        engine::BoxCollider2DDef{.size = fieldSize, .isTrigger = true});
    // Fractions of the field's size again: 54 units left and right of the centre, then 30 above
    // and below it. GetFallbackPosition hands them out in this order.
    const Vector2 spots[] = {{-0.3f, 0}, {0.3f, 0}, {0, 0.3f}, {0, -0.3f}};
    for (size_t i = 0; i < std::size(spots); ++i) {
        GameObject& spot = GameObject::Create("Fallback" + std::to_string(i), &root.transform());
        spot.setTag(field.miniGameMarkerTag);
        spot.transform().setPosition(gameOrigin +
                                     Vector3(spots[i].x * fieldSize.x, spots[i].y * fieldSize.y, 0));
        field.fallbackPositions.emplace_back(spot.transform());
    }
    return field;
}

// The four walls all start as the same one by one box at the origin; as built here they enclose
// nothing until they are moved and sized. A side of 1 lets the wall's scale serve directly as its
// length.
engine::BoxCollider2D& Wall(GameObject& parent, const char* name) {
    GameObject& wall = GameObject::Create(name, &parent.transform());
    wall.transform().setPosition(gameOrigin);
    return wall.AddComponent<engine::BoxCollider2D>(engine::BoxCollider2DDef{.size = Vector2(1, 1)});
}

// ---- Screens

void BuildHomeScreen(GameObject& contents, InsectSquasherGameManager& manager) {
    // Reads the game's name from the manager, so BuildScene has to set gameName before calling
    // this.
    MiniGame::SceneParts::BuildHomeScreen(contents, manager.gameName, {.titleColor = ink});
}

void BuildTutorial(GameObject& contents, InsectSquasherController& controller) {
    // The controller keeps the built screen, so it must exist before the tutorial is made.
    controller.tutorialScreen = MiniGame::SceneParts::BuildTutorial(
        contents, {{"Tap the insects to squash them. Don't let too many crawl about the field!"}});
}

// The two corners are fractions of the HUD's rectangle, so the labels keep their share of the
// screen at other sizes.
ui::Text& HudLabel(GameObject& hud, const char* name, Vector2 min, Vector2 max, const char* text,
                   ui::TextAnchor alignment) {
    ui::Text& label = ui::AddLabel(ui::Child(hud, name, min, max), text,
                                   {.size = 30, .color = Color::white(), .alignment = alignment});
    // A label must not catch the taps that are meant for the insects beneath it.
    label.raycastTarget = false;
    label.gameObject().AddComponent<TextGlyphPreloader>().setDelayPreload(true);
    return label;
}

}  // namespace

// The id is the one BuildScene gives the manager, and sceneName has to equal the default name of
// RegisterScene, which is what Register uses; otherwise the list would point to a scene that was
// not registered.
MiniGame::MiniGameEntry ListEntry() {
    return MiniGame::WithSettingsClass<InsectSquasherController::InsectSquasherSettings>(
        {.id = gameId,
         .name = "InsectSquasher",
         .sceneName = "InsectSquasher",
         .title = "Dovora Rarezava",
         .squashesInsects = true});
}

// The scene is registered before the game is listed, so the list's entry does not name a scene
// still to come.
void Register() {
    RegisterScene();
    MiniGame::MiniGameList::Add(ListEntry());
}

void RegisterScene(const std::string& sceneName) {
    // The controller's insectPrefabs name insects by their SKU, so their templates are registered
    // together with the game's own.
    InsectTemplates::Register();
    // Only the builder is handed over under its name. The manager and the controller hold that
    // name, not an object, so a renamed template must be registered under the same constant they
    // use.
    engine::Templates::Register(coinTemplate, BuildCoin);
    engine::Templates::Register(endScreenTemplate, BuildEndScreen);
    engine::Templates::Register(waitPanelTemplate, BuildWaitPanel);
    engine::Templates::Register(lifeMarkerTemplate, BuildLifeMarker);
    engine::SceneManager::Register(sceneName, BuildScene);
}

void BuildScene(engine::Scene& scene) {
    GameObject& root = scene.CreateObject("InsectSquasherGame");
    // The root stays inactive while its parts are put together, so that no Awake runs on a half
    // built scene. The manager's Awake copies _initGameLevels, which is filled further down, and
    // each field's Awake collects its children.
    root.SetActive(false);
    auto& manager = root.AddComponent<InsectSquasherGameManager>();
    manager.gameName = "Dovora Rarezava";
    manager.miniGameId = gameId;
    manager.analyticsGameID = "InsectSquasher";
    manager.leaderboardGameID = "InsectSquasher";
    manager.hasSeenTutorialKey = "InsectSquasher.seentutorial";
    manager.endScreenPrefab = endScreenTemplate;
    manager.waitPanelPrefab = waitPanelTemplate;
    manager.leaderboardPrefab = MiniGame::LeaderboardTemplates::leaderboard;
    manager.selectLeaderboardPrefab = MiniGame::LeaderboardTemplates::selectLeaderboard;

    GameObject& cameraObject = GameObject::Create("GameCamera", &root.transform());
    // The camera stands 100 units in front of the fields, while the ground lies 20 units behind
    // them.
    cameraObject.transform().setPosition(gameOrigin + Vector3(0, 0, -100));
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    // Only the starting zoom: the field's SetupCamera divides this value by the fit it works out.
    camera.orthographicSize = 60;
    camera.depth = 50;
    camera.backgroundColor = Color(0.38f, 0.62f, 0.27f, 1);
    // The fields reach the camera through the manager, and SetupCamera does nothing while this is
    // unset.
    manager.camera = camera;

    GameObject& controllerObject = GameObject::Create("Controller", &root.transform());
    controllerObject.transform().setPosition(gameOrigin);
    for (int i = 0; i < 4; ++i) controllerObject.AddComponent<engine::AudioSource>();
    auto& controller = controllerObject.AddComponent<InsectSquasherController>();
    controller.gameEndAudio = AssetFolder::LoadClip("insectsquasher/end");
    controller.newRecordAudio = AssetFolder::LoadClip("insectsquasher/record");
    controller.coinAudio = AssetFolder::LoadClip("minigames/coin");
    controller.insectGenerateClips = {AssetFolder::LoadClip("insectsquasher/arrive0"),
                                      AssetFolder::LoadClip("insectsquasher/arrive1")};
    controller.insectPrefabs = {std::string(InsectTemplates::MpomopoplSKU),
                                std::string(InsectTemplates::ImpapopoplSKU)};
    controller.coinPrefab = coinTemplate;
    controller.insectLayerMask = ~0u;
    // A mask with one bit for the layer of the ground and of the boundary boxes. With the fallback
    // layer 2 it is 1 << 2, which is 4.
    controller.ignoreLayersForInsectPlacement = 1u << unsigned(IgnoredLayer());
    controller.initialField = 0;

    // The meadow under the whole view, and the walls around the marked rectangle.
    GameObject& groundObject = GameObject::Create("Ground", &root.transform());
    groundObject.setLayer(IgnoredLayer());
    groundObject.transform().setPosition(gameOrigin + Vector3(0, 0, 20));
    // A trigger like the boundary boxes, so the ground pushes nothing that lies over it.
    controller.ground = groundObject.AddComponent<engine::BoxCollider2D>(
        engine::BoxCollider2DDef{.size = Vector2(3.2f, 2.0f), .isTrigger = true});
    auto& meadow = groundObject.AddComponent<engine::SpriteRenderer>();
    meadow.sprite = Art("insectsquasher/ground");
    // Well below the pebbles' order of 2, so the meadow is drawn behind them.
    meadow.sortingOrder = -10;
    GameObject& walls = GameObject::Create("Walls", &root.transform());
    controller.leftWallCollider = Wall(walls, "LeftWall");
    controller.rightWallCollider = Wall(walls, "RightWall");
    controller.topWallCollider = Wall(walls, "TopWall");
    controller.bottomWallCollider = Wall(walls, "BottomWall");

    GameObject& fields = GameObject::Create("Fields", &root.transform());
    for (const LevelPlan& plan : LevelPlans()) {
        auto level = std::make_shared<InsectSquasherLevelInfo>();
        // The list's size before the push is the new level's index: 0, 1, then 2.
        // GetInsectSquasherLevelInfo looks levels up by index, so the number and the place in the
        // list should agree.
        level->setLevelNumber(int(manager._initGameLevels.size()));
        level->setLeaderboardKey(plan.key);
        level->setTitle(plan.title);
        level->setDescription(plan.description);
        level->setIcon(Art("insectsquasher/life"));
        level->initialGenerationTime = plan.initialGenerationTime;
        level->deltaGenerationTime = plan.deltaGenerationTime;
        level->minGenerationTime = plan.minGenerationTime;
        level->insectsPerGeneration = plan.insectsPerGeneration;
        level->maxInsects = plan.maxInsects;
        level->field = BuildField(fields, plan);
        // The list shares ownership of the level, while the field belongs to the scene under
        // "Fields".
        manager._initGameLevels.push_back(level);
    }

    GameObject& canvasObject = GameObject::Create("Canvas", &root.transform());
    ui::RectTransform::Of(canvasObject);
    canvasObject.AddComponent<ui::Canvas>().setSortingOrder(500);
    manager.mainCanvas = canvasObject.GetComponent<ui::Canvas>();
    GameObject& hud = ui::FillChild(canvasObject, "Hud");

    // The score reaches to the middle: the menu's row, out, pushes its left edge past its own.
    controller.scoreText =
        HudLabel(hud, "ScoreText", {0.06f, 0.9f}, {0.5f, 0.99f}, "Score: 0", ui::TextAnchor::MiddleLeft);
    // The record, the coin icon and the coin count meet edge to edge at 0.8 and 0.86 of the width,
    // so widening one means moving its neighbour.
    controller.recordText =
        HudLabel(hud, "RecordText", {0.5f, 0.9f}, {0.8f, 0.99f}, "", ui::TextAnchor::MiddleCenter);
    controller.coinsText =
        HudLabel(hud, "CoinsText", {0.86f, 0.9f}, {0.98f, 0.99f}, "0", ui::TextAnchor::MiddleRight);
    GameObject& coinIcon = ui::Child(hud, "CoinIcon", {0.8f, 0.905f}, {0.86f, 0.985f});
    ui::Image& coinImage = AddImage(coinIcon, "minigames/coin");
    coinImage.preserveAspect = true;
    coinImage.raycastTarget = false;
    GameObject& markers = ui::Child(hud, "LifeMarkers", {0.7f, 0.82f}, {0.98f, 0.89f});
    auto& row = ui::AddHorizontalStack(markers, {.spacing = 6, .alignment = ui::TextAnchor::MiddleRight});
    // The row leaves each marker its own width and does not stretch a few markers over the whole
    // row.
    row.childControlWidth = false;
    row.childForceExpandWidth = false;
    controller.lifeMarkerContainer = ui::RectTransform::Of(markers);
    controller.lifeMarkerPrefab = lifeMarkerTemplate;
    // The rectangle ends at 0.8 of the height, just under the life markers, which begin at 0.82.
    // Its faint white image shows the marked area but lets taps through to the insects.
    GameObject& target = ui::Child(hud, "InnerFieldTargetPosition", {0.06f, 0.04f}, {0.94f, 0.8f});
    AddImage(target, nullptr, Color(1, 1, 1, 0.2f)).raycastTarget = false;
    controller.innerFieldTargetPosition = ui::RectTransform::Of(target);
    // The callback flips between paused and running: a time scale above 0 becomes 0, and 0 becomes
    // 1, so a speed other than 1 is not restored. The score label has to exist by now, since its
    // rectangle is passed on.
    controller.menu = MiniGame::SceneParts::BuildRoundMenu(
        hud, {0, 0.9f}, {0.05f, 0.99f}, 0.12f,
        [] { engine::Time::setTimeScale(engine::Time::timeScale() > 0 ? 0.0f : 1.0f); }, manager,
        {&ui::RectTransform::Of(controller.scoreText->gameObject())});

    GameObject& countdownObject = ui::FillChild(hud, "Countdown");
    auto& countdown = countdownObject.AddComponent<MiniGame::MiniGameCountdown>();
    GameObject& backdrop = ui::Child(countdownObject, "Backdrop", {0.35f, 0.35f}, {0.65f, 0.65f});
    countdown.background = AddImage(backdrop, nullptr, Color(0, 0, 0, 0.4f));
    // The backdrop and the number fill the middle of the screen without taking taps.
    countdown.background->raycastTarget = false;
    countdown.text =
        ui::AddLabel(ui::FillChild(countdownObject, "Number"), "", {.size = 120, .color = Color::white()});
    countdown.text->raycastTarget = false;
    countdown.countdownStartAudio = AssetFolder::LoadClip("minigames/countdown");
    countdown.countdownGoAudio = AssetFolder::LoadClip("minigames/countdown_go");
    // Hidden after its parts are linked; whoever starts the countdown has to activate it.
    countdownObject.SetActive(false);
    controller.countdown = countdown;

    GameObject& contents = ui::FillChild(canvasObject, "Contents");
    // Set before the screens are built, so the manager and the builders below work with the same
    // container.
    manager.contents = ui::RectTransform::Of(contents);
    BuildTutorial(contents, controller);
    BuildHomeScreen(contents, manager);

    // Everything is linked by now, so the components may wake: the manager takes over the levels
    // and each field records its pieces.
    root.SetActive(true);
}

}  // namespace InsectSquasherGame
