/*
 * Steers the item by giving its body a velocity each frame and drawing a new heading whenever a
 * countdown runs out.
 */
#include "world/playground/crawling_playground_item.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"

void CrawlingPlaygroundItem::Update() {
    PlaygroundItem::Update();
    engine::Rigidbody2D* body = rb.get();
    // Returning before the countdown freezes it, so a dragged item resumes its old heading for the
    // time left.
    if (!body || !IsInPlaygroundMode() || IsDragging() || IsPickedUp()) return;
    nextTurnRemain -= engine::Time::deltaTime();
    if (nextTurnRemain <= 0) {
        heading = ChooseHeading();
        nextTurnRemain = turnInterval.RandomValueInRange();
    }
    body->setVelocity(heading * crawlSpeed);
}

engine::Vector2 CrawlingPlaygroundItem::ChooseHeading() {
    const float angle = engine::Random::Range(0.0f, 6.2831853f);
    return {std::cos(angle), std::sin(angle)};
}
