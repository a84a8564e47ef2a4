/*
 * Keeps one level's field: it records how the designer placed each child, shrinks the items away
 * when play on the field ends and puts them back when it starts. Awake fills fieldItems, and
 * StartField and EndField walk that list, so a child added afterwards is neither reset nor shrunk.
 * EndField leaves a routine running that switches the field off once the shrinking is over, and
 * StartField cancels it. SetupCamera moves the whole field, which is why designed positions are
 * kept in the field's own space.
 */
#include "activities/minigames/insectsquasher/insect_squasher_field.h"

#include <algorithm>

#include "activities/minigames/mini_game_manager.h"
#include "activities/toys/aquarium/snail/snail_item.h"
#include "base/ui/layout/rect_transform_calculations.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "world/playground/playground_item.h"

namespace InsectSquasherGame {

using engine::Vector2;
using engine::Vector3;

// ---- Field items

void InsectSquasherField::FieldItem::ResetItem(engine::Transform& field) {
    engine::GameObject* child = object.get();
    if (!child) return;
    if (engine::Rigidbody2D* body = rb.get()) {
        // Leftover motion is cleared and simulation, which ScaleOutItem turned off, comes back on;
        // otherwise the item would drift from its place or stay frozen.
        body->setVelocity(Vector2(0, 0));
        body->setAngularVelocity(0);
        body->setSimulated(true);
    }
    // SetupCamera may have moved the field since Awake, so the local position is turned into a
    // world one now. The rotation was stored in world space and goes back unchanged.
    child->transform().SetPositionAndRotation(field.TransformPoint(initialPosition), initialRotation);
    child->SetActive(true);
    if (PlaygroundItem* item = playgroundItem.get()) item->BeginScalingIn(true);
}

void InsectSquasherField::FieldItem::ScaleOutItem() {
    PlaygroundItem* item = playgroundItem.get();
    if (!item) return;
    if (engine::Rigidbody2D* body = rb.get()) body->setSimulated(false);
    item->BeginScalingOut(true);
}

// A child with no PlaygroundItem, such as a pebble, counts as finished, so it never holds up the
// field's switching off.
bool InsectSquasherField::FieldItem::FinishedScalingOut() const {
    const PlaygroundItem* item = playgroundItem.get();
    return !item || !item->ScalingOut();
}

// ---- The field

void InsectSquasherField::Awake() {
    if (auto* manager = GetComponentInParent<MiniGame::MiniGameManager>(true)) gameManager = *manager;

    // The first master snail on the field leads the others.
    SnailItem* master = nullptr;
    const std::vector<SnailItem*> snails = gameObject().GetComponentsInChildren<SnailItem>(false);
    for (SnailItem* snail : snails)
        if (snail->isMasterSnail()) {
            master = snail;
            break;
        }
    if (master)
        for (SnailItem* snail : snails)
            if (snail != master) snail->FollowMasterSnail(master);

    engine::Transform& field = transform();
    for (int i = 0; i < field.childCount(); ++i) {
        engine::Transform* child = field.GetChild(i);
        // The boundary box and the fallback spots carry the marker tag and are no field items.
        if (!child || child->gameObject().CompareTag(miniGameMarkerTag)) continue;
        FieldItem item;
        item.object = child->gameObject();
        if (auto* body = child->gameObject().GetComponent<engine::Rigidbody2D>()) item.rb = *body;
        item.initialRotation = child->rotation();
        item.initialPosition = field.InverseTransformPoint(child->position());
        if (auto* playground = child->gameObject().GetComponent<PlaygroundItem>()) {
            item.playgroundItem = *playground;
            playground->SetupForPlayground();
        }
        fieldItems.push_back(item);
    }

    if (fallbackPositions.empty())
        engine::Log::Info("Field " + gameObject().name() + " does not have fallback positions");
    for (const auto& spot : fallbackPositions)
        if (engine::Transform* t = spot.get()) {
            const Vector3 at = t->position();
            t->setPosition(Vector3(at.x, at.y, 0));
            // The spot is only read for its position, which GetFallbackPosition can still do while
            // it is inactive.
            t->gameObject().SetActive(false);
        }
    if (engine::BoxCollider2D* box = boundaries.get())
        if (auto* sprite = box->gameObject().GetComponent<engine::SpriteRenderer>())
            sprite->setEnabled(false);
}

void InsectSquasherField::StartField() {
    gameObject().SetActive(true);
    // A routine left from EndField would otherwise switch the field off again in the middle of the
    // new round.
    StopWaitingRoutine();
    for (FieldItem& item : fieldItems) item.ResetItem(transform());
    // The items were moved through their transforms, so physics is told at once, before anything
    // looks for free places among them.
    engine::Physics2D::SyncTransforms();
}

void InsectSquasherField::EndField() {
    if (!gameObject().activeInHierarchy()) return;
    StopWaitingRoutine();
    for (FieldItem& item : fieldItems) item.ScaleOutItem();
    waitRoutine_ = StartRoutine(WaitForScaleOut());
}

engine::Routine InsectSquasherField::WaitForScaleOut() {
    while (!FinishedScalingOut()) co_await engine::NextFrame();
    // The handle is cleared first, so a later StopWaitingRoutine has no finished routine to stop.
    waitRoutine_ = {};
    gameObject().SetActive(false);
}

void InsectSquasherField::StopWaitingRoutine() {
    if (waitRoutine_) StopRoutine(waitRoutine_);
    waitRoutine_ = {};
}

bool InsectSquasherField::FinishedScalingOut() const {
    return std::all_of(fieldItems.begin(), fieldItems.end(),
                       [](const FieldItem& item) { return item.FinishedScalingOut(); });
}

Vector3 InsectSquasherField::GetFallbackPosition() {
    const int count = int(fallbackPositions.size());
    if (count == 0) {
        engine::Log::Info("No fallback position for field " + gameObject().name());
        return Vector3(0, 0, 0);
    }
    // The index starts at -1, so with four spots the calls give 0, 1, 2, 3 and then 0 again.
    lastUsedFallbackPosition = (lastUsedFallbackPosition + 1) % count;
    engine::Transform* spot = fallbackPositions[size_t(lastUsedFallbackPosition)].get();
    return spot ? spot->position() : Vector3(0, 0, 0);
}

void InsectSquasherField::SetupCamera(const engine::ui::RectTransform& targetTransform) {
    MiniGame::MiniGameManager* manager = gameManager.get();
    engine::Camera* camera = manager ? manager->camera.get() : nullptr;
    engine::BoxCollider2D* box = boundaries.get();
    if (!camera || !box) return;
    const Vector3 scale = box->transform().lossyScale();
    const Vector2 size(box->size().x * std::abs(scale.x), box->size().y * std::abs(scale.y));
    if (size.x <= 0 || size.y <= 0) return;

    const engine::Rect area = RectTransformCalculations::RectTransformInParent(targetTransform, true);
    const auto corners = [&](Vector3& lowerLeft, Vector3& upperRight) {
        lowerLeft = camera->ViewportToWorldPoint(Vector3(area.x, area.y, 0));
        upperRight = camera->ViewportToWorldPoint(Vector3(area.x + area.width, area.y + area.height, 0));
    };
    Vector3 lowerLeft, upperRight;
    corners(lowerLeft, upperRight);
    // A marked area 360 units wide over a box 180 wide gives a fit of 2, and dividing
    // orthographicSize by 2 makes the box look twice as large.
    float fit = (upperRight.x - lowerLeft.x) / size.x;
    // The smaller ratio wins, so neither side of the box overruns the area.
    if (!fitWidthForScaling) fit = std::min(fit, (upperRight.y - lowerLeft.y) / size.y);
    if (fit <= 0) return;
    camera->orthographicSize /= fit;
    // The zoom changed which world points lie under the area, so the corners are taken again
    // before centring.
    corners(lowerLeft, upperRight);
    const Vector3 at = transform().position();
    transform().setPosition(
        Vector3((lowerLeft.x + upperRight.x) / 2, (lowerLeft.y + upperRight.y) / 2, at.z));
}

}  // namespace InsectSquasherGame
