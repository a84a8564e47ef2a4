/*
 * Carries a bar entry through a placement cycle. Set-up restores the mass its body started with
 * and holds the body still, the mass steps then lighten it, and FreezeBasedOnMass decides from the
 * current mass when it may move. The player's touch cuts this short by making the body dynamic at
 * once. Going back to play restores the mass again and resumes from where the item lies. The body
 * is looked up anew on each use, so these steps are skipped when the container or its item has
 * gone.
 */
#include "world/playground/playground_placement_item.h"

#include <algorithm>

#include "engine/core/time.h"
#include "world/enclosure/enclosure.h"
#include "world/enclosure/enclosure_maker.h"
#include "world/playground/playground_item.h"
#include "world/playground/playground_item_container.h"
#include "world/playground/playground_placement.h"

PlaygroundPlacementItem::PlaygroundPlacementItem(PlaygroundItemContainer& container, PlaygroundPlacement& bar)
    : ObjectsBarItem(container.gameObject(), bar, false), itemContainer(&container), placement(&bar) {
    cannotPlaceOnBar = !container.removable;
    noScaleAnimations = true;
    // initialMass keeps its default of -1 when the item has no body at this point. The methods
    // that restore or reduce the mass test for that and then leave the mass alone.
    if (engine::Rigidbody2D* body = Body()) initialMass = body->mass();
    // Cleared before the freeze check, so that making an entry sets the body's constraints but not
    // its type.
    makeAutoDynamic = false;
    FreezeBasedOnMass();
}

PlaygroundItemContainer* PlaygroundPlacementItem::ItemContainer() const {
    return itemContainer.get();
}

engine::Rigidbody2D* PlaygroundPlacementItem::Body() const {
    PlaygroundItemContainer* container = itemContainer.get();
    PlaygroundItem* held = container ? container->playgroundItem.get() : nullptr;
    return held ? held->rb.get() : nullptr;
}

// From a mass of 50 upwards the body is fixed entirely, below that only its rotation is.
// makeAutoDynamic is a one-time request: the first check that finds the body light enough makes it
// dynamic and clears the flag, so later checks leave the type alone.
void PlaygroundPlacementItem::FreezeBasedOnMass() {
    engine::Rigidbody2D* body = Body();
    if (!body) return;
    if (body->mass() >= freezeConstraintsThreshold) {
        body->setConstraints(engine::RigidbodyConstraints2D::FreezeAll);
        return;
    }
    body->setConstraints(engine::RigidbodyConstraints2D::FreezeRotation);
    if (makeAutoDynamic) {
        body->setBodyType(engine::RigidbodyType2D::Dynamic);
        makeAutoDynamic = false;
    }
}

void PlaygroundPlacementItem::UpdateMassDuringPlacement() {
    engine::Rigidbody2D* body = Body();
    if (!body) return;
    // With a fixed step of 0.02 s the mass falls by 1000 * 0.02 = 20 a step: a body of 100 goes to
    // 80, 60 and 40 and is released on the third step. The floor of 0.001 keeps the mass above
    // zero.
    if (initialMass >= 0.0f)
        body->setMass(std::max(minimumMass, body->mass() - reduceMassSpeed * engine::Time::fixedDeltaTime()));
    FreezeBasedOnMass();
}

void PlaygroundPlacementItem::SetupForPlacement() {
    hasChangedContainingEnclosure = false;
    PlaygroundItemContainer* container = itemContainer.get();
    if (container) {
        container->MoveContainerToItem();
        container->SetupForPlacement(&container->transform(), container->transform().position(), isInBar);
        container->gameObject().SetActive(true);
        // In the world the container's scale is its natural one, to which it returns when it leaves
        // the bar. A container that play mode had switched off when its entry was made is measured
        // now, at that scale.
        if (!isInBar) {
            UpdateNaturalScaleFromCurrentScale();
            MeasureStartingSize();
        }
    }
    // The body is the item's own, which the item's set-up makes kinematic: its placement state is
    // set after that.
    engine::Rigidbody2D* body = Body();
    if (!body) return;
    if (initialMass >= 0.0f) body->setMass(initialMass);
    if (useContinuousDetection) body->setCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
    // The request and the kinematic type have to be set before the freeze check, which may turn
    // the body dynamic at once. A body of 30 leaves here dynamic, while one of 80 stays kinematic
    // until its mass has dropped below 50.
    makeAutoDynamic = true;
    body->setBodyType(engine::RigidbodyType2D::Kinematic);
    FreezeBasedOnMass();
}

void PlaygroundPlacementItem::FinalizedForPlacement() {
    if (PlaygroundItemContainer* container = itemContainer.get()) container->FinalizedForPlacement();
}

void PlaygroundPlacementItem::SetupForPlayground() {
    // Withdraws a request that is still pending, so that a later freeze check cannot change the
    // body's type in play.
    makeAutoDynamic = false;
    engine::Rigidbody2D* body = Body();
    if (body && initialMass >= 0.0f) body->setMass(initialMass);
    PlaygroundItemContainer* container = itemContainer.get();
    if (!container || !placement) return;
    // The body is the item's, so during placement the physics moves the item inside its container:
    // the item's own place is where play resumes (the container's would put it back where it was
    // before it was pushed or let go).
    container->SetupForPlayground(&placement->transform(), container->GetPlaygroundItemPosition());
    container->gameObject().SetActive(false);
}

void PlaygroundPlacementItem::BeginMovingWithTouch(bool moving) {
    ObjectsBarItem::BeginMovingWithTouch(moving);
    if (!moving) return;
    if (engine::Rigidbody2D* body = Body()) body->setBodyType(engine::RigidbodyType2D::Dynamic);
    // The touch has already done what the request was for. The constraints are not changed here,
    // so a heavy body stays frozen until the mass steps bring it under the threshold.
    makeAutoDynamic = false;
}

void PlaygroundPlacementItem::EndDrag() {
    ObjectsBarItem::EndDrag();
    if (engine::Rigidbody2D* body = Body()) body->setBodyType(engine::RigidbodyType2D::Dynamic);
}

void PlaygroundPlacementItem::MovePositionOnBar(bool toBar) {
    ObjectsBarItem::MovePositionOnBar(toBar);
    // Set in both directions and even when the container has gone; SetupForPlacement clears it.
    hasChangedContainingEnclosure = true;
    PlaygroundItemContainer* container = itemContainer.get();
    if (!container) return;
    container->ShowNonPlaygroundItems(!toBar);
    if (Enclosure* home = placement ? placement->enclosure() : nullptr) {
        if (toBar)
            home->RemovePlaygroundItem(*container, false, false, false);
        else
            home->AddPlaygroundItem(*container);
    }
    container->MovePositionOnBar(toBar);
}

engine::Vector3 PlaygroundPlacementItem::GetTransitionToBarPosition(bool toBar) {
    const engine::Vector3 position = ObjectsBarItem::GetTransitionToBarPosition(toBar);
    if (toBar) return position;
    Enclosure* home = placement ? placement->enclosure() : nullptr;
    EnclosureMaker* walls = home ? home->enclosureMaker() : nullptr;
    if (!walls) return position;
    // The margin is half the longer side, so it suffices for both directions: an item of 4 by 2
    // gets a margin of 2.
    return walls->GetWorldPositionWithinWalls(position, std::max(startingSize.x, startingSize.y) / 2.0f);
}

bool PlaygroundPlacementItem::IsItem(const engine::GameObject& object) const {
    if (ObjectsBarItem::IsItem(object)) return true;
    PlaygroundItemContainer* container = itemContainer.get();
    return container && container->IsAtRootOfContainer(object);
}
