/*
 * Builds the pong table as a tree of objects and registers it together with its behaviour and its
 * effect on amoebas. Register hands over BuildItem, which works from the root down: body and touch
 * area, the PongItem, the pictures, then paddles, walls, ball and texts, wiring the parts into
 * PongItem and PongBall as it goes. The paddles and walls have to come before the ball, which
 * keeps references to them. Places are worked out from the constants at the top, with the origin
 * at the middle of the field.
 */
#include "activities/toys/activity/pong/pong_templates.h"

#include <memory>
#include <string>

#include "activities/toys/activity/pong/pong_ball.h"
#include "activities/toys/activity/pong/pong_behavior.h"
#include "activities/toys/activity/pong/pong_item.h"
#include "activities/toys/activity/pong/pong_paddle.h"
#include "base/shell/constants/global_layers.h"
#include "base/shell/constants/global_tags.h"
#include "engine/audio/audio_source.h"
#include "engine/core/layers.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_build.h"
#include "world/amoeba/behaviour/behavior_catalogue.h"
#include "world/amoeba/life/scene/amoeba_exposure_info.h"
#include "world/care/care_template_parts.h"

namespace PongTemplates {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// ---- The table's values, in one place (table units)

// The field between the walls; the paddles stand at its two ends.
constexpr Vector2 fieldSize{56, 32};
constexpr Vector2 paddleSize{1.5f, 8};
// 56 / 2 - 1.5 / 2 = 27.25, so a paddle's outer edge lies exactly on the field's end at 28 and its
// inner face at 26.5.
constexpr float paddleX = fieldSize.x / 2 - paddleSize.x / 2;
constexpr float wallThickness = 1.5f;
constexpr float ballRadius = 1;
// The drawn table: the field with a rim, and the strip of names above it.
constexpr Vector2 tableSize{62, 38};
constexpr float bannerHeight = 7;
constexpr float canvasPixelsPerUnit = 10;
// The count-down clip's go beep: the serve.
constexpr float countDownGoTime = 1.5f;
const Color fieldColor(0.16f, 0.42f, 0.36f, 1);
const Color rimColor(0.35f, 0.24f, 0.16f, 1);
const Color bannerColor(0.22f, 0.30f, 0.45f, 1);
const Color chalk(0.96f, 0.96f, 0.92f, 1);

// The part's picture `size` units large on a child: its art (drawn in the part's proportions)
// or, without it, a square of `fallback`.
engine::SpriteRenderer& Look(engine::GameObject& parent, const char* name, std::string_view art, Vector2 size,
                             const Color& fallback, int order, float z = 0.0f) {
    engine::SpriteRenderer& renderer = CareItems::LookOrSquare(parent, name, art, size, fallback);
    // Sets the whole local position, so x and y return to the parent's origin; a part that belongs
    // elsewhere, like the banner, has to be moved after this call.
    renderer.transform().setLocalPosition(Vector3(0, 0, z));
    renderer.sortingOrder = order;
    return renderer;
}

engine::ui::Text& Label(engine::GameObject& canvas, const char* name, Vector2 center, Vector2 size,
                        int fontSize) {
    // The banner height counts twice, above and below, so the canvas stays centred on the table
    // although names stand only above it. This size, 62 by 52, must match the canvas size set in
    // BuildItem, or the labels shift.
    const Vector2 canvasSize(tableSize.x, tableSize.y + 2 * bannerHeight);
    const Vector2 lo = (center - size / 2.0f) / canvasSize + Vector2(0.5f);
    const Vector2 hi = (center + size / 2.0f) / canvasSize + Vector2(0.5f);
    auto& object = engine::ui::Child(canvas, name, lo, hi);
    return engine::ui::AddLabel(object, "", {.size = fontSize, .color = chalk});
}

// Without friction a contact pushes only straight out from the surface, so it neither slows the
// ball along a wall nor drags a paddle sideways. The walls and the ball use a bounciness of 1, the
// paddles 0.
engine::PhysicsMaterial2D Slippery(float bounciness) {
    engine::PhysicsMaterial2D material;
    material.friction = 0;
    material.bounciness = bounciness;
    return material;
}

PongPaddle& MakePaddle(engine::GameObject& table, const char* name, float x) {
    auto& object = engine::GameObject::Create(name, &table.transform());
    object.setLayer(GlobalLayers::PlaygroundItemLayer());
    object.transform().setLocalPosition(Vector3(x, 0, -0.02f));
    // Dynamic, so that the head holding it pulls it along; the table keeps it on its axis.
    auto& body = CareItems::FloatingBody(object, 1, 3);
    // A pull away from the centre would otherwise turn the paddle as well as move it.
    body.setFreezeRotation(true);
    auto& box = object.AddComponent<engine::BoxCollider2D>();
    box.setSize(paddleSize);
    box.setSharedMaterial(Slippery(0));
    Look(object, "Look", "items/pong_paddle", paddleSize, chalk, 3);
    auto& paddle = object.AddComponent<PongPaddle>();
    // Given here, these references are kept by the paddle's Awake, which looks up only those still
    // unset.
    paddle.rb = &body;
    paddle.boxCollider = &box;
    return paddle;
}

engine::GameObject& MakeWall(engine::GameObject& table, const char* name, float y) {
    auto& wall = engine::GameObject::Create(name, &table.transform());
    wall.setLayer(GlobalLayers::PlaygroundItemLayer());
    wall.transform().setLocalPosition(Vector3(0, y, -0.01f));
    auto& box = wall.AddComponent<engine::BoxCollider2D>();
    // 60 units long against a field of 56, so the wall reaches 2 units past the field at both ends
    // and the ball cannot slip round a corner beside a paddle.
    box.setSize({tableSize.x - 2, wallThickness});
    box.setSharedMaterial(Slippery(1));
    Look(wall, "Look", "items/pong_wall", {tableSize.x - 2, wallThickness}, rimColor, 2);
    return wall;
}

void BuildItem(engine::GameObject& root) {
    engine::GameObject& child = CareItems::ItemChild(root);
    child.setTag(GlobalTags::PlaygroundItem);
    child.setLayer(GlobalLayers::PlaygroundItemLayer());
    auto& body = CareItems::FloatingBody(child, 20, 10);
    // A kinematic body is not moved by forces or hits, so the ball, the paddles and the amoebas
    // cannot push the table away.
    body.setBodyType(engine::RigidbodyType2D::Kinematic);
    auto& placementBox = CareItems::ContainerBox(root, {tableSize.x, tableSize.y + bannerHeight});
    // The box is 45 high and raised by 3.5, so it spans y from -19 to 26: the table top plus the
    // banner above it. The touch box below uses the same figures.
    placementBox.setOffset({0, bannerHeight / 2});
    // The whole table takes touches: the player's finger moves a paddle from anywhere on it.
    auto& touchBox = child.AddComponent<engine::BoxCollider2D>();
    touchBox.setSize({tableSize.x, tableSize.y + bannerHeight});
    touchBox.setOffset({0, bannerHeight / 2});
    // As a trigger it reports touches without pushing; a solid box would collide with the bodies
    // that move about inside it.
    touchBox.setIsTrigger(true);
    auto& audio = child.AddComponent<engine::AudioSource>();
    audio.setPlayOnAwake(false);

    auto& table = child.AddComponent<PongItem>();
    table.rb = &body;
    table.maxAmoebasAtOnce = 2;
    table.defaultMaxAmoebasAtOnce = 2;
    table.audioSource = &audio;
    table.countDownAudio = CareItems::Sound("items/pong_countdown");
    // Marks the point inside the clip where the serve belongs; it must be changed together with
    // the sound.
    table.countDownAudioStartTime = countDownGoTime;
    table.winAudio = CareItems::Sound("items/pong_win");

    // The table top and its banner lie under the amoebas that stand at its ends.
    const float underAmoebas = CareItems::underAmoebasDepth + 0.02f;
    Look(child, "Table", "items/pong_table", tableSize, fieldColor, 0, underAmoebas);
    auto& banner =
        Look(child, "Banner", "items/pong_banner", {tableSize.x, bannerHeight}, bannerColor, 0, underAmoebas);
    // Look left the banner at the table's middle. 19 + 3.5 = 22.5 puts its lower edge on the
    // table's upper edge; the depth is given again because the whole position is replaced.
    banner.transform().setLocalPosition(Vector3(0, tableSize.y / 2 + bannerHeight / 2, underAmoebas));

    auto& area = engine::GameObject::Create("InnerArea", &child.transform());
    auto& areaBox = area.AddComponent<engine::BoxCollider2D>();
    areaBox.setSize(fieldSize);
    areaBox.setIsTrigger(true);
    // Disabled, the box takes no part in contacts; it just carries the field's size, 56 by 32, for
    // the table.
    areaBox.setEnabled(false);
    table.innerArea = &areaBox;

    PongPaddle& left = MakePaddle(child, "LeftPaddle", -paddleX);
    PongPaddle& right = MakePaddle(child, "RightPaddle", paddleX);
    table.paddles = {&left, &right};
    // The centre lies half a thickness outside the field, 16 + 0.75 = 16.75, so the wall's inner
    // face is exactly on the field's edge at 16.
    engine::GameObject& top = MakeWall(child, "TopWall", fieldSize.y / 2 + wallThickness / 2);
    engine::GameObject& bottom = MakeWall(child, "BottomWall", -fieldSize.y / 2 - wallThickness / 2);

    auto& ballObject = engine::GameObject::Create("Ball", &child.transform());
    ballObject.setLayer(GlobalLayers::PlaygroundItemLayer());
    ballObject.transform().setLocalPosition(Vector3(0, 0, -0.03f));
    auto& ballBody = CareItems::FloatingBody(ballObject, 0.05f, 0, 0);
    // A fast ball can travel further in one step than a paddle is thick, 1.5 units; continuous
    // detection sweeps its path, so it is stopped instead of passing through.
    ballBody.setCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
    ballBody.setFreezeRotation(true);
    auto& circle = ballObject.AddComponent<engine::CircleCollider2D>();
    circle.setRadius(ballRadius);
    circle.setSharedMaterial(Slippery(1));
    auto& ballAudio = ballObject.AddComponent<engine::AudioSource>();
    ballAudio.setPlayOnAwake(false);
    Look(ballObject, "Look", "items/pong_ball", {2 * ballRadius, 2 * ballRadius}, chalk, 4);
    auto& ball = ballObject.AddComponent<PongBall>();
    ball.rb = &ballBody;
    ball.audioSource = &ballAudio;
    ball.leftPaddle = &left;
    ball.rightPaddle = &right;
    ball.walls = {&top, &bottom};
    ball.leftPaddleHitAudio = CareItems::Sound("items/pong_hit_left");
    ball.rightPaddleHitAudio = CareItems::Sound("items/pong_hit_right");
    ball.wallHitAudio = CareItems::Sound("items/pong_wall");
    table.ball = &ball;

    // Names in the strip above the table, the scores large in the field, the winner over it.
    auto& canvas = engine::GameObject::Create("Canvas", &child.transform());
    canvas.AddComponent<engine::ui::Canvas>().setRenderMode(engine::ui::RenderMode::WorldSpace);
    // 62 by 52 units at 10 pixels each make a canvas of 620 by 520; the scale of 1/10 below brings
    // it back to table units. The font sizes are therefore in these finer pixels.
    engine::ui::RectTransform::Of(canvas).setSizeDelta(Vector2(tableSize.x, tableSize.y + 2 * bannerHeight) *
                                                       canvasPixelsPerUnit);
    // Smaller z is nearer the viewer: walls at -0.01, paddles at -0.02, the ball at -0.03 and the
    // texts in front of them.
    canvas.transform().setLocalPosition(Vector3(0, 0, -0.05f));
    canvas.transform().setLocalScale(Vector3(1 / canvasPixelsPerUnit, 1 / canvasPixelsPerUnit, 1));
    const float nameY = tableSize.y / 2 + bannerHeight / 2;
    table.nameText = {&Label(canvas, "LeftName", {-tableSize.x / 4, nameY}, {28, 6}, 40),
                      &Label(canvas, "RightName", {tableSize.x / 4, nameY}, {28, 6}, 40)};
    table.scoreText = {&Label(canvas, "LeftScore", {-10, 9}, {12, 10}, 60),
                       &Label(canvas, "RightScore", {10, 9}, {12, 10}, 60)};
    table.winText = &Label(canvas, "Win", {0, 0}, {fieldSize.x - 6, 12}, 70);
}

}  // namespace

void Register() {
    engine::Templates::Register(std::string(ItemTemplate), BuildItem);
    BehaviorCatalogue::Add<PongBehavior>(130, "Pong", {BehaviorManager::BehaviorTypes::playing});
    // How the toy stimulates the amoebas near it.
    AmoebaExposureInfo::Register(
        "item_pong",
        ItemExposureInfo::Toy(ItemExposureInfo::threeToFourDays, Range::FloatRange(2, 2.5f),
                              Range::FloatRange(1, 1.75f), {{"cur", 1}, {"phy", 2}, {"fri", 1}}));
}

}  // namespace PongTemplates
