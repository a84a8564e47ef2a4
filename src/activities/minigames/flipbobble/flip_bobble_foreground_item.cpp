/*
 * Places a pickup above the view, keeps it riding with one camera, and mirrors it by a copy that
 * rides with the other. Regenerate picks the place, stores the sideways distance to the camera and
 * makes the copy once; DoPosition then has to run after the cameras have moved, to carry both
 * along. The copy decides nothing itself: its position, turn and scale are written by the
 * original, and a touch on it is reported as a touch on the original.
 */
#include "activities/minigames/flipbobble/flip_bobble_foreground_item.h"

#include <cmath>

#include "activities/minigames/flipbobble/flip_bobble_background_item.h"
#include "activities/minigames/flipbobble/flip_bobble_controller.h"
#include "activities/minigames/mini_game_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"

namespace FlipBobbleGame {

using engine::Vector3;

// The links between an item and its copy start empty here, since Regenerate ties them after the
// copy is made.
void FlipBobbleForegroundItem::Awake() {
    if (auto* found = GetComponentInParent<FlipBobbleController>(true)) controller = *found;
    matchItem = {};
    parentItem = {};
    eulerAngles = transform().eulerAngles();
}

void FlipBobbleForegroundItem::Start() {
    eulerAngles = transform().eulerAngles();
}

void FlipBobbleForegroundItem::OnEnable() {
    if (engine::BoxCollider2D* box = collider.get()) box->setEnabled(true);
}

// The copy is a separate object beside this one, so it has to be switched off explicitly.
void FlipBobbleForegroundItem::OnDisable() {
    if (engine::BoxCollider2D* box = collider.get()) box->setEnabled(false);
    if (FlipBobbleForegroundItem* copy = matchItem.get()) copy->gameObject().SetActive(false);
}

// The size is in world units; the absolute value keeps it positive under a mirrored scale.
engine::Vector2 FlipBobbleForegroundItem::BoxSize() const {
    const engine::BoxCollider2D* box = collider.get();
    if (!box) return engine::Vector2(0.0f);
    const Vector3 scale = box->transform().lossyScale();
    return engine::Vector2(box->size().x * std::abs(scale.x), box->size().y * std::abs(scale.y));
}

void FlipBobbleForegroundItem::UpdateCamDimensions() {
    if (const engine::Camera* camera = cam.get()) {
        const engine::Vector2 size = ViewSize(*camera);
        camWidth = size.x;
        camHeight = size.y;
    }
}

void FlipBobbleForegroundItem::Regenerate(std::optional<float> overrideX, std::optional<float> overrideY) {
    UpdateCamDimensions();
    const engine::Camera* camera = cam.get();
    const Vector3 c = camera ? camera->transform().position() : Vector3(0.0f);
    const engine::Vector2 box = BoxSize();
    // Half the view less half the box keeps the whole box inside the view: 120 wide with a box of
    // 16 gives -52 to 52.
    const float spread = (camWidth - box.x) / 2;
    const float x = overrideX ? *overrideX : c.x + engine::Random::Range(-spread, spread);
    const float y =
        overrideY ? *overrideY : c.y + camHeight / 2 + box.y + FlipBobbleController::multiItemSeparation;
    transform().setPosition(Vector3(x, y, 0));
    cameraDeltaX = x - c.x;
    if (!matchItem.get() && createMatchItem) {
        engine::GameObject& made = engine::Instantiate(gameObject(), transform().parent());
        if (auto* copy = made.GetComponent<FlipBobbleForegroundItem>()) {
            // The copy must have no copy of its own, or Show would pass on along a chain. Its link
            // back to the original lets a touch find the pooled item.
            copy->matchItem = {};
            copy->parentItem = *this;
            copy->controller = controller;
            matchItem = *copy;
        }
    }
    DoPosition();
    Show(true);
    eulerAngles = transform().eulerAngles();
}

// Height is left alone and only x follows the camera. With cameras at 0 and -100 and a pickup 30
// to the right, the item stands at 30 and its copy at -70.
void FlipBobbleForegroundItem::DoPosition() {
    const engine::Camera* camera = cam.get();
    if (!camera) return;
    const Vector3 c = camera->transform().position();
    Vector3 p = transform().position();
    p.x = c.x + cameraDeltaX;
    transform().setPosition(p);
    if (rotateSpeed != Vector3(0.0f)) {
        eulerAngles = eulerAngles + rotateSpeed * engine::Time::deltaTime();
        for (int axis = 0; axis < 3; ++axis) {
            // One correction per axis is enough as long as a frame turns the item by less than a
            // full circle.
            if (eulerAngles[axis] < 0) eulerAngles[axis] += 360;
            if (eulerAngles[axis] > 360) eulerAngles[axis] -= 360;
        }
        transform().setEulerAngles(eulerAngles);
    }
    FlipBobbleForegroundItem* copy = matchItem.get();
    const engine::Camera* other = matchCam.get();
    if (!copy || !other) return;
    copy->transform().setRotation(transform().rotation());
    copy->transform().setLocalScale(transform().localScale());
    copy->transform().setPosition(other->transform().position() + (p - c));
}

// True once the upper edge of the box is under y, so nothing vanishes while part of it is still
// above that height.
bool FlipBobbleForegroundItem::IsBelowY(float y) const {
    return transform().position().y < y - BoxSize().y / 2;
}

void FlipBobbleForegroundItem::Inactivate() {
    gameObject().SetActive(false);
    if (FlipBobbleForegroundItem* copy = matchItem.get()) copy->gameObject().SetActive(false);
}

void FlipBobbleForegroundItem::Show(bool show) {
    gameObject().SetActive(show);
    if (FlipBobbleForegroundItem* copy = matchItem.get()) copy->Show(show);
}

void FlipBobbleForegroundItem::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!handleCollisions || !other.gameObject().CompareTag(bobbleHeadTag)) return;
    FlipBobbleController* game = controller.get();
    if (!game) return;
    FlipBobbleForegroundItem* original = parentItem.get();
    game->ForegroundItemCollision(original ? original : this);
}

}  // namespace FlipBobbleGame
