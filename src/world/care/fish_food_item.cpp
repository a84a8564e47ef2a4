/*
 * Readies a pooled grain for use and gives it back: Start and Regenerate reset its state, and a
 * finished scale-out ends in RemoveFood, which returns the grain to the pool.
 */
#include "world/care/fish_food_item.h"

#include "engine/core/random.h"
#include "engine/physics/rigidbody2d.h"
#include "world/playground/transient_playground_items.h"

void FishFoodItem::Awake() {
    PlaygroundItem::Awake();
    collider = gameObject().GetComponent<engine::CircleCollider2D>();
    doNotSerialize = true;
    scaleInWhenCreated = true;
}

void FishFoodItem::Start() {
    PlaygroundItem::Start();
    Regenerate();
}

float FishFoodItem::FoodRadius() const {
    const engine::CircleCollider2D* c = collider.get();
    return c ? c->radius() * CurrentNaturalScale(true).x : 0.0f;
}

void FishFoodItem::SetIsContainedInAquarium(bool contained) {
    _isContainedInAquarium = contained;
    if (engine::CircleCollider2D* c = collider.get()) c->setIsTrigger(contained);
}

void FishFoodItem::ClearVelocities() {
    if (engine::Rigidbody2D* body = rb.get()) {
        body->setAngularVelocity(0);
        body->setVelocity(engine::Vector2(0.0f));
    }
    ClearDragReleaseForce();
}

void FishFoodItem::RemoveFood() {
    if (TransientPlaygroundItems* pool = transientItems()) pool->InactivateItem(*this, true);
}

void FishFoodItem::Regenerate() {
    // A grain that requires regeneration starts outside the water and is solid. Otherwise the
    // present flag is applied again, so Start does not throw out a grain already placed in the
    // aquarium.
    SetIsContainedInAquarium(requiresRegenerate() ? false : _isContainedInAquarium);
    PlaygroundItem::Regenerate();
    _isPickedUp = false;
    SetDraggable(true, true, false, true);
    if (IsInPlaygroundMode())
        transform().setLocalEulerAngles(engine::Vector3(0, 0, engine::Random::Range(0.0f, 360.0f)));
}

void FishFoodItem::ScalingOutComplete() {
    PlaygroundItem::ScalingOutComplete();
    // Once scaled out, the grain goes back to the pool instead of staying active but invisible.
    RemoveFood();
}
