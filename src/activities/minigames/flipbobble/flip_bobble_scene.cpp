/*
 * Builds the whole game scene in code and registers it with the templates it spawns from. Register
 * ties template names to builder functions and the scene name to Build; Build later passes the
 * same names to the manager and the controller, which make objects from them during play. Build
 * keeps its root inactive until the last line, so that components wake in a finished tree. Within
 * it the figures and levels come before the home screen, which reads the list of levels. At the
 * end, ListEntry describes the game to the framework's list under the same scene name.
 */
#include "activities/minigames/flipbobble/flip_bobble_scene.h"

#include <array>
#include <string>

#include "activities/minigames/flipbobble/flip_bobble_background_item.h"
#include "activities/minigames/flipbobble/flip_bobble_controller.h"
#include "activities/minigames/flipbobble/flip_bobble_foreground_item.h"
#include "activities/minigames/flipbobble/flip_bobble_game_line_item.h"
#include "activities/minigames/flipbobble/flip_bobble_game_manager.h"
#include "activities/minigames/flipbobble/flip_bobble_item.h"
#include "activities/minigames/mini_game_dialogs.h"
#include "activities/minigames/mini_game_leaderboard_templates.h"
#include "activities/minigames/mini_game_level_populator.h"
#include "activities/minigames/mini_game_round_pieces.h"
#include "activities/minigames/mini_game_scene_parts.h"
#include "base/shell/managers/asset_folder.h"
#include "base/ui/text/text_glyph_preloader.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_build.h"

namespace FlipBobbleGame::FlipBobbleScene {

namespace ui = engine::ui;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

using MiniGame::SceneParts::AddImage;
using MiniGame::SceneParts::DialogFrame;

// These names are the only link between a builder and its users: Register binds them and Build
// stores them in the prefab fields, so both must use the same constant.
constexpr const char* coinTemplate = "FlipBobble.Coin";
constexpr const char* refillTemplate = "FlipBobble.Refill";
constexpr const char* nitroTemplate = "FlipBobble.Nitro";
constexpr const char* pointsTemplate = "FlipBobble.Points";
constexpr const char* lineTemplate = "FlipBobble.RecordLine";
constexpr const char* endScreenTemplate = "FlipBobble.EndScreen";
constexpr const char* waitPanelTemplate = "FlipBobble.WaitPanel";
constexpr const char* lifeMarkerTemplate = "FlipBobble.LifeMarker";
// Register addresses these by index, so the order here must match the four scenery builders there.
const std::array<const char*, 4> sceneryTemplates = {"FlipBobble.Cloud", "FlipBobble.BigCloud",
                                                     "FlipBobble.RedBalloon", "FlipBobble.BlueBalloon"};

// The play area and the scenery lie far from the main scene's world, where only the game's
// cameras look. Three sprite pixels make a world unit.
const Vector3 playOrigin{-40000, 0, 0};
// The two places start 20000 units apart sideways, so the still camera does not show the figure
// and the game cameras do not show the scenery.
const Vector3 sceneryOrigin{-60000, 0, 0};
// The record line shows the sum: 64 pixels are 0.64 units before scaling, and 0.64 x 33.3 is about
// 21.3, a third of 64.
constexpr float pixelScale = 100.0f / 3.0f;
// Half the view's height: a portrait view 260 world units tall, about a point of height.
constexpr float viewHalfHeight = 130;

std::shared_ptr<engine::Sprite> Art(const std::string& name) {
    return AssetFolder::LoadSprite(name).sprite;
}

engine::SpriteRenderer& SpriteChild(GameObject& parent, const std::string& sprite, float scale = 1,
                                    int order = 0) {
    GameObject& look = GameObject::Create("Look", &parent.transform());
    look.transform().setLocalScale(Vector3(pixelScale * scale, pixelScale * scale, 1));
    auto& renderer = look.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = Art(sprite);
    renderer.sortingOrder = order;
    return renderer;
}

ui::Button& SpriteButton(GameObject& parent, const std::string& name, Vector2 min, Vector2 max,
                         const std::string& caption, const char* sprite, int size = 30) {
    return MiniGame::SceneParts::AddSpriteButton(parent, name, min, max, caption, sprite, size);
}

// ---- Dialogs and markers

void BuildEndScreen(GameObject& root) {
    // The positions below are fractions of the dialog box, not of the screen, with 0 at the
    // bottom.
    ui::Fill(root);
    auto& screen = root.AddComponent<MiniGame::MiniGameEndScreen>();
    GameObject& box = DialogFrame(root, screen, {0.08f, 0.25f}, {0.92f, 0.75f});
    const ui::LabelStyle big{.size = 48, .color = engine::Color(0.30f, 0.20f, 0.55f, 1)};
    const ui::LabelStyle line{.size = 30, .color = engine::Color(0.16f, 0.18f, 0.24f, 1)};
    screen.titleText =
        ui::AddLabel(ui::Child(box, "Title", {0.05f, 0.8f}, {0.95f, 0.95f}), "Game Over!", big);
    // An empty rectangle that only marks a place. It reaches down into the message's area, so it
    // suits the title only while no message is shown.
    screen.titleNoMessagePosition =
        ui::RectTransform::Of(ui::Child(box, "TitleNoMessage", {0.05f, 0.74f}, {0.95f, 0.9f}));
    screen.messageText = ui::AddLabel(ui::Child(box, "Message", {0.05f, 0.62f}, {0.95f, 0.8f}), "", line);
    GameObject& icon = ui::Child(box, "LevelImage", {0.35f, 0.44f}, {0.65f, 0.62f});
    screen.levelImage = AddImage(icon, "flipbobble/tovak_head");
    screen.levelImage.get()->preserveAspect = true;
    screen.scoreText =
        ui::AddLabel(ui::Child(box, "Score", {0.05f, 0.32f}, {0.95f, 0.44f}), "Score: {0}", line);
    screen.coinsText =
        ui::AddLabel(ui::Child(box, "Coins", {0.05f, 0.21f}, {0.95f, 0.32f}), "Coins: {0}", line);
    MiniGame::SceneParts::AddEndButtons(box, screen, 0.04f, 0.18f);
}

void BuildWaitPanel(GameObject& root) {
    MiniGame::SceneParts::BuildWaitPanel(root, {0.15f, 0.42f}, {0.85f, 0.58f});
}

void BuildLifeMarker(GameObject& root) {
    // Anchored to the left edge over the full height, the marker starts with no width. Its row in
    // Build is told not to control widths, so the row will not supply one.
    auto& rt = ui::Place(root, {0, 0}, {0, 1});
    rt.setSizeDelta({0, 0});
    AddImage(root, "minigames/life_marker").preserveAspect = true;
    root.AddComponent<MiniGame::MiniGameLifeMarker>();
}

// ---- Pickups

FlipBobbleForegroundItem& Pickup(GameObject& root, const std::string& sprite, float size, float scale) {
    // Makes the parts the pickups share: a square trigger on the root, which the figure passes
    // through while OnTriggerEnter2D still hears of it, and a sprite above the figures. The
    // cameras and the tag to react to are not set here; the item needs them before it can be
    // placed and collected.
    auto& item = root.AddComponent<FlipBobbleForegroundItem>();
    item.collider = root.AddComponent<engine::BoxCollider2D>(
        engine::BoxCollider2DDef{.size = Vector2(size, size), .isTrigger = true});
    SpriteChild(root, sprite, scale, 5);
    return item;
}

void BuildCoin(GameObject& root) {
    auto& item = Pickup(root, "minigames/coin", 16, 0.5f);
    item.coins = true;
    // A quarter turn a second about the upright axis, so the coin shows its edge twice in each
    // turn of four seconds.
    item.rotateSpeed = Vector3(0, 90, 0);
    item.collectAudio = AssetFolder::LoadClip("minigames/coin");
}

void BuildRefill(GameObject& root) {
    auto& item = Pickup(root, "flipbobble/refill", 16, 1);
    item.refillBoosts = true;
    item.collectAudio = AssetFolder::LoadClip("flipbobble/refill");
}

void BuildNitro(GameObject& root) {
    auto& item = Pickup(root, "flipbobble/nitro", 18, 1);
    // Two and a half times the straight-up push of a figure's own boost, which is 60000 before its
    // multiplier.
    item.boostUpForce = 150000;
    item.collectAudio = AssetFolder::LoadClip("flipbobble/nitro");
}

void BuildPoints(GameObject& root) {
    auto& item = Pickup(root, "flipbobble/points", 16, 1);
    item.points = 3;
    item.rotateSpeed = Vector3(0, 0, 45);
    item.collectAudio = AssetFolder::LoadClip("flipbobble/points");
}

void BuildRecordLine(GameObject& root) {
    auto& item = root.AddComponent<FlipBobbleGameLineItem>();
    // The figure may cross the line without it being reported as a collected pickup.
    item.handleCollisions = false;
    GameObject& line = GameObject::Create("Line", &root.transform());
    line.transform().setLocalScale(Vector3(pixelScale, pixelScale, 1));
    // The collider belongs to the line's own object, not to the root. When Regenerate widens the
    // line, the box widens with it, which is how the measured width and the drawn width stay
    // equal.
    item.collider = line.AddComponent<engine::BoxCollider2D>(
        engine::BoxCollider2DDef{.size = Vector2(0.64f, 0.06f), .isTrigger = true});
    // The line's own pixels: 64 x 6 of them across the collider.
    auto& drawn = line.AddComponent<engine::SpriteRenderer>();
    drawn.sprite = Art("flipbobble/line");
    drawn.color = engine::Color(1, 0.85f, 0.2f, 1);
    drawn.sortingOrder = 4;
    item.line = line.transform();
    GameObject& canvasObject = GameObject::Create("LineCanvas", &root.transform());
    auto& canvas = canvasObject.AddComponent<ui::Canvas>();
    canvas.setRenderMode(ui::RenderMode::WorldSpace);
    // The width is only a start, as Regenerate replaces it by the view's width; the height of 14
    // is kept.
    ui::RectTransform::Of(canvasObject).setSizeDelta({146, 14});
    // The label stands above the line, clear of it; placed once the canvas has made its rectangle,
    // which would otherwise take the place back to the line's.
    canvasObject.transform().setLocalPosition(Vector3(0, 9, 0));
    item.canvas = canvas;
    item.text = ui::AddLabel(ui::FillChild(canvasObject, "LineText"), "New Record: 1",
                             {.size = 10, .color = engine::Color(1, 0.85f, 0.2f, 1)});
}

// ---- Scenery

void Scenery(GameObject& root, const std::string& sprite, Vector2 size, Range::FloatRange scale,
             Range::FloatRange z) {
    // The ranges are handed to the item, which gets its actual values when it is regenerated. One
    // template thus gives scenery of many sizes.
    auto& item = root.AddComponent<FlipBobbleBackgroundItem>();
    item.scaleRange = scale;
    item.zRange = z;
    auto& box =
        root.AddComponent<engine::BoxCollider2D>(engine::BoxCollider2DDef{.size = size, .isTrigger = true});
    // Switched off, the trigger takes no part in contacts, but the item can still refer to it.
    box.setEnabled(false);
    item.collider = box;
    SpriteChild(root, sprite);
}

// ---- Figures

struct FigureLook {
    FlipBobbleItem::BobbleType type;
    const char* art;
};

// The position in this table is the level number: Build pairs it with the key and the title at the
// same index. The art word also forms the file names, so "tovak" leads to "flipbobble/tovak_torso"
// and "flipbobble/tovak_head".
const std::array<FigureLook, 5> figureLooks = {{{FlipBobbleItem::BobbleType::Tovak, "tovak"},
                                                {FlipBobbleItem::BobbleType::Brenn, "brenn"},
                                                {FlipBobbleItem::BobbleType::Dorvil, "dorvil"},
                                                {FlipBobbleItem::BobbleType::Saskor, "saskor"},
                                                {FlipBobbleItem::BobbleType::Felmaro, "felmaro"}}};

// A heavy torso with a small core (so that a boost's spin turns it briskly) and a light head on a
// limited hinge at the neck, which bobs as the torso turns. The physics moves a body at most 100
// units a second, and a boost of the plainest figure throws it up at about that; under a light
// pull it coasts on some 600 units, so that a round of taps climbs past the pickups above the view.
FlipBobbleItem& BuildFigure(GameObject& parent, const FigureLook& look) {
    // The figure hangs below the controller's object, where its Awake searches upward for the
    // controller.
    GameObject& root = GameObject::Create(std::string("Figure_") + look.art, &parent.transform());
    // Pickups compare the tag of the object that owns the touching collider. Those are the torso
    // and the head, so both carry the tag as well as the root.
    root.setTag(figureTag);
    root.transform().setPosition(playOrigin);
    auto& figure = root.AddComponent<FlipBobbleItem>();
    figure.bobbleType = look.type;
    // This source is the figure's voice, found by Awake through GetComponent. Other sounds go
    // through the controller, so a remark does not block them.
    root.AddComponent<engine::AudioSource>().setPlayOnAwake(false);
    figure.boostAudio = {AssetFolder::LoadClip("flipbobble/boost1"),
                         AssetFolder::LoadClip("flipbobble/boost2")};
    figure.errorAudio = AssetFolder::LoadClip("flipbobble/error");
    figure.talkAudio = {AssetFolder::LoadClip("flipbobble/talk1"), AssetFolder::LoadClip("flipbobble/talk2")};

    GameObject& torso = GameObject::Create("Torso", &root.transform());
    torso.setTag(figureTag);
    // With this mass an upright figure with multipliers of 1 gets 60000 + 50000 from a boost,
    // which at a physics step of 1/50 s would mean 110 units a second.
    auto& torsoBody = torso.AddComponent<engine::Rigidbody2D>(
        engine::Rigidbody2DDef{.mass = 1000, .angularDrag = 2, .gravityScale = 0.8f});
    torso.AddComponent<engine::CircleCollider2D>(engine::CircleCollider2DDef{.radius = 12});
    // A trigger with zero density: it takes part in touching pickups but neither bumps into things
    // nor adds to the mass.
    torso.AddComponent<engine::BoxCollider2D>(
        engine::BoxCollider2DDef{.size = Vector2(14, 22), .isTrigger = true, .density = 0});
    SpriteChild(torso, std::string("flipbobble/") + look.art + "_torso", 1, 2);
    figure.torsoRB = torsoBody;

    GameObject& head = GameObject::Create("Head", &root.transform());
    head.setTag(figureTag);
    head.transform().setLocalPosition(Vector3(0, 21, 0));
    // The head weighs a fiftieth of the torso, so its bobbing hardly disturbs the flight.
    head.AddComponent<engine::Rigidbody2D>(
        engine::Rigidbody2DDef{.mass = 20, .angularDrag = 1, .gravityScale = 0.8f});
    head.AddComponent<engine::CircleCollider2D>(engine::CircleCollider2DDef{.radius = 10});
    SpriteChild(head, std::string("flipbobble/") + look.art + "_head", 1, 3);
    engine::HingeJoint2DDef neck;
    neck.connectedBody = &torsoBody;
    // The anchor is in the head's own coordinates. From the head's height of 21 it lies at 11
    // above the torso's centre, just inside the torso's circle of radius 12. Moving the head or
    // changing its radius means moving this too.
    neck.anchor = Vector2(0, -10);
    neck.useLimits = true;
    neck.limits = {-25, 25};
    head.AddComponent<engine::HingeJoint2D>(neck);

    // The sparks hang at the lower edge of the torso's circle and turn with it, so they leave from
    // the figure's underside whichever way it points.
    GameObject& sparks = GameObject::Create("Sparks", &torso.transform());
    sparks.transform().setLocalPosition(Vector3(0, -12, 0));
    auto& emitter = sparks.AddComponent<engine::ParticleSystem>();
    emitter.startLifetime = 0.5f;
    emitter.startSpeed = 40;
    emitter.startSize = 3;
    // The emitter must go on running, because the bursts come from Emit while the steady rate is
    // zero.
    emitter.looping = true;
    // Room for six bursts of 10. Particles live half a second and boosts are a quarter of a second
    // apart, so the limit does not cut a burst short.
    emitter.maxParticles = 60;
    emitter.shapeArc = 360;
    return figure;
}

// ---- Screens

void BuildHomeScreen(GameObject& contents, FlipBobbleGameManager& manager) {
    // The home screen is built from manager._initGameLevels, so the levels must have been added
    // before this is called.
    GameObject& root = ui::FillChild(contents, "HomeScreen");
    auto& home = root.AddComponent<MiniGame::MiniGameHomeScreen>();
    GameObject& box = DialogFrame(root, home, {0.06f, 0.12f}, {0.94f, 0.88f});
    ui::AddLabel(ui::Child(box, "Title", {0.05f, 0.88f}, {0.95f, 0.97f}), manager.gameName,
                 {.size = 48, .color = engine::Color(0.30f, 0.20f, 0.55f, 1)});
    // The button actions hold this reference and look it up at each click, so a click after the
    // screen is gone does nothing.
    engine::Ref<MiniGame::MiniGameHomeScreen> self(home);
    const int levels = int(manager._initGameLevels.size());
    for (int level = 0; level < levels; ++level) {
        const std::string n = std::to_string(level);
        // Rows are 0.125 high at a pitch of 0.14. Level 0 spans 0.735 to 0.86 and level 4 spans
        // 0.175 to 0.30, which leaves the shared button below, ending at 0.1, clear. A sixth row
        // would reach down to 0.035 and cover it.
        const float top = 0.86f - 0.14f * float(level);
        ui::Button& button = SpriteButton(box, "LevelButton" + n, {0.06f, top - 0.125f}, {0.72f, top}, "",
                                          "minigames/level_button");
        button.gameObject().setTag(MiniGame::MiniGameDialogBox::disableAnimateOutTag);
        button.onClick.AddListener([self, level] {
            if (auto* s = self.get()) s->StartGame(level);
        });
        // The title and record labels start empty and are handed to the populator together with
        // the level number.
        auto& populator = button.gameObject().AddComponent<MiniGame::MiniGameLevelPopulator>();
        populator.levelNumber = level;
        populator.title =
            ui::AddLabel(ui::Child(button.gameObject(), "LevelTitle" + n, {0.3f, 0.5f}, {0.95f, 0.95f}), "",
                         {.size = 30, .color = engine::Color::white()});
        populator.userRecord =
            ui::AddLabel(ui::Child(button.gameObject(), "Record" + n, {0.3f, 0.05f}, {0.95f, 0.5f}), "",
                         {.size = 26, .color = engine::Color(1, 0.95f, 0.6f, 1)});
        GameObject& face = ui::Child(button.gameObject(), "Face" + n, {0.04f, 0.08f}, {0.28f, 0.92f});
        AddImage(face, nullptr).sprite = manager._initGameLevels[size_t(level)]->icon();
        face.GetComponent<ui::Image>()->preserveAspect = true;
        // The picture lies on top of the button, so it must let clicks through to it.
        face.GetComponent<ui::Image>()->raycastTarget = false;
        ui::Button& top10 = SpriteButton(box, "LeaderboardButton" + n, {0.75f, top - 0.125f}, {0.94f, top},
                                         "Top", "minigames/leaderboard_button", 26);
        top10.onClick.AddListener([self, level] {
            if (auto* s = self.get()) s->LaunchLeaderboard(level);
        });
    }
    ui::Button& all = SpriteButton(box, "LeaderboardsButton", {0.25f, 0.03f}, {0.75f, 0.1f}, "Leaderboards",
                                   "minigames/leaderboard_button", 26);
    all.onClick.AddListener([self] {
        if (auto* s = self.get()) s->LaunchLeaderboards();
    });
}

ui::Text& HudLabel(GameObject& hud, const std::string& name, Vector2 min, Vector2 max,
                   const std::string& text, ui::TextAnchor alignment) {
    GameObject& object = ui::Child(hud, name, min, max);
    ui::Text& label =
        ui::AddLabel(object, text, {.size = 34, .color = engine::Color::white(), .alignment = alignment});
    object.AddComponent<TextGlyphPreloader>();
    return label;
}

engine::Camera& GameCamera(GameObject& parent, const std::string& name, Vector3 at, float depth,
                           engine::CameraClearFlags clear) {
    GameObject& object = GameObject::Create(name, &parent.transform());
    // The camera stands 10 units in front of the plane of play at z = 0. With the far plane at 100
    // it sees to z = 90.
    object.transform().setPosition(at + Vector3(0, 0, -10));
    auto& camera = object.AddComponent<engine::Camera>();
    // The orthographic size is half the height, so the view is 260 units tall; its width follows
    // from the shape of the screen.
    camera.orthographicSize = viewHalfHeight;
    camera.depth = depth;
    camera.clearFlags = clear;
    camera.backgroundColor = engine::Color(0.55f, 0.78f, 0.95f, 1);
    camera.farClipPlane = 100;
    return camera;
}

}  // namespace

// Nothing is built here beyond the table of names. It has to run before the scene is loaded, since
// the controller asks for these templates by name.
void Register() {
    engine::Templates::Register(coinTemplate, BuildCoin);
    engine::Templates::Register(refillTemplate, BuildRefill);
    engine::Templates::Register(nitroTemplate, BuildNitro);
    engine::Templates::Register(pointsTemplate, BuildPoints);
    engine::Templates::Register(lineTemplate, BuildRecordLine);
    engine::Templates::Register(endScreenTemplate, BuildEndScreen);
    engine::Templates::Register(waitPanelTemplate, BuildWaitPanel);
    engine::Templates::Register(lifeMarkerTemplate, BuildLifeMarker);
    engine::Templates::Register(sceneryTemplates[0], [](GameObject& root) {
        Scenery(root, "flipbobble/cloud", {43, 21}, {0.8f, 1.4f}, {0.5f, 3});
    });
    // The big cloud is the same picture as the small one with a larger scale range and a z range
    // nearer to zero.
    engine::Templates::Register(sceneryTemplates[1], [](GameObject& root) {
        Scenery(root, "flipbobble/cloud", {43, 21}, {1.6f, 2.4f}, {0, 1});
    });
    engine::Templates::Register(sceneryTemplates[2], [](GameObject& root) {
        Scenery(root, "flipbobble/balloon_red", {16, 32}, {0.8f, 1.2f}, {1, 3});
    });
    engine::Templates::Register(sceneryTemplates[3], [](GameObject& root) {
        Scenery(root, "flipbobble/balloon_blue", {16, 32}, {0.8f, 1.2f}, {1, 3});
    });
    engine::SceneManager::Register(std::string(sceneName), Build);
}

void Build(engine::Scene& scene) {
    GameObject& root = scene.CreateObject("VeriVadUveduz");
    // While the root is inactive the components do not wake. The figure's Awake records its nodes
    // and the manager's Awake copies _initGameLevels, and both would find too little in a
    // half-built tree.
    root.SetActive(false);
    auto& manager = root.AddComponent<FlipBobbleGameManager>();
    manager.gameName = "Veri vad Uveduz";
    manager.miniGameId = FlipBobbleGame::gameId;
    manager.analyticsGameID = "VeriVadUveduz";
    manager.leaderboardGameID = "VeriVadUveduz";
    manager.hasSeenTutorialKey = "VeriVadUveduz.seentutorial";
    manager.endScreenPrefab = endScreenTemplate;
    manager.waitPanelPrefab = waitPanelTemplate;
    manager.leaderboardPrefab = MiniGame::LeaderboardTemplates::leaderboard;
    manager.selectLeaderboardPrefab = MiniGame::LeaderboardTemplates::selectLeaderboard;

    // The depths set the drawing order. The still camera comes first at 48 and clears to the sky
    // colour with the scenery on it; B at 49 and A at 50 clear nothing, so the play area is drawn
    // over that picture. A clearing flag on either would wipe out what lies beneath.
    engine::Camera& still =
        GameCamera(root, "StillCamera", sceneryOrigin, 48, engine::CameraClearFlags::SolidColor);
    engine::Camera& cameraB = GameCamera(root, "CameraB", playOrigin, 49, engine::CameraClearFlags::Nothing);
    engine::Camera& cameraA = GameCamera(root, "CameraA", playOrigin, 50, engine::CameraClearFlags::Nothing);
    // The framework knows only camera A. When its rect changes, GameCameraChanged passes the new
    // one on to the other two.
    manager.camera = cameraA;

    GameObject& canvasObject = GameObject::Create("Canvas", &root.transform());
    ui::RectTransform::Of(canvasObject);
    canvasObject.AddComponent<ui::Canvas>().setSortingOrder(500);
    manager.mainCanvas = canvasObject.GetComponent<ui::Canvas>();
    GameObject& hud = ui::FillChild(canvasObject, "Hud");

    GameObject& controllerObject = GameObject::Create("Controller", &root.transform());
    for (int i = 0; i < 4; ++i) controllerObject.AddComponent<engine::AudioSource>();
    // The container for spawned items lies below the controller's object, so a pickup's Awake can
    // find the controller by searching its parents.
    GameObject& items = GameObject::Create("Items", &controllerObject.transform());
    auto& controller = controllerObject.AddComponent<FlipBobbleController>();
    controller.bobbleCameraA = cameraA;
    controller.bobbleCameraB = cameraB;
    controller.stillCamera = still;
    controller.itemsContainer = items.transform();
    controller.coinPrefab = coinTemplate;
    controller.refillPrefab = refillTemplate;
    controller.nitroPrefab = nitroTemplate;
    controller.pointPrefab = pointsTemplate;
    controller.gameLinePrefab = lineTemplate;
    // NewBackgroundItem draws from this list with equal chances, so a name entered twice would
    // turn up twice as often.
    controller.backgroundItemPrefabs.assign(sceneryTemplates.begin(), sceneryTemplates.end());
    controller.newRecordAudio = AssetFolder::LoadClip("flipbobble/new_record");
    controller.endGameAudio = AssetFolder::LoadClip("flipbobble/end_game");
    controller.gameWarningAudio = AssetFolder::LoadClip("flipbobble/warning");
    controller.coinAudio = AssetFolder::LoadClip("minigames/coin");

    // Both arrays run parallel to figureLooks and are read with the same index; a new figure needs
    // an entry in each of the three.
    const std::array<const char*, 5> levelKeys = {"easy", "medium", "hard", "expert", "master"};
    const std::array<const char*, 5> titles = {"Tovak", "Brenn", "Dorvil", "Saskor", "Felmaro"};
    for (size_t n = 0; n < figureLooks.size(); ++n) {
        // All the figures are made up front and at the same spot. A level does not create its
        // figure but refers to the one in the scene.
        FlipBobbleItem& figure = BuildFigure(controllerObject, figureLooks[n]);
        auto level = std::make_shared<FlipBobbleLevelInfo>();
        level->setLevelNumber(int(n));
        level->setLeaderboardKey(levelKeys[n]);
        level->setTitle(titles[n]);
        level->setDescription("Flip up as high as you can");
        // The head picture serves as the level's icon, which the home screen shows on the level's
        // button.
        level->setIcon(Art(std::string("flipbobble/") + figureLooks[n].art + "_head"));
        level->bobbleHeadItem = figure;
        manager._initGameLevels.push_back(level);
    }

    // A shade under the white texts at the top, so that they read over the white clouds too.
    GameObject& shade = ui::Child(hud, "TopShade", {0, 0.82f}, {1, 1});
    AddImage(shade, nullptr).setColor(engine::Color(0.05f, 0.1f, 0.25f, 0.45f));
    // HandleTouch ignores a touch that starts over the UI, so a shade that caught touches would
    // make the top of the screen dead for boosting. The coin icon and the countdown's backdrop are
    // opened up in the same way.
    shade.GetComponent<ui::Image>()->raycastTarget = false;
    controller.mainText =
        HudLabel(hud, "Score", {0.03f, 0.93f}, {0.5f, 0.99f}, "Score: 0", ui::TextAnchor::MiddleLeft);
    controller.recordText =
        HudLabel(hud, "Record", {0.03f, 0.88f}, {0.7f, 0.93f}, "Record: 0", ui::TextAnchor::MiddleLeft);
    // The shared HUD label is made at 34; the record is set smaller to fit its lower strip.
    controller.recordText.get()->fontSize = 26;
    controller.timeRemainingText =
        HudLabel(hud, "Time", {0.5f, 0.93f}, {0.97f, 0.99f}, "0.0", ui::TextAnchor::MiddleRight);
    GameObject& coinIcon = ui::Child(hud, "CoinIcon", {0.86f, 0.88f}, {0.97f, 0.93f});
    AddImage(coinIcon, "minigames/coin").preserveAspect = true;
    coinIcon.GetComponent<ui::Image>()->raycastTarget = false;
    controller.coinsText =
        HudLabel(hud, "Coins", {0.6f, 0.88f}, {0.85f, 0.93f}, "0", ui::TextAnchor::MiddleRight);
    controller.playgroundOverlayText =
        HudLabel(hud, "Overlay", {0.1f, 0.4f}, {0.9f, 0.6f}, "Tap to flip!", ui::TextAnchor::MiddleCenter);
    GameObject& markers = ui::Child(hud, "LifeMarkers", {0.03f, 0.83f}, {0.6f, 0.875f});
    // The row places the markers side by side from the left without gaps and leaves their widths
    // alone, neither setting nor stretching them.
    auto& row = ui::AddHorizontalStack(markers, {.spacing = 0, .alignment = ui::TextAnchor::MiddleLeft});
    row.childControlWidth = false;
    row.childForceExpandWidth = false;
    controller.lifeMarkerContainer = ui::RectTransform::Of(markers);
    controller.lifeMarkerPrefab = lifeMarkerTemplate;
    // The pause action holds a checked reference like the home screen's buttons, so it does
    // nothing once the controller is gone.
    engine::Ref<FlipBobbleController> pausing(controller);
    controller.menu = MiniGame::SceneParts::BuildRoundMenu(
        hud, {0, 0.76f}, {0.1f, 0.82f}, 0.2f,
        [pausing] {
            if (FlipBobbleController* c = pausing.get()) c->TogglePause();
        },
        manager);

    GameObject& countdownObject = ui::FillChild(hud, "Countdown");
    auto& countdown = countdownObject.AddComponent<MiniGame::MiniGameCountdown>();
    GameObject& backdrop = ui::Child(countdownObject, "Backdrop", {0.25f, 0.4f}, {0.75f, 0.6f});
    // No sprite is given, so the backdrop is a plain dark rectangle at 40 percent.
    countdown.background = AddImage(backdrop, nullptr, engine::Color(0, 0, 0, 0.4f));
    countdown.background.get()->raycastTarget = false;
    countdown.text = ui::AddLabel(ui::FillChild(countdownObject, "Number"), "",
                                  {.size = 120, .color = engine::Color::white()});
    countdown.countdownStartAudio = AssetFolder::LoadClip("minigames/countdown");
    countdown.countdownGoAudio = AssetFolder::LoadClip("minigames/countdown_go");
    controller.countdown = countdown;

    GameObject& contents = ui::FillChild(canvasObject, "Contents");
    manager.contents = ui::RectTransform::Of(contents);
    // Comes after the loop over the figures, since the screen makes one row per level already in
    // the manager.
    BuildHomeScreen(contents, manager);

    // The tree is complete and every reference is set, so the components can wake now. Anything
    // added after this line would be missed by the scans in their Awake.
    root.SetActive(true);
}

}  // namespace FlipBobbleGame::FlipBobbleScene

namespace FlipBobbleGame {

// The entry finds its scene by the same sceneName that Register gives to the scene manager, and
// its id is the one Build stores in the manager. Changing one side alone would break the link.
MiniGame::MiniGameEntry ListEntry() {
    return MiniGame::WithSettingsClass<FlipBobbleController::FlipBobbleSettings>(
        {.id = gameId,
         .name = "VeriVadUveduz",
         .sceneName = std::string(FlipBobbleScene::sceneName),
         .title = "Veri vad Uveduz",
         .portrait = true,
         .internalSettingsVersion = 3});
}

// The scene and its templates are registered before the game is added to the list, so an entry in
// the list can be opened at once.
void Register() {
    FlipBobbleScene::Register();
    MiniGame::MiniGameList::Add(ListEntry());
}

}  // namespace FlipBobbleGame
