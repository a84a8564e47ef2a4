/*
 * On waking, fills in the ball's references to its own rigid body and to the controller above it
 * in the hierarchy.
 */
#include "activities/minigames/doduvavere/doduvavere_ball.h"

#include "activities/minigames/doduvavere/doduvavere_controller.h"
#include "engine/core/game_object.h"

namespace DoduvavereGame {

void DoduvavereBall::Awake() {
    if (auto* body = gameObject().GetComponent<engine::Rigidbody2D>()) rb = *body;
    if (auto* controller = gameObject().GetComponentInParent<DoduvavereController>(true))
        gameController = *controller;
}

}  // namespace DoduvavereGame
