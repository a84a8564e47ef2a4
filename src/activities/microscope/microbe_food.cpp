/*
 * Drives a piece of food from drifting to being eaten and back. While its body is simulated,
 * random pushes move it; StartBeingEaten turns the simulation off and remembers the segment.
 * Update then shrinks the food towards the microbe's head while FixedUpdate pulls the head towards
 * the food. Remove hands it to the screen, and Regenerate restores it for another use.
 */
#include "activities/microscope/microbe_food.h"

#include <cmath>

#include "activities/microscope/microbe.h"
#include "activities/microscope/microbe_segment.h"
#include "activities/microscope/microscope_screen.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

bool MicrobeFood::CanEat() const {
    const engine::Rigidbody2D* body = rb.get();
    return gameObject().activeInHierarchy() && body && body->simulated() && !eatingSegment;
}

void MicrobeFood::StartBeingEaten(MicrobeSegment* segment) {
    // With no eater, this flag alone makes Update run the shrinking.
    if (!segment) forceScaleOut = true;
    // Turning the simulation off stops the random pushes and makes CanEat false.
    if (engine::Rigidbody2D* body = rb.get()) body->setSimulated(false);
    eatingSegment = segment;
    eatRemain = maxEatDuration;
}

void MicrobeFood::Regenerate() {
    transform().setLocalScale(initialLocalScale);
    eatingSegment = nullptr;
    gameObject().SetActive(true);
    // Needed along with clearing the segment, since Update removes food that has neither an eater
    // nor a simulated body.
    if (engine::Rigidbody2D* body = rb.get()) body->setSimulated(true);
    forceScaleOut = false;
    eatRemain = 0;
}

void MicrobeFood::Awake() {
    rb = GetComponent<engine::Rigidbody2D>();
    microscopeScreen = GetComponentInParent<MicroscopeScreen>(true);
    initialLocalScale = transform().localScale();
}

void MicrobeFood::FixedUpdate() {
    engine::Rigidbody2D* body = rb.get();
    if (body && body->simulated()) {
        const float force = engine::Random::Range(forceRangeMin, forceRangeMax);
        const float angle = engine::Random::Range(0.0f, 2.0f * float(M_PI));
        body->AddForce(force * engine::Vector2(std::cos(angle), std::sin(angle)));
        body->AddTorque(engine::Random::Range(torqueRangeMin, torqueRangeMax));
    }
    if (MicrobeSegment* segment = eatingSegment.get())
        if (Microbe* microbe = segment->microbe())
            if (MicrobeSegment* head = microbe->head.get())
                if (engine::Rigidbody2D* headBody = head->rb()) {
                    const engine::Vector2 from = headBody->position();
                    const engine::Vector2 to(transform().position());
                    const float t = std::min(1.0f, engine::Time::fixedDeltaTime() * moveSegmentToFoodSpeed);
                    // Each physics step covers a fraction t of the remaining gap, so the head
                    // slows as it nears the food.
                    headBody->MovePosition(from + (to - from) * t);
                }
}

void MicrobeFood::Remove() {
    eatingSegment = nullptr;
    if (MicroscopeScreen* screen = microscopeScreen.get())
        screen->RemoveFood(*this);
    else
        gameObject().SetActive(false);
}

void MicrobeFood::Update() {
    MicrobeSegment* segment = eatingSegment.get();
    // If the eater dies during the meal, the food goes at once instead of finishing its shrink.
    if (segment && segment->microbe() && segment->microbe()->isDead()) {
        Remove();
        return;
    }
    if (segment || forceScaleOut) {
        const float dt = engine::Time::deltaTime();
        // Scaling by a factor approaches zero without normally reaching it, hence the size
        // threshold and time limit below.
        transform().setLocalScale(transform().localScale() * (1 - std::min(1.0f, dt * eatScaleSpeed)));
        engine::Vector3 target = transform().position();
        if (segment && segment->microbe() && segment->microbe()->head)
            target = segment->microbe()->head->transform().position();
        const engine::Vector3 p = transform().position();
        const float t = std::min(1.0f, dt * eatPositionSpeed);
        engine::Vector3 moved = p + (target - p) * t;
        moved.z = target.z + 1;
        transform().setPosition(moved);
        eatRemain -= dt;
        const engine::Vector2 d(moved.x - target.x, moved.y - target.y);
        const engine::Vector3 scale = transform().localScale();
        // Both limits are squared lengths, so 0.01 means 0.1 units. A uniform scale of 0.05 gives
        // 0.0075 and passes, while 0.06 gives 0.0108 and does not. The timer ends the meal even if
        // the food never gets that close.
        if (eatRemain <= 0 || (glm::dot(d, d) < 0.01f && glm::dot(scale, scale) < 0.01f)) Remove();
        return;
    }
    // Catches food whose eating segment disappeared midway, leaving its body switched off.
    if (const engine::Rigidbody2D* body = rb.get(); body && !body->simulated()) Remove();
}
