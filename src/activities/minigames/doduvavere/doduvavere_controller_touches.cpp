// The player's drags from below the board: touch slots, queued launches and the ball pool.

#include <cmath>

#include "activities/minigames/doduvavere/doduvavere_ball.h"
#include "activities/minigames/doduvavere/doduvavere_controller.h"
#include "activities/minigames/mini_game_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/templates.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/ui/event_system.h"

namespace DoduvavereGame {

// Returning true ends the controller's search through the slots; false passes the event on to the
// next one. A slot holds one drag at a time and follows the pointer that began it.
bool DoduvavereController::UserTouchInfo::HandleTouch(engine::Vector3 worldPos, engine::TouchPhase touchPhase,
                                                      int touchPointerId) {
    DoduvavereController* controller = gameController.get();
    if (!controller) return false;
    const float edge = controller->GroundLowerEdge();
    const engine::Vector3 point{worldPos.x, worldPos.y, 0};
    switch (touchPhase) {
        case engine::TouchPhase::Began: {
            // A drag has to start at or below the ground's lower edge. A slot that is already
            // dragging refuses, which lets another slot take a second finger.
            if (isDragging || point.y > edge) return false;
            DoduvavereBall* made = controller->CreateBall();
            if (!made) return false;
            pointerId = touchPointerId;
            ball = *made;
            // A ball from the pool may still have its old pose and motion, so the transform and
            // the body are both moved to the finger and the body is stopped.
            made->transform().setPosition(point);
            if (engine::Rigidbody2D* body = made->rb.get()) {
                body->setPosition({point.x, point.y});
                body->setVelocity({0, 0});
                body->setAngularVelocity(0);
            }
            beginDragPosition = lastDragPosition = point;
            isDragging = true;
            return true;
        }
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary:
            if (touchPointerId != pointerId || !isDragging || !ball.get()) return false;
            lastDragPosition = point;
            // Crossing the edge launches the ball without waiting for the finger to lift; the
            // Ended that follows finds no drag here and is refused.
            if (point.y > edge) Launch(point);
            return true;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled:
            if (touchPointerId != pointerId || !isDragging || !ball.get()) return false;
            lastDragPosition = point;
            Launch(point);
            return true;
    }
    return false;
}

// Ends the drag and queues the push for the next FixedUpdate. The direction from start to release
// counts, not the distance: with maxLaunchForce 10, a drag of (3, 4) has length 5 and gives (6,
// 8).
void DoduvavereController::UserTouchInfo::Launch(engine::Vector3 worldPos) {
    DoduvavereController* controller = gameController.get();
    if (ball.get() && controller) {
        engine::Vector3 d = worldPos - beginDragPosition;
        d.z = 0;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        // A release on the starting point has no direction, so the force is zero rather than a
        // division by zero.
        const engine::Vector3 force =
            length > 0 ? d / length * controller->maxLaunchForce : engine::Vector3(0.0f);
        ballsToLaunch.push_back({ball, force});
    }
    isDragging = false;
    ball = {};
}

// Lets go of the ball without queuing a push. The ball stays in the controller's list, and
// launches already queued still go out.
void DoduvavereController::UserTouchInfo::Cancel() {
    isDragging = false;
    ball = {};
}

// Applies each queued impulse once, then moves the held body to the last drag point. Both wait for
// this step so that the body is driven along with the physics rather than from the input code.
void DoduvavereController::UserTouchInfo::FixedUpdate() {
    for (const BallToLaunch& launch : ballsToLaunch)
        if (DoduvavereBall* launched = launch.ballToLaunch.get())
            if (engine::Rigidbody2D* body = launched->rb.get())
                body->AddForce({launch.launchForce.x, launch.launchForce.y}, engine::ForceMode2D::Impulse);
    ballsToLaunch.clear();
    if (DoduvavereBall* held = ball.get())
        if (engine::Rigidbody2D* body = held->rb.get())
            body->MovePosition({lastDragPosition.x, lastDragPosition.y});
}

// ---- Controller

void DoduvavereController::ProcessTouches() {
    const auto touches = engine::Input::touches();
    if (!touches.empty()) {
        for (const engine::Touch& touch : touches) HandleTouch(touch.position, touch.phase, touch.fingerId);
        return;
    }
    const engine::Vector2 mouse = engine::Input::mousePosition();
    if (engine::Input::GetMouseButtonDown(0)) HandleTouch(mouse, engine::TouchPhase::Began, -1);
    if (engine::Input::GetMouseButton(0)) {
        HandleTouch(mouse, engine::TouchPhase::Moved, -1);
    } else if (mouseWasHeld_) {
        // HandleTouch stops at the first slot that accepts, so the release is sent once per slot
        // to free every one still dragging with pointer -1.
        for (size_t i = 0; i < userTouchInfo.size(); ++i) HandleTouch(mouse, engine::TouchPhase::Ended, -1);
    }
    if (engine::Input::GetMouseButtonUp(0)) HandleTouch(mouse, engine::TouchPhase::Ended, -1);
    mouseWasHeld_ = engine::Input::GetMouseButton(0);
}

void DoduvavereController::HandleTouch(engine::Vector2 touchPos, engine::TouchPhase touchPhase,
                                       int pointerId) {
    // The check covers the start of a drag alone: one already under way may pass over the
    // interface and still be moved or ended.
    if (touchPhase == engine::TouchPhase::Began &&
        engine::ui::EventSystem::current().IsPointerOverGameObject(pointerId))
        return;
    MiniGame::MiniGameManager* manager = gameManager();
    engine::Camera* camera = manager ? manager->camera.get() : nullptr;
    if (!camera) return;
    engine::Vector3 world = camera->ScreenToWorldPoint({touchPos.x, touchPos.y, 0});
    world.z = 0;
    // The number of slots is the limit on drags held at once; a press that finds no free slot is
    // dropped.
    for (const auto& slot : userTouchInfo)
        if (slot->HandleTouch(world, touchPhase, pointerId)) return;
}

// Reuses the ball retired last, dropping references whose object is gone, and builds a random
// prefab when the pool runs out. Null means no ball could be made. The position is left for the
// caller to set.
DoduvavereBall* DoduvavereController::CreateBall() {
    DoduvavereBall* ball = nullptr;
    while (!ball && !inactiveBalls.empty()) {
        ball = inactiveBalls.back().get();
        inactiveBalls.pop_back();
    }
    if (!ball) {
        if (ballPrefabs.empty()) return nullptr;
        engine::Transform* container = itemsContainer.get() ? itemsContainer.get() : &transform();
        const std::string& prefab = ballPrefabs[size_t(engine::Random::Range(0, int(ballPrefabs.size())))];
        engine::GameObject* made = engine::Templates::Instantiate(prefab, container);
        ball = made ? made->GetComponent<DoduvavereBall>() : nullptr;
        if (!ball) return nullptr;
    }
    balls.emplace_back(*ball);
    ball->gameObject().SetActive(true);
    return ball;
}

// Feeds the pool that CreateBall draws from. After an erase the index stays put because the next
// ball slides into its place: with three balls, erasing index 1 brings the old index 2 to 1.
void DoduvavereController::HandleBalls() {
    for (size_t i = 0; i < balls.size();) {
        DoduvavereBall* ball = balls[i].get();
        if (!ball) {
            balls.erase(balls.begin() + long(i));
            continue;
        }
        if (ball->transform().position().y < ballInactivateLine) {
            ball->gameObject().SetActive(false);
            inactiveBalls.push_back(balls[i]);
            balls.erase(balls.begin() + long(i));
            continue;
        }
        ++i;
    }
}

void DoduvavereController::FixedUpdate() {
    for (const auto& slot : userTouchInfo) slot->FixedUpdate();
}

void DoduvavereController::CancelTouches() {
    for (const auto& slot : userTouchInfo) slot->Cancel();
}

}  // namespace DoduvavereGame
