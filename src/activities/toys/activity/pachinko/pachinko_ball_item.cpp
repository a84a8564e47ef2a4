/*
 * Tracks whether the ball lies within its board and, while it does and no finger drags it, pushes
 * it along the board's own downward direction. Update refreshes the inside flag and FixedUpdate
 * acts on the latest value. Contact with an amoeba's head uses up the ball's lifetime through
 * ReduceLifetime, which tells the board when it has run out.
 */
#include "activities/toys/activity/pachinko/pachinko_ball_item.h"

#include <glm/glm.hpp>

#include "activities/toys/activity/pachinko/pachinko_item.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

using engine::Vector2;
using engine::Vector3;

const AmoebaStateDynamics::StateUnits& PachinkoBallItem::awardUnitsPerItem() {
    static const AmoebaStateDynamics::StateUnits table{{"moo", 2.0f}, {"hun", -7.0f}, {"str", -1.0f}};
    return table;
}

void PachinkoBallItem::TakeBoard() {
    if (PachinkoItem* board = pachinkoItem.get()) {
        pachinkoBoxCollider = board->gameObject().GetComponent<engine::BoxCollider2D>();
        pachinkoRB = board->gameObject().GetComponent<engine::Rigidbody2D>();
    }
}

// The board may not be assigned yet at this point; Update tries again for as long as the collider
// is missing.
void PachinkoBallItem::Awake() {
    PlaygroundItem::Awake();
    TakeBoard();
    SetExplorable(false);
    SetDraggable(true, true, true, true);
}

bool PachinkoBallItem::IsInsideBoard(Vector3 position) const {
    const PachinkoItem* board = pachinkoItem.get();
    const engine::BoxCollider2D* outline = pachinkoBoxCollider.get();
    if (!board || !outline) return false;
    const engine::Transform& frame = board->transform();
    // The outline is centred on the board's origin; the collider's offset plays no part.
    const Vector2 half = outline->size() * 0.5f;
    const Vector3 bottomLeft = frame.TransformPoint(Vector3(-half.x, -half.y, 0));
    const Vector3 topLeft = frame.TransformPoint(Vector3(-half.x, half.y, 0));
    const Vector3 bottomRight = frame.TransformPoint(Vector3(half.x, -half.y, 0));
    const Vector3 topRight = frame.TransformPoint(Vector3(half.x, half.y, 0));
    const Vector3 up = frame.up(), right = frame.right();
    const auto flat = [](Vector3 v) { return Vector3(v.x, v.y, 0); };
    position.z = 0;
    // Each edge is tested along the board's own axes, so the test also holds for a turned board,
    // and a point on an edge counts as inside. For an upright 20 by 24 box at the origin, x = 10.1
    // gives -0.1 at the right edge and fails.
    return glm::dot(position - flat(bottomLeft), up) >= 0 && glm::dot(position - flat(topLeft), right) >= 0 &&
           glm::dot(position - flat(topRight), -up) >= 0 &&
           glm::dot(position - flat(bottomRight), -right) >= 0;
}

void PachinkoBallItem::Update() {
    PlaygroundItem::Update();
    if (!pachinkoBoxCollider.get()) TakeBoard();
    const engine::Rigidbody2D* body = rb.get();
    ballInside = IsInsideBoard(body ? body->transform().position() : transform().position());
}

void PachinkoBallItem::FixedUpdate() {
    PlaygroundItem::FixedUpdate();
    PachinkoItem* board = pachinkoItem.get();
    engine::Rigidbody2D* body = rb.get();
    if (!board || !body || !ballInside || IsDragging()) return;
    // Down is taken from the board's rotation, so a tilted board pulls the ball towards its own
    // bottom edge.
    const Vector3 down = -board->transform().up();
    body->AddForce(Vector2(down.x, down.y) * ballForce);
}

// Returns true while the ball has lifetime left. With maxLifetime at 0, the first frame of contact
// already takes it below zero and returns false.
bool PachinkoBallItem::ReduceLifetime(float) {
    currentLifetime -= engine::Time::deltaTime();
    if (currentLifetime > 0) return true;
    // The flag is reset before the board is told, so code run by that call finds the ball counted
    // as inside.
    ballInside = true;
    if (PachinkoItem* board = pachinkoItem.get()) board->BallLifetimeExpired();
    return false;
}

// Replays the finger's touch-down on the ball's own handler, so the drag then runs the normal way;
// without a handler nothing happens.
void PachinkoBallItem::ForceStartDragging(const TouchInfo& info) {
    TouchHandler* handler = touchHandler();
    if (!handler) handler = gameObject().GetComponent<TouchHandler>();
    if (handler) handler->HandleTouchDown(info.pointerID, info.touchPosition, info.collider.get());
}
