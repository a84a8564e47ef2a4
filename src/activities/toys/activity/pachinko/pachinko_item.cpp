/*
 * Keeps the board's on and off state, places its ball and works out where amoebas stand beneath
 * it. A touch picks an amoeba, then hands the ball to the finger; gaining a user switches the
 * board on. Update either switches an abandoned board off or counts down to the return of a hidden
 * ball. Ball positions are worked out in the board's local units, amoeba positions as world
 * points.
 */
#include "activities/toys/activity/pachinko/pachinko_item.h"

#include <algorithm>

#include "activities/toys/activity/pachinko/pachinko_ball_item.h"
#include "activities/toys/activity/pachinko/pachinko_behavior.h"
#include "activities/toys/activity/pachinko/pachinko_knob.h"
#include "activities/toys/activity/pachinko/pachinko_light.h"
#include "base/shell/input/camera_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/render/camera.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/scene/amoeba_master.h"

using engine::Vector2;
using engine::Vector3;

float PachinkoItem::Draw() {
    return randomValue ? randomValue() : engine::Random::value();
}

void PachinkoItem::Awake() {
    PlaygroundItem::Awake();
    boxCollider = gameObject().GetComponent<engine::BoxCollider2D>();
}

void PachinkoItem::Start() {
    PlaygroundItem::Start();
    // Corners in the board's local units, from the area's own position, scale and offset. With the
    // template's 17 by 20.5 area centred at y 0.25 they are (-8.5, -10) and (8.5, 10.5).
    if (const engine::BoxCollider2D* area = innerArea.get()) {
        const engine::Transform& t = area->transform();
        const Vector3 at = t.localPosition(), scale = t.localScale();
        const Vector2 offset = area->offset(), half = area->size() * 0.5f;
        innerBottomLeft =
            Vector3(at.x + (offset.x - half.x) * scale.x, at.y + (offset.y - half.y) * scale.y, 0);
        innerTopRight =
            Vector3(at.x + (offset.x + half.x) * scale.x, at.y + (offset.y + half.y) * scale.y, 0);
    }
    if (PachinkoBallItem* b = ball.get())
        if (auto* circle = b->gameObject().GetComponent<engine::CircleCollider2D>())
            ballRadius = circle->radius() * b->transform().localScale().x;
    invisibleElapsed = -1;
    ShowBall(true);
}

// ---- On and off

void PachinkoItem::SetOnState(bool on) {
    // Applies the state even when it is unchanged, unlike SetIsOn. The ball goes back to a random
    // start each time, so a caller that wants it elsewhere must move it afterwards.
    isOn = on;
    PlaceBallAtRandomStart();
    invisibleElapsed = on ? 0.0f : -1.0f;
    ShowBall(on);
    for (PachinkoKnob* knob : gameObject().GetComponentsInChildren<PachinkoKnob>(true)) knob->setEnabled(on);
    for (PachinkoLight* lamp : gameObject().GetComponentsInChildren<PachinkoLight>(true))
        lamp->setEnabled(on);
    for (engine::HingeJoint2D* hinge : gameObject().GetComponentsInChildren<engine::HingeJoint2D>(true))
        hinge->setUseMotor(on);
}

bool PachinkoItem::IsBallShown() const {
    const PachinkoBallItem* b = ball.get();
    return b && b->gameObject().activeSelf();
}

void PachinkoItem::ShowBall(bool shown) {
    if (PachinkoBallItem* b = ball.get()) b->gameObject().SetActive(shown);
}

void PachinkoItem::SetupForPlacement() {
    PlaygroundItem::SetupForPlacement();
    SetOnState(false);
}

void PachinkoItem::SetupForPlayground() {
    PlaygroundItem::SetupForPlayground();
    SetOnState(false);
}

// ---- The ball

void PachinkoItem::PlaceBallAtRandomStart() {
    PachinkoBallItem* b = ball.get();
    if (!b) return;
    // With radius 0.9 the side pad is 1.35, so x runs from -7.15 to 7.15 and y is 9.6; a draw of
    // 0.5 gives x 0.
    const float r = ballRadius, pad = r * (1 + startBallHorzPad);
    const float left = innerBottomLeft.x + pad, right = innerTopRight.x - pad;
    engine::Transform& body = b->rb.get() ? b->rb.get()->transform() : b->transform();
    const float x = left + Draw() * (right - left);
    const float y = innerTopRight.y - r - r * startBallVertPad;
    body.setLocalPosition(Vector3(x, y, body.localPosition().z));
    if (engine::Rigidbody2D* ballBody = b->rb.get()) {
        // The physics body takes a world position, unlike the local one just set. Clearing both
        // velocities makes the ball start from rest instead of carrying on its last fall.
        const Vector3 world = body.position();
        ballBody->setPosition(Vector2(world.x, world.y));
        ballBody->setVelocity(Vector2(0.0f));
        ballBody->setAngularVelocity(0);
    }
}

void PachinkoItem::RestartBall() {
    PachinkoBallItem* b = ball.get();
    if (!b) return;
    b->RestoreLifetime();
    ShowBall(true);
    // Must come before the placing below, which sets a position local to the parent.
    b->transform().SetParent(&transform(), true);
    withoutUseToShutDownRemain = -1;
    invisibleElapsed = -1;
    PlaceBallAtRandomStart();
}

void PachinkoItem::BallLifetimeExpired() {
    // Zero starts the wait that UpdateInvisibleBall counts. If nobody uses the board,
    // UpdateShutDown switches it off first and the ball stays away.
    invisibleElapsed = 0;
    ShowBall(false);
    PlaceBallAtRandomStart();
}

// ---- Each frame

void PachinkoItem::Update() {
    PlaygroundItem::Update();
    if (!isOn) return;
    UpdateShutDown();
    if (isOn) UpdateInvisibleBall();
}

void PachinkoItem::UpdateShutDown() {
    const PachinkoBallItem* b = ball.get();
    const bool hidden = !IsBallShown();
    const bool outside = b && !b->BallIsInside() && !b->IsDragging();
    if (IsInUse() || !(hidden || outside)) return;
    // A hidden ball, or no ball at all, ends an unused board at once; a ball lying outside gets
    // the countdown below.
    if (hidden) {
        SetOnState(false);
        return;
    }
    // A negative value means no countdown has begun: this frame only sets it to 4 seconds, and
    // later frames subtract from it. The early return above pauses it without resetting it.
    if (withoutUseToShutDownRemain < 0) {
        withoutUseToShutDownRemain = withoutUseToShotDownDuration;
        return;
    }
    withoutUseToShutDownRemain -= engine::Time::deltaTime();
    if (withoutUseToShutDownRemain <= 0) {
        withoutUseToShutDownRemain = -1;
        SetOnState(false);
    }
}

void PachinkoItem::UpdateInvisibleBall() {
    if (IsBallShown()) {
        invisibleElapsed = -1;
        return;
    }
    // A negative value means that no wait is running, as after switching off.
    if (!IsInPlaygroundMode() || invisibleElapsed < 0) return;
    invisibleElapsed += engine::Time::deltaTime();
    if (invisibleElapsed >= invisibleDuration) RestartBall();
}

// ---- Touch and users

bool PachinkoItem::HandleTouchDown(TouchInfo& info) {
    // The board itself is not draggable: the base only notes the player's touch.
    PlaygroundItem::HandleTouchDown(info);
    AmoebaMaker* player = GetClosestAmoeba(nullptr, nullptr, false);
    if (!player || !CanUse(*player)) {
        player = nullptr;
        std::vector<AmoebaMaker*> amoebas;
        if (AmoebaMaster* master = amoebaMaster())
            for (AmoebaMaster::AmoebaControllerInfo* entry : master->allControllers)
                if (entry && entry->amoebaController)
                    if (auto* amoeba =
                            entry->amoebaController->RegisteredObject().GetComponent<AmoebaMaker>())
                        amoebas.push_back(amoeba);
        // With no amoebas there is nothing to draw a start from.
        if (!amoebas.empty()) {
            const size_t n = amoebas.size();
            // Starts at a random amoeba and walks round the list, so each is tried once. With 4
            // amoebas a draw of 0.6 gives start 2 and the order 2, 3, 0, 1; a draw of 1 would give
            // 4, hence the cap at n - 1.
            const size_t start = std::min(size_t(Draw() * float(n)), n - 1);
            for (size_t k = 0; k < n && !player; ++k)
                if (CanUse(*amoebas[(start + k) % n])) player = amoebas[(start + k) % n];
        }
    }
    // Must precede the placing of the ball: switching the board on puts the ball at a random
    // start, which would undo the position under the finger.
    if (player) ActivateBehavior(*player, true);

    PachinkoBallItem* b = ball.get();
    if (!b) return true;
    if (!IsBallShown()) ShowBall(true);
    b->transform().SetParent(&transform(), true);
    if (engine::Camera* camera = CameraManager::main()) {
        const Vector3 world = camera->ScreenToWorldPoint(Vector3(info.touchPosition, 0.0f));
        const Vector3 local = transform().InverseTransformPoint(world);
        const Vector2 at = ClampedBallPosition(Vector2(local.x, local.y));
        engine::Transform& body = b->rb.get() ? b->rb.get()->transform() : b->transform();
        body.setLocalPosition(Vector3(at, body.localPosition().z));
        if (engine::Rigidbody2D* ballBody = b->rb.get()) {
            const Vector3 p = body.position();
            ballBody->setPosition(Vector2(p.x, p.y));
        }
    }
    b->ForceStartDragging(info);
    return true;
}

Vector2 PachinkoItem::ClampedBallPosition(Vector2 local) const {
    const float r = ballRadius;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow, when the area is narrower than the ball. In the template x stays within -7.6 and
    // 7.6, so a touch at x 10 gives 7.6.
    return {std::clamp(local.x, innerBottomLeft.x + r, std::max(innerBottomLeft.x + r, innerTopRight.x - r)),
            std::clamp(local.y, innerBottomLeft.y + r, std::max(innerBottomLeft.y + r, innerTopRight.y - r))};
}

bool PachinkoItem::ActivateBehavior(AmoebaMaker& amoeba, bool userInitiated) {
    // Comes before the check, so the board runs even when this amoeba is turned down.
    SetIsOn(true);
    if (!CanUse(amoeba)) return false;
    BehaviorManager* manager = amoeba.behaviorManager();
    return manager && manager->ReplaceActiveBehaviors<PachinkoBehavior>(userInitiated, this, false);
}

void PachinkoItem::AddInUse(AmoebaMaker& amoeba) {
    PlaygroundItem::AddInUse(amoeba);
    if (NumberInUse() >= 1) {
        withoutUseToShutDownRemain = -1;
        SetIsOn(true);
    }
}

// ---- Positions

float PachinkoItem::Width() const {
    const engine::BoxCollider2D* outline = boxCollider.get();
    return outline ? outline->size().x : 0.0f;
}

float PachinkoItem::Height() const {
    const engine::BoxCollider2D* outline = boxCollider.get();
    return outline ? outline->size().y : 0.0f;
}

Vector3 PachinkoItem::GetBottomLeft() const {
    // Takes the outline as centred on the board's origin; its offset is not read.
    return transform().TransformPoint(Vector3(-Width() / 2, -Height() / 2, 0));
}

Vector3 PachinkoItem::GetBottomRight() const {
    return transform().TransformPoint(Vector3(Width() / 2, -Height() / 2, 0));
}

Vector3 PachinkoItem::UpDirection() const {
    return transform().up();
}

Vector3 PachinkoItem::GetPositionNearBottom(const AmoebaMaker& amoeba, float vertPad) const {
    const int n = NumberInUse();
    // An amoeba not yet among the users gets the middle index.
    int index = n / 2;
    for (int i = 0; i < n; ++i)
        if (inUseByAmoebas[size_t(i)].get() == &amoeba) index = i;
    // Spreads the users evenly between the side pads: three stand at 0.15, 0.5 and 0.85 of the
    // edge. A lone user takes the middle, which also avoids dividing by zero.
    const float a = n <= 1 ? 0.5f
                           : float(index) / float(n - 1) * (1 - 2 * amoebaBottomPositionHorzPad) +
                                 amoebaBottomPositionHorzPad;
    const Vector3 edge = GetBottomLeft() + (GetBottomRight() - GetBottomLeft()) * a;
    // Height is in local units, so the world scale is needed for a world distance. A vertPad of
    // 0.5 on a board 24 high is 12 units below the edge at scale 1.
    return edge - UpDirection() * (Height() * transform().lossyScale().y * vertPad);
}

Vector3 PachinkoItem::BallExitPosition() const {
    const float w = Width(), h = Height();
    const PachinkoBallItem* b = ball.get();
    if (w <= 0 || !b) return GetBottomLeft();
    const engine::Transform& body = b->rb.get() ? b->rb.get()->transform() : b->transform();
    // The ball's share of the width, not clamped: a local x of 5 on a width of 20 gives 0.75,
    // which leads back to x 5 below. The point thus lies straight under the ball, at y -18 for a
    // height of 24.
    const float t = (transform().InverseTransformPoint(body.position()).x + w * 0.5f) / w;
    const float y = -h / 2 - exitPositionVertPad * h;
    Vector3 p = transform().TransformPoint(Vector3(-w / 2 + t * w, y, 0));
    p.z = 0;
    return p;
}
