/*
 * Builds the board from code and registers it with its behaviour and its effect on amoebas.
 * BuildItem makes the item child with its body and PachinkoItem first, because the parts that
 * follow are parented to that child and the flippers are hinged to its body. The small makers each
 * add one kind of part, and references set here tie the board to its inner area, flippers and
 * ball. Moving parts are built at rest: PachinkoItem starts the flipper motors when it switches
 * on.
 */
#include "activities/toys/activity/pachinko/pachinko_templates.h"

#include <memory>
#include <string>

#include "activities/toys/activity/pachinko/pachinko_ball_item.h"
#include "activities/toys/activity/pachinko/pachinko_behavior.h"
#include "activities/toys/activity/pachinko/pachinko_item.h"
#include "activities/toys/activity/pachinko/pachinko_knob.h"
#include "activities/toys/activity/pachinko/pachinko_light.h"
#include "base/shell/constants/global_layers.h"
#include "base/shell/constants/global_tags.h"
#include "engine/audio/audio_source.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "world/amoeba/behaviour/behavior_catalogue.h"
#include "world/amoeba/life/scene/amoeba_exposure_info.h"
#include "world/care/care_template_parts.h"

namespace PachinkoTemplates {
namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// ---- The board's values, in one place (board units)

constexpr Vector2 boardSize{20, 24};
// Sets the sides and top of the inner area, giving 17 by 20.5; the further 2 units taken off its
// height lie at the open bottom.
constexpr float frameThickness = 1.5f;
// The inner area: inside the frame, from the top rail down to the open bottom.
constexpr Vector2 innerSize{boardSize.x - 2 * frameThickness, boardSize.y - frameThickness - 2};
// Centres the area between its top at 12 - 1.5 = 10.5 and its bottom at -12 + 2 = -10, which is
// 0.25.
constexpr float innerY = -(frameThickness - 2) / 2;
// The ball is 1.8 across and must fit between the pins: they stand 3.4 apart in a row, which
// leaves 2.5 free after two pin radii. Check this gap when changing either radius or the spacing.
constexpr float ballRadius = 0.9f;
constexpr float pinRadius = 0.45f;
constexpr Vector2 flipperSize{3.2f, 0.7f};
constexpr float flipperY = -8;
constexpr float flipperX = 4;
constexpr float flipperSpeed = 120;  // degrees per second
constexpr float lampRadius = 0.55f;
const Color boardColor(0.16f, 0.20f, 0.38f, 1), frameColor(0.72f, 0.58f, 0.22f, 1),
    pinColor(0.85f, 0.85f, 0.90f, 1), lampColor(0.55f, 0.25f, 0.25f, 1), ballColor(0.92f, 0.92f, 0.95f, 1),
    flipperColor(0.85f, 0.30f, 0.25f, 1);

// The part's picture `size` units large on a child: its art or, without it, a square of
// `fallback`.
engine::SpriteRenderer& Look(engine::GameObject& parent, const char* name, std::string_view art, Vector2 size,
                             const Color& fallback, int order, float z = 0.0f) {
    engine::SpriteRenderer& renderer = CareItems::LookOrSquare(parent, name, art, size, fallback);
    // The z offset moves only the picture's child, not the parent that carries the collider.
    renderer.transform().setLocalPosition(Vector3(0, 0, z));
    renderer.sortingOrder = order;
    return renderer;
}

engine::PhysicsMaterial2D Bouncy(float bounciness) {
    engine::PhysicsMaterial2D material;
    material.friction = 0.1f;
    material.bounciness = bounciness;
    return material;
}

void MakeRail(engine::GameObject& board, const char* name, Vector2 at, Vector2 size) {
    auto& rail = engine::GameObject::Create(name, &board.transform());
    rail.setLayer(GlobalLayers::PlaygroundItemLayer());
    rail.transform().setLocalPosition(Vector3(at, -0.01f));
    auto& box = rail.AddComponent<engine::BoxCollider2D>();
    box.setSize(size);
    box.setSharedMaterial(Bouncy(0.3f));
    // The board's picture draws the frame; without it, a plain bar shows where the rail is.
    if (!CareItems::Art("items/pachinko_board")) {
        // The bar sits on a child of its own because it is scaled to the rail's size; scaling the
        // rail itself would enlarge its collider as well.
        auto& look = engine::GameObject::Create("Look", &rail.transform());
        auto& bar = look.AddComponent<engine::SpriteRenderer>();
        bar.sprite = CareItems::PlainSquare();
        bar.color = frameColor;
        bar.sortingOrder = 1;
        look.transform().setLocalScale(Vector3(size, 1));
    }
}

void MakePin(engine::GameObject& board, Vector2 at, const PachinkoItem::Clip& click) {
    auto& pin = engine::GameObject::Create("Pin", &board.transform());
    pin.setLayer(GlobalLayers::PlaygroundItemLayer());
    pin.transform().setLocalPosition(Vector3(at, -0.01f));
    auto& circle = pin.AddComponent<engine::CircleCollider2D>();
    circle.setRadius(pinRadius);
    circle.setSharedMaterial(Bouncy(0.5f));
    auto& audio = pin.AddComponent<engine::AudioSource>();
    // Silent until PachinkoKnob plays it on a strike.
    audio.setPlayOnAwake(false);
    audio.setVolume(0.5f);
    audio.setClip(click);
    auto& look = Look(pin, "Look", "items/pachinko_pin", {2 * pinRadius, 2 * pinRadius}, pinColor, 2);
    // PachinkoKnob records this colour in Start as the one to fade back to, so it has to be set
    // while building.
    look.color = pinColor;
    auto& knob = pin.AddComponent<PachinkoKnob>();
    knob.renderer = &look;
    knob.audioSource = &audio;
}

// A lamp has no collider, so the ball falls past it.
void MakeLamp(engine::GameObject& board, Vector2 at, float firstDelay) {
    auto& lamp = engine::GameObject::Create("Lamp", &board.transform());
    lamp.transform().setLocalPosition(Vector3(at, -0.01f));
    auto& look = Look(lamp, "Look", "items/pachinko_lamp", {2 * lampRadius, 2 * lampRadius}, lampColor, 2);
    look.color = lampColor;
    auto& light = lamp.AddComponent<PachinkoLight>();
    light.renderer = &look;
    // With a period of 1, the four delays 0, 0.25, 0.5 and 0.75 give one flash each quarter of a
    // second, running from left to right and round again.
    light.firstDelay = firstDelay;
    light.flashSeparation = 1;
}

engine::Rigidbody2D& MakeFlipper(engine::GameObject& board, engine::Rigidbody2D& boardBody, const char* name,
                                 float x, float speed) {
    auto& flipper = engine::GameObject::Create(name, &board.transform());
    flipper.setLayer(GlobalLayers::PlaygroundItemLayer());
    flipper.transform().setLocalPosition(Vector3(x, flipperY, -0.015f));
    auto& body = CareItems::FloatingBody(flipper, 2, 1, 1);
    auto& box = flipper.AddComponent<engine::BoxCollider2D>();
    box.setSize(flipperSize);
    box.setSharedMaterial(Bouncy(0.4f));
    Look(flipper, "Look", "items/pachinko_flipper", flipperSize, flipperColor, 3);
    engine::HingeJoint2DDef hinge;
    hinge.connectedBody = &boardBody;
    // The motor stays off until PachinkoItem::SetOnState turns it on together with the pins and
    // lamps.
    hinge.useMotor = false;
    hinge.motor = {speed, 10000.0f};
    flipper.AddComponent<engine::HingeJoint2D>(hinge);
    return body;
}

void BuildItem(engine::GameObject& root) {
    engine::GameObject& child = CareItems::ItemChild(root);
    child.setTag(GlobalTags::PlaygroundItem);
    child.setLayer(GlobalLayers::PlaygroundItemLayer());
    auto& body = CareItems::FloatingBody(child, 20, 10);
    // Kinematic, so neither gravity nor the ball's blows move the board, while the flippers can
    // still turn against it.
    body.setBodyType(engine::RigidbodyType2D::Kinematic);
    CareItems::ContainerBox(root, boardSize);
    // The board's outline takes the touches and tells the ball whether it is inside.
    auto& outline = child.AddComponent<engine::BoxCollider2D>();
    outline.setSize(boardSize);
    // As a trigger the outline does not stop the ball, which has to cross it to leave at the
    // bottom.
    outline.setIsTrigger(true);
    Look(child, "Board", "items/pachinko_board", boardSize, boardColor, 0, 0.02f);

    auto& board = child.AddComponent<PachinkoItem>();
    board.rb = &body;

    auto& area = engine::GameObject::Create("InnerArea", &child.transform());
    area.transform().setLocalPosition(Vector3(0, innerY, 0));
    auto& areaBox = area.AddComponent<engine::BoxCollider2D>();
    areaBox.setSize(innerSize);
    areaBox.setIsTrigger(true);
    // Only the measurements of this box are used: PachinkoItem::Start reads its size and offset
    // for the ball's limits, so it takes no part in collisions.
    areaBox.setEnabled(false);
    board.innerArea = &areaBox;

    // The frame: both sides and the top rail; the bottom is open for the ball to leave.
    MakeRail(child, "LeftRail", {-boardSize.x / 2 + frameThickness / 2, 0}, {frameThickness, boardSize.y});
    // The centre lies at x 9.25, so the rail's inner face is at 8.5, the edge of the inner area.
    // The top rail's face meets the area's top at 10.5 in the same way.
    MakeRail(child, "RightRail", {boardSize.x / 2 - frameThickness / 2, 0}, {frameThickness, boardSize.y});
    MakeRail(child, "TopRail", {0, boardSize.y / 2 - frameThickness / 2}, {boardSize.x, frameThickness});

    // The pins: staggered rows between the top and the flippers.
    const PachinkoItem::Clip click = CareItems::Sound("items/pachinko_pin");
    for (int row = 0; row < 5; ++row) {
        // Rows lie at y 6.5, 3.5, 0.5, -2.5 and -5.5, the last above the flippers at -8.
        const float y = 6.5f - row * 3.0f;
        // Odd rows have four pins moved half a spacing to the right, from -5.1 to 5.1, so each
        // stands below a gap of the five-pin row from -6.8 to 6.8.
        const bool shifted = row % 2 == 1;
        for (int column = 0; column < (shifted ? 4 : 5); ++column)
            MakePin(child, {-6.8f + column * 3.4f + (shifted ? 1.7f : 0.0f), y}, click);
    }
    // Lamps under the top rail, flashing one after another.
    for (int i = 0; i < 4; ++i) MakeLamp(child, {-6.0f + i * 4.0f, 8.5f}, i * 0.25f);

    // Opposite speeds turn the two flippers in opposite directions.
    board.flippers = {&MakeFlipper(child, body, "LeftFlipper", -flipperX, flipperSpeed),
                      &MakeFlipper(child, body, "RightFlipper", flipperX, -flipperSpeed)};

    auto& ballObject = engine::GameObject::Create("Ball", &child.transform());
    ballObject.setLayer(GlobalLayers::PlaygroundItemLayer());
    // The height is 9.6, the same that PlaceBallAtRandomStart works out, so the ball is built just
    // under the top rail.
    ballObject.transform().setLocalPosition(Vector3(0, innerY + innerSize.y / 2 - ballRadius, -0.03f));
    auto& ballBody = CareItems::FloatingBody(ballObject, 25, 1, 1);
    // Continuous detection keeps a fast ball from passing through a pin or rail between two
    // physics steps.
    ballBody.setCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
    auto& circle = ballObject.AddComponent<engine::CircleCollider2D>();
    circle.setRadius(ballRadius);
    circle.setSharedMaterial(Bouncy(0.5f));
    Look(ballObject, "Look", "items/pachinko_ball", {2 * ballRadius, 2 * ballRadius}, ballColor, 4);
    auto& ball = ballObject.AddComponent<PachinkoBallItem>();
    ball.rb = &ballBody;
    // Ball and board refer to each other: the board moves, shows and hides the ball through its
    // own reference, and without it placing and restarting do nothing.
    ball.pachinkoItem = &board;
    board.ball = &ball;
}

}  // namespace

void Register() {
    // A template already registered under this name is kept, so a second call does not replace the
    // builder.
    if (!engine::Templates::Has(std::string(ItemTemplate)))
        engine::Templates::Register(std::string(ItemTemplate), BuildItem);
    BehaviorCatalogue::Add<PachinkoBehavior>(160, "Pachinko", {BehaviorManager::BehaviorTypes::playing});
    // How the toy stimulates the amoebas near it.
    AmoebaExposureInfo::Register(
        "item_pachinko",
        ItemExposureInfo::Toy(ItemExposureInfo::threeToFourDays, Range::FloatRange(1.5f, 2.5f),
                              Range::FloatRange(0.75f, 1.25f), {{"cur", 1}, {"phy", 1}}));
}

}  // namespace PachinkoTemplates
