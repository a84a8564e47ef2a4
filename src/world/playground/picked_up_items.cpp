/*
 * PickedUpItems keeps a list of holds, and one PickedUpItem is one hold with its own joints. A
 * pick-up either re-aims a matching hold or builds a new one, whose constructor runs MakeHold
 * before it adds the rigid joint. From then on the frame update eases the joint toward its
 * targets, and TriggerPickupIfComplete reports to the item once they are reached. A break is
 * noticed by finding a joint or body reference empty, not through an event. Each report counted in
 * reportedPickups_ is answered by one ItemDropped on release.
 */
#include "world/playground/picked_up_items.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/playground/playground_item.h"

using engine::Vector2;
using engine::Vector3;

namespace {

float SqrLength(Vector2 v) {
    return v.x * v.x + v.y * v.y;
}

// One easing step of a value toward its target; the target itself once the step is small.
Vector2 Ease(Vector2 value, Vector2 target, float speed, float deltaTime) {
    // The limit is compared with a squared distance, so 0.1 means about 0.32 units.
    // TriggerPickupIfComplete uses the same test, so a value left alone here already counts as
    // arrived.
    if (SqrLength(target - value) < PickedUpItem::minDistanceForPickupComplete) return value;
    Vector2 next = value + (target - value) * std::clamp(deltaTime * speed, 0.0f, 1.0f);
    // This measures the step just made, not the distance left. At speed 10 and a frame of 0.02 s a
    // fifth of the way is covered: from 2 units away the step is 0.4 (squared 0.16) and easing
    // goes on, from 1 unit away it is 0.2 (squared 0.04) and the value jumps to the target.
    if (SqrLength(next - value) <= PickedUpItem::minDistanceForPickupComplete) return target;
    return next;
}

// Gives the world point in the frame's own space without its z, as the 2D joints take it. For an
// unrotated, unscaled frame at (2, 0), the point (5, 1, 9) becomes (3, 1).
Vector2 Local(const engine::Transform& frame, const Vector3& world) {
    Vector3 p = frame.InverseTransformPoint(world);
    return {p.x, p.y};
}

}  // namespace

PickedUpItem::PickedUpItem(PlaygroundItem* playgroundItem, engine::Rigidbody2D& pickUpRB, Vector2 anchor,
                           Vector2 connectedAnchor, bool animateToAnchors, int moveToLayer, float breakForce,
                           bool adjustZ, engine::GameObject& holder, engine::GameObject* amoebaRoot,
                           AmoebaSphere* sphere)
    : pickedUpRB(&pickUpRB),
      anchorTarget(anchor),
      connectedAnchorTarget(connectedAnchor),
      sphere_(sphere),
      item_(playgroundItem),
      adjustZPosition(adjustZ),
      holder_(&holder) {
    // Runs before the joint exists, so the z, the layer and the soft tie are settled first. It
    // reads pickedUpRB, holder_ and adjustZPosition, which the initializer list has set by now.
    MakeHold(moveToLayer, amoebaRoot);
    auto& joint = holder.AddComponent<engine::FixedJoint2D>();
    joint.setAutoConfigureConnectedAnchor(animateToAnchors);
    joint.setConnectedBody(&pickUpRB);
    joint.setEnableCollision(false);
    joint.setDampingRatio(0.0f);
    joint.setFrequency(0.0f);
    // The holder's anchor starts at its target, so only the connected anchor has a way to go when
    // the pick-up is animated.
    joint.setAnchor(anchorTarget);
    // A negative break force leaves the joint's own limit as it is.
    if (breakForce >= 0) joint.setBreakForce(breakForce);
    if (animateToAnchors)
        // The joint keeps the connected anchor at which it found the body.
        joint.setConnectedAnchor(
            Local(pickUpRB.transform(), holder.transform().TransformPoint({anchorTarget, 0.0f})));
    else
        joint.setConnectedAnchor(connectedAnchorTarget);
    // From here on the connected anchor is written by hand in each Update, so the joint must not
    // work it out by itself.
    joint.setAutoConfigureConnectedAnchor(false);
    fixedJoint_ = &joint;
}

// Same course as the fixed form, but the joint is steered by an offset and an angle in the
// holder's space instead of two anchors.
PickedUpItem::PickedUpItem(PlaygroundItem* playgroundItem, engine::Rigidbody2D& pickUpRB,
                           Vector2 linearOffset, float angularOffset, bool animateToOffsets, int moveToLayer,
                           float breakForce, bool adjustZ, engine::GameObject& holder,
                           engine::GameObject* amoebaRoot, AmoebaSphere* sphere)
    : pickedUpRB(&pickUpRB),
      linearOffsetTarget(linearOffset),
      angularOffsetTarget(angularOffset),
      sphere_(sphere),
      item_(playgroundItem),
      adjustZPosition(adjustZ),
      holder_(&holder) {
    MakeHold(moveToLayer, amoebaRoot);
    auto& joint = holder.AddComponent<engine::RelativeJoint2D>();
    joint.setAutoConfigureOffset(animateToOffsets);
    joint.setConnectedBody(&pickUpRB);
    joint.setEnableCollision(false);
    if (animateToOffsets) {
        // The present offsets, frozen as the joint's start.
        joint.setLinearOffset(Local(holder.transform(), pickUpRB.transform().position()));
        // The body's angle relative to the holder, in degrees, to match angularOffsetTarget.
        joint.setAngularOffset(pickUpRB.rotation() - holder.transform().eulerAngles().z);
    }
    joint.setAutoConfigureOffset(false);
    if (breakForce >= 0) {
        joint.setBreakForce(breakForce);
        // A relative joint pulls with no more than its max force, so that limit must lie above the
        // break force or the joint could never break. A break force of 500 asks for at least 501;
        // a higher limit is kept.
        joint.setMaxForce(std::max(joint.maxForce(), breakForce + 1.0f));
    }
    if (!animateToOffsets) {
        joint.setAngularOffset(angularOffset);
        joint.setLinearOffset(linearOffset);
    } else if (std::fabs(angularOffset + 360.0f - joint.angularOffset()) <
               std::fabs(angularOffset - joint.angularOffset())) {
        // The short way round.
        angularOffsetTarget = angularOffset + 360.0f;
    }
    // The angle target may have been moved by a full turn: with a wanted 10 and a present 350, 370
    // is only 20 away while 10 is 340 away, so the target becomes 370.
    relativeJoint_ = &joint;
}

void PickedUpItem::MakeHold(int moveToLayer, engine::GameObject* amoebaRoot) {
    engine::Rigidbody2D& body = *pickedUpRB;
    engine::Transform& held = body.transform();
    dropTriggered = false;
    // Read before the body is lifted below, because DropItem puts this z back.
    initialZ = held.position().z;
    if (adjustZPosition) {
        Vector3 p = held.position();
        held.setPosition({p.x, p.y, holder_->transform().position().z + zOffset});
    }
    if (moveToLayer >= 0) {
        originalLayer_ = body.gameObject().layer();
        body.gameObject().setLayer(moveToLayer);
    } else {
        // -1 tells DropItem that there is no layer to restore.
        originalLayer_ = -1;
    }
    // Without an amoeba root the tie goes on the holder itself.
    engine::GameObject& root = amoebaRoot ? *amoebaRoot : *holder_;
    // The soft tie is a joint, and a joint needs a body on its own object. An amoeba's root has
    // none (its spheres carry the bodies), and at 0.001 Hz the tie would pull by less than the
    // physics can tell, so there the rigid joint alone keeps the hold.
    tied_ = root.GetComponent<engine::Rigidbody2D>() != nullptr;
    if (!tied_) return;
    auto& tie = root.AddComponent<engine::SpringJoint2D>();
    tie.setConnectedBody(&body);
    tie.setEnableCollision(false);
    tie.setFrequency(0.001f);
    tie.setDampingRatio(0.001f);
    tie.setAutoConfigureConnectedAnchor(true);
    tie.setAutoConfigureDistance(true);
    bodyJoint = &tie;
}

PlaygroundItem* PickedUpItem::playgroundItem() const {
    return item_.get();
}

// Moves whichever joint this hold has by one frame, then checks for completion, so the item hears
// of it in the same frame in which the targets are reached. When the joint is gone both blocks are
// skipped and the result is false.
bool PickedUpItem::Update(float deltaTime) {
    if (engine::FixedJoint2D* joint = fixedJoint_.get()) {
        joint->setAnchor(Ease(joint->anchor(), anchorTarget, anchorTargetSpeed, deltaTime));
        joint->setConnectedAnchor(
            Ease(joint->connectedAnchor(), connectedAnchorTarget, connectedAnchorTargetSpeed, deltaTime));
    }
    if (engine::RelativeJoint2D* joint = relativeJoint_.get()) {
        const float angle = joint->angularOffset();
        // Unlike in Ease the limit is not squared here: it is a plain 0.1 degrees.
        if (std::fabs(angularOffsetTarget - angle) >= minDistanceForPickupComplete) {
            // With a speed of 5000 the factor reaches 1 for frames of 0.0002 s or longer, so the
            // angle normally arrives in a single step while the offset still glides.
            float next = angle + (angularOffsetTarget - angle) *
                                     std::clamp(deltaTime * angularOffsetSpeed, 0.0f, 1.0f);
            if (std::fabs(next - angle) <= minDistanceForPickupComplete) next = angularOffsetTarget;
            joint->setAngularOffset(next);
        }
        joint->setLinearOffset(Ease(joint->linearOffset(), linearOffsetTarget, linearOffsetSpeed, deltaTime));
    }
    TriggerPickupIfComplete(false);
    return !IsBroken();
}

// Skips the easing by writing the targets straight into the joint. It reports nothing itself;
// callers follow it with TriggerPickupIfComplete.
void PickedUpItem::MoveToEndAnimation() {
    if (engine::FixedJoint2D* joint = fixedJoint_.get()) {
        joint->setAnchor(anchorTarget);
        joint->setConnectedAnchor(connectedAnchorTarget);
    }
    if (engine::RelativeJoint2D* joint = relativeJoint_.get()) {
        joint->setAngularOffset(angularOffsetTarget);
        joint->setLinearOffset(linearOffsetTarget);
    }
}

// Reports a completed pick-up once, or again when `retrigger` is set, as happens when an existing
// hold is picked up anew. With neither joint left, `complete` stays false and nothing is reported.
void PickedUpItem::TriggerPickupIfComplete(bool retrigger) {
    if (!retrigger && hasFinishedPickup) return;
    bool complete = false;
    if (engine::FixedJoint2D* joint = fixedJoint_.get())
        complete = SqrLength(joint->anchor() - anchorTarget) < minDistanceForPickupComplete &&
                   SqrLength(joint->connectedAnchor() - connectedAnchorTarget) < minDistanceForPickupComplete;
    else if (engine::RelativeJoint2D* relative = relativeJoint_.get())
        complete = SqrLength(relative->linearOffset() - linearOffsetTarget) < minDistanceForPickupComplete &&
                   std::fabs(relative->angularOffset() - angularOffsetTarget) < minDistanceForPickupComplete;
    if (!complete) return;
    hasFinishedPickup = true;
    if (PlaygroundItem* item = item_.get()) {
        // Counted before the call, so that a drop made from inside ItemPickedUp is already matched
        // by an ItemDropped.
        ++reportedPickups_;
        item->ItemPickedUp(sphere_, item, pickedUpRB.get());
    }
}

// tied_ keeps a hold that never had a soft tie apart from one whose tie has snapped; only the
// latter is broken. After DropItem this is true as well, since the references are emptied there.
bool PickedUpItem::IsBroken() const {
    // A held body that is gone can no longer be held either.
    return (tied_ && !bodyJoint) || (!fixedJoint_ && !relativeJoint_) || !pickedUpRB;
}

void PickedUpItem::DropItem() {
    if (dropTriggered) return;
    // Set before anything is released, so a second call, even one made from ItemDropped, does
    // nothing.
    dropTriggered = true;
    for (engine::Joint2D* joint :
         {static_cast<engine::Joint2D*>(fixedJoint_.get()), static_cast<engine::Joint2D*>(bodyJoint.get()),
          static_cast<engine::Joint2D*>(relativeJoint_.get())})
        if (joint) engine::Destroy(*joint);
    // The references are emptied at once, so that the hold reads as broken from here on, whenever
    // the joints are really removed.
    fixedJoint_.reset();
    bodyJoint.reset();
    relativeJoint_.reset();
    engine::Rigidbody2D* body = pickedUpRB.get();
    if (body && adjustZPosition) {
        Vector3 p = body->transform().position();
        // Only z goes back; x and y stay where the body was carried.
        body->transform().setPosition({p.x, p.y, initialZ});
    }
    if (body && originalLayer_ >= 0) body->gameObject().setLayer(originalLayer_);
    // Only the pick-ups the item was told of are undone: a hold that never finished was never
    // counted by the item.
    if (PlaygroundItem* item = item_.get())
        for (; reportedPickups_ > 0; --reportedPickups_) item->ItemDropped(sphere_, item, body);
}

// ---- The holds of one sphere

void PickedUpItems::Awake() {
    amoebaSphere = GetComponent<AmoebaSphere>();
    if (!amoebaSphere) engine::Log::Error("PickedUpItems must be attached to an AmoebaSphere");
}

// Holds a body by a fixed joint. A given body wins over the item's own `rb`, and with neither the
// result is null. The item may be null, in which case nobody is told.
PickedUpItem* PickedUpItems::PickupItem(PlaygroundItem* playgroundItem, engine::Rigidbody2D* pickUpRB,
                                        Vector2 anchor, Vector2 connectedAnchor, bool animateToAnchors,
                                        int moveToLayer, float breakForce, bool allowRepeats,
                                        bool adjustZPosition) {
    engine::Rigidbody2D* body = pickUpRB ? pickUpRB : (playgroundItem ? playgroundItem->rb.get() : nullptr);
    if (!body) return nullptr;
    if (!allowRepeats)
        for (auto& hold : pickedUpItems)
            if (hold->pickedUpRB.get() == body && hold->UsingFixedJoint()) {
                // The existing hold is moved to the new anchors without easing and reported again.
                // Layer, break force and z arguments have no effect on it.
                hold->anchorTarget = anchor;
                hold->connectedAnchorTarget = connectedAnchor;
                hold->MoveToEndAnimation();
                hold->TriggerPickupIfComplete(true);
                return hold.get();
            }
    AmoebaMaker* maker = amoebaMaker();
    pickedUpItems.push_back(std::make_unique<PickedUpItem>(
        playgroundItem, *body, anchor, connectedAnchor, animateToAnchors, moveToLayer, breakForce,
        adjustZPosition, gameObject(), maker ? &maker->gameObject() : nullptr, amoebaSphere.get()));
    PickedUpItem* hold = pickedUpItems.back().get();
    // The hold is already in the list, so HasStartedPickup is true when the item is told. Without
    // animation the joint sits at its targets and the report comes right here; otherwise it waits
    // for Update.
    hold->TriggerPickupIfComplete(false);
    return hold;
}

// The counterpart of PickupItem with a relative joint. Only relative holds count as repeats, so a
// body already held by a fixed joint gets a second hold beside it.
PickedUpItem* PickedUpItems::PickupItemRelative(PlaygroundItem* playgroundItem, engine::Rigidbody2D* pickUpRB,
                                                Vector2 linearOffset, float angularOffset,
                                                bool animateToOffsets, int moveToLayer, float breakForce,
                                                bool allowRepeats, bool adjustZPosition) {
    engine::Rigidbody2D* body = pickUpRB ? pickUpRB : (playgroundItem ? playgroundItem->rb.get() : nullptr);
    if (!body) return nullptr;
    if (!allowRepeats)
        for (auto& hold : pickedUpItems)
            if (hold->pickedUpRB.get() == body && hold->UsingRelativeJoint()) {
                hold->linearOffsetTarget = linearOffset;
                hold->angularOffsetTarget = angularOffset;
                hold->MoveToEndAnimation();
                hold->TriggerPickupIfComplete(true);
                return hold.get();
            }
    AmoebaMaker* maker = amoebaMaker();
    pickedUpItems.push_back(std::make_unique<PickedUpItem>(
        playgroundItem, *body, linearOffset, angularOffset, animateToOffsets, moveToLayer, breakForce,
        adjustZPosition, gameObject(), maker ? &maker->gameObject() : nullptr, amoebaSphere.get()));
    PickedUpItem* hold = pickedUpItems.back().get();
    hold->TriggerPickupIfComplete(false);
    return hold;
}

// Lets go of every hold on this body. Null is refused because it would match each hold whose body
// is gone.
void PickedUpItems::DropItem(const engine::Rigidbody2D* rb) {
    if (!rb) return;
    for (auto& hold : pickedUpItems)
        if (hold->pickedUpRB.get() == rb) hold->DropItem();
    // Erasing waits until all matching holds have released their joints and told their items.
    std::erase_if(pickedUpItems, [&](const auto& hold) { return hold->pickedUpRB.get() == rb; });
}

// Finds holds by the item's main body; a hold on another body has to be dropped through that body.
void PickedUpItems::DropItem(const PlaygroundItem& item) {
    DropItem(item.rb.get());
}

void PickedUpItems::DropAllItems() {
    // Every hold goes, also one whose held body is already gone.
    auto holds = std::move(pickedUpItems);
    // A moved-from vector has no promised content, so it is emptied explicitly. Items that call
    // back during the drops below then meet an empty list, not the one being walked.
    pickedUpItems.clear();
    for (auto& hold : holds) hold->DropItem();
}

bool PickedUpItems::HasStartedPickup(const engine::Rigidbody2D* rb) const {
    return rb && std::any_of(pickedUpItems.begin(), pickedUpItems.end(),
                             [&](const auto& hold) { return hold->pickedUpRB.get() == rb; });
}

// Also true for a body without any hold; combine it with HasStartedPickup to learn that the body
// is really held. With several holds on one body, all of them must have finished.
bool PickedUpItems::HasFinishedPickup(const engine::Rigidbody2D* rb) const {
    return std::none_of(pickedUpItems.begin(), pickedUpItems.end(), [&](const auto& hold) {
        return hold->pickedUpRB.get() == rb && !hold->hasFinishedPickup;
    });
}

void PickedUpItems::Update() {
    const float deltaTime = engine::Time::deltaTime();
    // Broken holds are only collected here, since dropping them erases from the list this loop
    // walks.
    std::vector<PickedUpItem*> broken;
    for (auto& hold : pickedUpItems)
        if (!hold->Update(deltaTime)) broken.push_back(hold.get());
    for (PickedUpItem* hold : broken) {
        // An earlier round may have destroyed this hold along with another on the same body, so
        // the pointer is only compared until it is found in the list.
        auto still = std::find_if(pickedUpItems.begin(), pickedUpItems.end(),
                                  [&](const auto& h) { return h.get() == hold; });
        if (still == pickedUpItems.end()) continue;  // let go with an earlier one of its body
        if (engine::Rigidbody2D* body = hold->pickedUpRB.get()) {
            DropItem(body);
        } else {
            // DropItem(rb) ignores a null body, so a hold that lost its body is released and
            // erased on its own.
            hold->DropItem();
            pickedUpItems.erase(still);
        }
    }
}
