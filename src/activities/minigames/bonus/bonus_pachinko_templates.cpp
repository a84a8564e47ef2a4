// The bonus pachinko screen's template: the board in a world of its own far from the playground,
// seen by its own camera whose picture fills the screen behind the panels, texts and button.

#include <cmath>
#include <memory>
#include <string>

#include "activities/minigames/bonus/bonus_pachinko.h"
#include "activities/minigames/bonus/bonus_pachinko_ball.h"
#include "activities/minigames/bonus/bonus_pachinko_knob.h"
#include "activities/minigames/bonus/bonus_pachinko_screen.h"
#include "activities/online/screens/display_name_screen.h"
#include "base/shell/components/placeholder_screen_layout.h"
#include "base/shell/constants/global_tags.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_build.h"
#include "world/amoeba/life/screens/rotating_coin.h"
#include "world/amoeba/life/screens/screen_art.h"
#include "world/care/care_template_parts.h"

namespace ui = engine::ui;

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// ---- The board's values (board units)

// Far from the playground and the other screens' worlds, so nothing there touches the ball.
constexpr Vector3 worldOrigin{12000.0f, 0.0f, 0.0f};
// Half the height of the view: the cameras show 140 units from top to bottom, 8 more than the
// board's 124 on either side before LayoutBoard scales it.
constexpr float cameraSize = 70.0f;
constexpr Vector2 boardSize{92.0f, 124.0f};
// Ten gutters spaced 10 apart and centred on 0 stand at x -45 to 45 and leave nine slots between
// them. With their width of 1.2 they reach 45.6, just inside the board's half width of 46.
constexpr int gutterCount = 10;
constexpr float gutterSpacing = 10.0f;
constexpr Vector2 gutterSize{1.2f, 14.0f};
// The heights depend on each other: a gutter 14 tall centred at -53 spans -60 to -46, and the
// floor, 2 tall and centred at -61, spans -62 to -60. So the gutters stand on the floor, and the
// floor ends at the board's lower edge. Changing one value means adjusting the others.
constexpr float gutterY = -53.0f;
constexpr float floorY = -61.0f;
// The ball is 4.4 across. Neighbouring pins in a row leave 10 - 2.2 = 7.8 between them and
// neighbouring gutters 10 - 1.2 = 8.8, so it passes through both.
constexpr float pinRadius = 1.1f;
constexpr float ballRadius = 2.2f;
// On its track the ball spans 52.8 to 57.2, clear of the highest pins, which end at 41.1, and of
// the board's upper edge at 62.
constexpr float ballY = 55.0f;
constexpr float ballGravityScale = 20.0f;
// The field and ink colours are always used; the pin, wall and ball colours show only where Look
// finds no art.
const Color fieldColor(0.13f, 0.16f, 0.32f, 1), pinColor(0.92f, 0.92f, 0.96f, 1),
    wallColor(0.78f, 0.62f, 0.25f, 1), ballColor(0.9f, 0.9f, 0.94f, 1), ink(0.16f, 0.2f, 0.22f, 1);

engine::PhysicsMaterial2D Bouncy(float bounciness) {
    engine::PhysicsMaterial2D material;
    material.friction = 0.1f;
    material.bounciness = bounciness;
    return material;
}

// A sprite drawn `size` large on the object itself (its art, or a square of `fallback`): the
// object is scaled for it, so its colliders take the sprite's own unit size.
engine::SpriteRenderer& Look(engine::GameObject& object, std::string_view art, Vector2 size,
                             const Color& fallback, int order) {
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = art.empty() ? nullptr : CareItems::Art(art);
    if (!renderer.sprite) {
        // Only the plain square is tinted. Loaded art keeps the renderer's own colour.
        renderer.sprite = CareItems::PlainSquare();
        renderer.color = fallback;
    }
    renderer.sortingOrder = order;
    const Vector3 unit = renderer.sprite->bounds().size();
    // A sprite 2 units wide drawn at 92 gets a scale of 46. A sprite side of 0 would divide by
    // zero, so there the wanted size itself becomes the scale.
    object.transform().setLocalScale(
        {unit.x > 0 ? size.x / unit.x : size.x, unit.y > 0 ? size.y / unit.y : size.y, 1.0f});
    return renderer;
}

// The sprite's size before the object's scale. Colliders are scaled by the transform just as the
// sprite is, so giving them the drawn size would apply the scale twice.
Vector2 UnitSize(const engine::SpriteRenderer& renderer) {
    const Vector3 unit = renderer.sprite->bounds().size();
    return {unit.x, unit.y};
}

engine::GameObject& Part(engine::GameObject& parent, const char* name, Vector3 at) {
    auto& object = engine::GameObject::Create(name, &parent.transform());
    object.transform().setLocalPosition(at);
    return object;
}

engine::SpriteRenderer& MakeGutter(engine::GameObject& board, int index) {
    // Centres the row on the board: index 0 gives (0 - 4.5) * 10 = -45 and index 9 gives 45.
    const float x = (float(index) - float(gutterCount - 1) / 2) * gutterSpacing;
    auto& gutter = Part(board, "Gutter", {x, gutterY, -0.5f});
    gutter.setTag(GlobalTags::BonusPachinkoGutter);
    auto& look = Look(gutter, "minigames/pachinko_gutter", gutterSize, wallColor, 3);
    auto& box = gutter.AddComponent<engine::BoxCollider2D>();
    box.setSize(UnitSize(look));
    box.setSharedMaterial(Bouncy(0.3f));
    return look;
}

// The side walls stand over the first and last gutters, from the floor to the top.
void MakeWall(engine::GameObject& board, float x) {
    auto& wall = Part(board, "Wall", {x, 0.0f, -0.5f});
    auto& look = Look(wall, "minigames/pachinko_wall", {gutterSize.x, boardSize.y}, wallColor, 3);
    auto& box = wall.AddComponent<engine::BoxCollider2D>();
    box.setSize(UnitSize(look));
    box.setSharedMaterial(Bouncy(0.3f));
}

void MakePin(engine::GameObject& board, Vector2 at) {
    auto& pin = Part(board, "Pin", {at, -0.5f});
    pin.setTag(GlobalTags::BonusPachinkoKnob);
    auto& look = Look(pin, "minigames/pachinko_pin", {2 * pinRadius, 2 * pinRadius}, pinColor, 3);
    auto& circle = pin.AddComponent<engine::CircleCollider2D>();
    // Half the sprite's width in local units, which the scale set by Look turns into pinRadius.
    // The ball's collider below is made the same way.
    circle.setRadius(UnitSize(look).x / 2);
    circle.setSharedMaterial(Bouncy(0.35f));
    auto& knob = pin.AddComponent<BonusPachinkoKnob>();
    knob.sprite = &look;
}

BonusPachinkoBall& MakeBall(engine::GameObject& board) {
    // The camera looks from z -50, so -1 puts the ball nearer to it than the pins and walls at
    // -0.5.
    auto& object = Part(board, "Ball", {0, ballY, -1.0f});
    object.setTag(GlobalTags::BonusPachinkoBall);
    auto& look = Look(object, "minigames/pachinko_ball", {2 * ballRadius, 2 * ballRadius}, ballColor, 5);
    auto& body = object.AddComponent<engine::Rigidbody2D>();
    body.setGravityScale(ballGravityScale);
    // The ball moves fast by the time it reaches the bottom. Continuous detection keeps it from
    // jumping over a small pin or the 2 unit floor between two physics steps.
    body.setCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
    auto& circle = object.AddComponent<engine::CircleCollider2D>();
    circle.setRadius(UnitSize(look).x / 2);
    circle.setSharedMaterial(Bouncy(0.4f));
    auto& audio = object.AddComponent<engine::AudioSource>();
    audio.setPlayOnAwake(false);
    auto& ball = object.AddComponent<BonusPachinkoBall>();
    ball.hitKnobAudioClips = {CareItems::Sound("minigames/pachinko_knob1"),
                              CareItems::Sound("minigames/pachinko_knob2")};
    ball.hitWallAudioClip = CareItems::Sound("minigames/pachinko_wall");
    return ball;
}

// Not called while the template is built: Build hands it to the board as makeFireworks. One burst
// emits for 0.6 seconds at 160 a second, about 96 sparks, so the cap of 300 is not reached.
engine::ParticleSystem& MakeFireworks(engine::GameObject& object) {
    auto& fireworks = object.AddComponent<engine::ParticleSystem>();
    fireworks.looping = false;
    fireworks.playOnAwake = false;
    fireworks.duration = 0.6f;
    fireworks.rateOverTime = 160;
    fireworks.startSpeed = 28;
    fireworks.startLifetime = 1.1f;
    fireworks.startSize = 2.2f;
    fireworks.gravityModifier = 2.0f;
    fireworks.endSizeMultiplier = 0.3f;
    fireworks.maxParticles = 300;
    fireworks.startColor = Color(1.0f, 0.85f, 0.3f, 1);
    fireworks.simulationSpace = engine::ParticleSimulationSpace::World;
    // Without the spark art no material is set, and the particle system keeps its default one.
    if (std::shared_ptr<engine::Sprite> spark = CareItems::Art("minigames/pachinko_spark")) {
        auto material = engine::Material::Create("Unlit/Texture");
        material->setMainTexture(spark->texture());
        fireworks.setSharedMaterial(material);
    }
    // Made on an active object, it woke playing: it waits for the landing.
    fireworks.Stop(true);
    return fireworks;
}

// Builds the board's parts in the board's own space, so that scaling or moving the board later
// carries them along, and wires them to the board and the ball. The fireworks fields are left for
// Build to fill. The slot labels go under `labels` instead, outside the board's hierarchy, so the
// screen has to line them up separately.
BonusPachinko& MakeBoard(engine::GameObject& world, engine::Camera& camera, engine::GameObject& labels) {
    auto& object = Part(world, "BonusPachinko", {0, 0, 0});
    auto& field = Part(object, "Field", {0, 0, 1.0f});
    Look(field, "", boardSize, fieldColor, 0);
    auto& full = Part(object, "FullBoard", {0, 0, 0});
    auto& fullBox = full.AddComponent<engine::BoxCollider2D>();
    fullBox.setSize(boardSize);
    // As a trigger, this box gives the board an extent to measure without pushing out the ball
    // that moves inside it.
    fullBox.setIsTrigger(true);
    auto& floor = Part(object, "EndBoard", {0, floorY, -0.5f});
    auto& floorLook = Look(floor, "minigames/pachinko_floor", {boardSize.x, 2.0f}, wallColor, 3);
    auto& floorBox = floor.AddComponent<engine::BoxCollider2D>();
    floorBox.setSize(UnitSize(floorLook));
    floorBox.setSharedMaterial(Bouncy(0.2f));

    auto& board = object.AddComponent<BonusPachinko>();
    // Added from left to right, so their x values ascend, the order that LandingSlot expects.
    for (int i = 0; i < gutterCount; ++i) board.gutters.emplace_back(&MakeGutter(object, i));
    // The same x as the outermost gutters, 45, so each wall continues its gutter up to the top of
    // the board.
    const float wallX = float(gutterCount - 1) / 2 * gutterSpacing;
    MakeWall(object, -wallX);
    MakeWall(object, wallX);
    // Staggered rows of pins between the ball's track and the gutters. A pin is left out where
    // the ball could not pass between it and a wall: it would lie wedged there on the pin.
    const float wallInside = wallX - gutterSize.x / 2;
    // Rows go down from y 40 to -30. Even rows have nine columns at x -40 to 40; odd rows have
    // eight, moved half a step to -35 to 35, so their pins stand under the gaps of the row above.
    for (int row = 0; row < 8; ++row) {
        const bool shifted = row % 2 == 1;
        for (int column = 0; column < (shifted ? 8 : 9); ++column) {
            const float x = -40.0f + column * 10.0f + (shifted ? 5.0f : 0.0f);
            // The walls' inner faces are at 44.4. A pin at 40 would leave 44.4 - 41.1 = 3.3, less
            // than the ball's 4.4, so both ends of the even rows are dropped. A pin at 35 leaves
            // 8.3 and stays.
            if (wallInside - (std::abs(x) + pinRadius) < 2 * ballRadius) continue;
            MakePin(object, {x, 40.0f - row * 10.0f});
        }
    }
    auto& ball = MakeBall(object);
    ball.fullBoard = &fullBox;
    ball.endBoard = &floorBox;

    // A white square of 1 by 1, kept inactive as the pattern for slot backgrounds. Its order of 1
    // draws over the field at 0 and under the gutters at 3.
    auto& background = Part(object, "SlotBackground", {0, 0, 0});
    Look(background, "", {1, 1}, Color::white(), 1);
    background.SetActive(false);
    // The labels show over the board's picture, on a canvas of the screen that the screen lays
    // over the board (the board's size in tenths of a unit).
    auto& canvasObject = ui::Child(labels, "SlotLabels", {0.5f, 0.5f}, {0.5f, 0.5f});
    auto& canvas = canvasObject.AddComponent<ui::Canvas>();
    // 920 by 1240, the same proportions as the board, so that FitSlotCanvas can lay it over the
    // board's picture without distorting the labels.
    ui::RectTransform::Of(canvasObject).setSizeDelta(boardSize * 10.0f);
    auto& labelObject = ui::Child(canvasObject, "SlotLabel", {0.5f, 0.5f}, {0.5f, 0.5f});
    labelObject.transform().setLocalEulerAngles({0, 0, 90});
    auto& label = ui::AddLabel(labelObject, "0",
                               {.size = 40, .color = Color::white(), .fontStyle = engine::FontStyle::Bold});
    labelObject.SetActive(false);

    auto& audio = object.AddComponent<engine::AudioSource>();
    audio.setPlayOnAwake(false);
    board.audioSource = &audio;
    board.ball = &ball;
    board.fullBoard = &fullBox;
    board.slotBackgroundPrefab = background.GetComponent<engine::SpriteRenderer>();
    board.slotTextPrefab = &label;
    board.slotCanvas = &canvas;
    board.fireworksAudio = CareItems::Sound("minigames/pachinko_fireworks");
    board.boardCamera = &camera;
    return board;
}

// The anchors are fractions of the canvas, so when FitCanvasesToBoardCamera resizes the canvas
// these places move with the view.
ui::RectTransform& Area(engine::GameObject& canvas, const char* name, Vector2 min, Vector2 max) {
    return ui::RectTransform::Of(ui::Child(canvas, name, min, max));
}

void Build(engine::GameObject& root) {
    engine::GameObject& content = PlaceholderScreenLayout::Build(root, "");
    // The background under the board is the board's: a press there drops the ball.
    if (auto* background = root.GetComponent<ui::Image>()) background->raycastTarget = false;
    // Created under root so that it belongs to the template; the screen's Awake detaches it.
    auto& world = Part(root, "PachinkoWorld", worldOrigin);
    auto& cameraObject = Part(world, "BoardCamera", {0, 0, -50.0f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = cameraSize;
    camera.depth = 5.0f;
    auto& view = ScreenArt::AddCameraView(root, camera);
    // First among root's children, so the board's picture is drawn behind the rest of the
    // interface.
    view.transform().SetSiblingIndex(0);

    // Matches the board camera in place and size, so both pictures line up. The higher depth draws
    // it later, and clearing only depth leaves the board's picture visible under the sparks.
    auto& fireworksCameraObject = Part(world, "FireworksCamera", {0, 0, -50.0f});
    auto& fireworksCamera = fireworksCameraObject.AddComponent<engine::Camera>();
    fireworksCamera.orthographic = true;
    fireworksCamera.orthographicSize = cameraSize;
    fireworksCamera.depth = 6.0f;
    fireworksCamera.clearFlags = engine::CameraClearFlags::Depth;
    // 40 in front of a camera at z -50 is z -10 in the board's world, nearer to the viewer than
    // the ball at -1.
    auto& fireworks = Part(fireworksCameraObject, "Fireworks", {0, 0, 40.0f});

    BonusPachinko& board = MakeBoard(world, camera, content);
    board.fireworksObject = &fireworks;
    board.makeFireworks = MakeFireworks;
    board.fireworksCamera = &fireworksCamera;
    // Stays inactive until ShowBoard has a reply to show; until then LayoutBoard returns early.
    board.gameObject().SetActive(false);

    // Laid over the camera's view: the board's area and the coin's places, in its world.
    auto& cameraCanvasObject = Part(world, "CameraCanvas", {0, 0, -10.0f});
    auto& cameraCanvas = cameraCanvasObject.AddComponent<ui::Canvas>();
    // World space is needed because the screen positions and scales this canvas in world units
    // itself.
    cameraCanvas.setRenderMode(ui::RenderMode::WorldSpace);
    cameraCanvas.worldCamera = &camera;
    auto& screen = root.AddComponent<BonusPachinkoScreen>();
    screen.pachinkoPosition = &Area(cameraCanvasObject, "PachinkoPosition", {0.04f, 0.13f}, {0.96f, 0.78f});
    screen.coinLoadPosition = &Area(cameraCanvasObject, "CoinLoad", {0.4f, 0.52f}, {0.6f, 0.66f});
    screen.coinBeforeDropPosition =
        &Area(cameraCanvasObject, "CoinBeforeDrop", {0.84f, 0.82f}, {0.96f, 0.9f});
    // The same rectangle as CoinBeforeDrop, so the coin stays where it is when the ball is
    // released. They are separate objects, so one can be moved without the other.
    screen.coinPlayingPosition = &Area(cameraCanvasObject, "CoinPlaying", {0.84f, 0.82f}, {0.96f, 0.9f});
    screen.coinEndPosition = &Area(cameraCanvasObject, "CoinEnd", {0.24f, 0.82f}, {0.36f, 0.9f});
    screen.screenSpaceCameraCanvases = {&cameraCanvas};
    RotatingCoin& coin = RotatingCoin::Create(&world.transform());
    screen.coin = &coin;
    screen.pachinko = &board;
    screen.boardView = &view;
    screen.boardWorld = &world;

    // Ends at 0.8 of the width, left of the coin's place, which starts at 0.84. It shares some
    // height with the end texts, which works because it starts to fade out when the ball is
    // released and they appear only after the landing.
    auto& instructions = ui::AddLabel(ui::Child(content, "Instructions", {0.05f, 0.82f}, {0.8f, 0.95f}),
                                      "Tap the board to drop the ball!", {.size = 34, .color = ink});
    screen.instructionsText = &instructions;
    // "You won" and the prize on one line above the board, clear of its top.
    auto& won = ui::AddLabel(ui::Child(content, "YouWon", {0.05f, 0.87f}, {0.49f, 0.97f}), "You won",
                             {.size = 30, .color = ink, .alignment = ui::TextAnchor::MiddleRight});
    screen.showTextAtEnd = {&won};
    auto& countObject = ui::Child(content, "CoinsWon", {0.51f, 0.85f}, {0.9f, 0.99f});
    auto& count = ui::AddLabel(countObject, "0",
                               {.size = 52,
                                .color = ink,
                                .alignment = ui::TextAnchor::MiddleLeft,
                                .fontStyle = engine::FontStyle::Bold});
    auto& countSound = countObject.AddComponent<engine::AudioSource>();
    countSound.setClip(CareItems::Sound("minigames/pachinko_count"));
    // Looped so that it lasts for a prize of any size: Update starts it with the count and stops
    // it when the label reaches the prize.
    countSound.setLoop(true);
    countSound.setPlayOnAwake(false);
    screen.coinsWonLabel = &count;

    auto& nextObject = ui::Child(content, "Next", {0.3f, 0.025f}, {0.7f, 0.105f});
    nextObject.AddComponent<ui::Image>().setColor(Color(0.24f, 0.46f, 0.62f, 1));
    // Update later changes this caption through the button's child Text, so the label has to
    // remain a child of the button.
    screen.nextButton = &ui::AddButton(nextObject, "Skip", {.size = 30, .color = Color::white()});

    auto& loadingObject = ui::Child(content, "Loading", {0.1f, 0.3f}, {0.9f, 0.5f});
    loadingObject.AddComponent<ui::Image>().setColor(Color(1, 1, 1, 0.9f));
    auto& loading = loadingObject.AddComponent<LoadingFromInternetPanel>();
    loading.fillParent = false;
    loading.loadingText = &ui::AddLabel(ui::Child(loadingObject, "Caption", {0.05f, 0.5f}, {0.95f, 0.95f}),
                                        "Loading", {.size = 36, .color = ink});
    loading.messageText = &ui::AddLabel(ui::Child(loadingObject, "Message", {0.05f, 0.05f}, {0.95f, 0.5f}),
                                        "", {.size = 26, .color = ink});
    screen.loadingPanel = &loading;

    // Covers the same area as the loading panel. ShowLoading and ShowErrorLoading each hide one of
    // the two when they show the other.
    auto& errorObject = ui::Child(content, "Error", {0.1f, 0.3f}, {0.9f, 0.5f});
    errorObject.AddComponent<ui::Image>().setColor(Color(1, 1, 1, 0.9f));
    ui::AddLabel(ui::FillChild(errorObject, "Message", 12),
                 "The bonus could not be loaded. Please try again later.", {.size = 28, .color = ink});
    errorObject.SetActive(false);
    screen.errorPanel = &errorObject;
    PlaceholderScreenLayout::ListBannerArea(screen, content);
}

}  // namespace

// Has to run before anything asks for a screen by TemplateName.
void BonusPachinkoScreen::RegisterTemplate() {
    engine::Templates::Register(TemplateName, Build);
}
