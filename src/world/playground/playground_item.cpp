// The item's life cycle: creation, start, the per-frame step, its scales and scaling animations,
// its physics parts in play and edit mode, its bounds and its audio.

#include "world/playground/playground_item.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/mini_game_audio.h"
#include "world/playground/playground_item_container.h"

using engine::Vector3;

namespace {

Vector3 Multiply(const Vector3& a, const Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

float PhysicsStep() {
    return engine::Time::fixedDeltaTime();
}

}  // namespace

// Each record remembers how its part was set when first seen; placement mode overrides that and
// playground mode puts it back.
void PlaygroundItem::ChildRigidbody::SetupForPlayground() {
    if (engine::Rigidbody2D* body = rb.get()) body->setBodyType(rigidbodyTypeOnStartup);
}
void PlaygroundItem::ChildRigidbody::SetupForPlacement() {
    // A kinematic body does not answer to forces or gravity, so the item stays where it is put.
    if (engine::Rigidbody2D* body = rb.get()) body->setBodyType(engine::RigidbodyType2D::Kinematic);
}
void PlaygroundItem::ChildJoint::SetupForPlayground() {
    // A joint or collider that was disabled from the start stays disabled in play.
    if (engine::Joint2D* j = joint.get()) j->setEnabled(enabledOnStartup);
}
void PlaygroundItem::ChildJoint::SetupForPlacement() {
    if (engine::Joint2D* j = joint.get()) j->setEnabled(false);
}
void PlaygroundItem::ChildCollider::SetupForPlayground() {
    if (engine::Collider2D* c = collider.get()) c->setEnabled(enabledOnStartup);
}
void PlaygroundItem::ChildCollider::SetupForPlacement() {
    if (engine::Collider2D* c = collider.get()) c->setEnabled(false);
}

// Stops the sound, rewinds it and forgets any saved position; -1 means nothing to resume.
void PlaygroundItem::ResumableAudioSource::ClearState() {
    if (engine::AudioSource* source = audioSource.get()) {
        source->setTimeSamples(0);
        source->Stop();
    }
    timeSamples = -1;
}
void PlaygroundItem::ResumableAudioSource::SaveState() {
    engine::AudioSource* source = audioSource.get();
    // A source that is silent at this moment is stored as -1 and so stays silent on return.
    timeSamples = source && source->isPlaying() ? source->timeSamples() : -1;
}
void PlaygroundItem::ResumableAudioSource::RestoreState() {
    // Zero is a valid saved position, hence the test for at least 0. A source saved at sample
    // 44100 goes on from there.
    if (engine::AudioSource* source = audioSource.get(); source && timeSamples >= 0) {
        source->setTimeSamples(timeSamples);
        source->Play();
    }
    // The saved position is used up, so a second restore without a save in between does not start
    // the sound again.
    timeSamples = -1;
}

// Setting the instance the item already has is ignored, so OwnedInstanceInitialized runs only on a
// change, which includes a change to null.
void PlaygroundItem::SetOwnedInstance(std::shared_ptr<OwnedInstance> instance) {
    if (instance == ownedInstance) return;
    ownedInstance = std::move(instance);
    OwnedInstanceInitialized();
}

bool PlaygroundItem::CustomPurchase() const {
    PlaygroundItemContainer* box = container.get();
    return box && box->customPurchase;
}

void PlaygroundItem::Awake() {
    // Must come first: CustomPurchase reads the container, and the natural scales below depend on
    // it too.
    container = gameObject().GetComponentInParent<PlaygroundItemContainer>(true);
    if (CustomPurchase()) return;
    if (engine::Transform* shadowTransform = shadow.get()) {
        // Kept as a world-space offset that Update applies every frame, so the shadow stays on the
        // same side even when the item turns.
        shadowOffset = shadowTransform->position() - transform().position();
        shadowTransform->gameObject().SetActive(true);
    }
    if (engine::Collider2D* expand = touchExpandCollider.get()) {
        // The shape is settled once here; ResizeTouchExpandCollider relies on these two references
        // and does nothing when both are empty.
        touchExpandColliderAsCircle = dynamic_cast<engine::CircleCollider2D*>(expand);
        touchExpandColliderAsBox = dynamic_cast<engine::BoxCollider2D*>(expand);
        if (!touchExpandColliderAsCircle && !touchExpandColliderAsBox)
            engine::Log::Error(std::string("touchExpandCollider collider type not supported: ") +
                               typeid(*expand).name());
    }
    defaultMaxAmoebasAtOnce = maxAmoebasAtOnce;
    RecalculateNaturalScales();
    // Records the parts as they were set up, before any switch of mode changes them.
    RepopulateChildObjects();
    rb = GetComponent<engine::Rigidbody2D>();
    touchTrackers = {};
    if (engine::Rigidbody2D* body = rb.get()) {
        // Heavier and more damped items may be released with more force: mass 2 and drag 1 give
        // three times the multiplier.
        maxDragReleaseForce = (body->mass() + body->drag()) * defaultMaxDragReleaseForceMul;
        initialMass = body->mass();
        initialDrag = body->drag();
        initialAngularDrag = body->angularDrag();
        initialDetectionMode = body->collisionDetectionMode();
        for (engine::Collider2D* collider : gameObject().GetComponents<engine::Collider2D>()) {
            // The first collider's material stands for the whole item; the loop ends there.
            initialPhysicsMaterial = collider->sharedMaterial();
            break;
        }
    }
}

void PlaygroundItem::Start() {
    if (CustomPurchase()) return;
    if (usesTouchHandler) {
        // The item follows its own fingers: the dispatcher hands a touch on its colliders to the
        // handler on the item's object, which stays with the item when it leaves its container.
        if (!GetComponent<TouchHandler>()) {
            auto& own = gameObject().AddComponent<TouchHandler>();
            own.touchType = TouchHandler::TouchType::PlaygroundItem;
            setTouchHandler(&own);
        }
        if (TouchHandler* handler = touchHandler()) handler->AddListener(*this);
    }
    // Awake has filled childColliders by now, which the bounds are built from.
    ComputeInitialBounds();
}

// Ends running touches so that none goes on with a disabled item. The handler may sit on a parent,
// and then all of its touches are cancelled.
void PlaygroundItem::OnDisable() {
    if (TouchHandler* handler = gameObject().GetComponentInParent<TouchHandler>(true))
        handler->CancelAllTouches();
}

void PlaygroundItem::OnDestroy() {
    // Mirrors Start: an item that does not use a handler never registered as a listener there.
    if (!usesTouchHandler) return;
    if (TouchHandler* handler = touchHandler()) handler->RemoveListener(*this);
}

void PlaygroundItem::Update() {
    if (CustomPurchase()) return;
    // Runs before the collider is resized because a scaling step asks for that resize; the touch
    // area then fits the new scale in the same frame.
    ScaleStep();
    timeSinceLastUserInteraction += engine::Time::deltaTime();
    if (requiresResizeTouchExpandCollider) ResizeTouchExpandCollider();
    if (engine::Transform* shadowTransform = shadow.get())
        shadowTransform->setPosition(transform().position() + shadowOffset);
    UpdateIgnoreAmoebaCollisionsUntilExited(false);
}

void PlaygroundItem::FixedUpdate() {
    if (CustomPurchase()) return;
    DragStep();
}

// ---- Scales

void PlaygroundItem::RecalculateNaturalScales() {
    // Takes the present scale as the natural one, so it must not run during a scaling animation.
    // An item at 0.5 in a container at 2 gets 0.5 inside the container and 1 overall.
    naturalInContainerScale_ = transform().localScale();
    PlaygroundItemContainer* box = container.get();
    naturalOverallScale_ =
        Multiply(transform().localScale(), box ? box->transform().localScale() : Vector3(1.0f));
}

// The scale the item should have now, with relativeScale_ applied. The overall form is for an item
// outside its container. Inside, the container's inverse multiplier is applied as well.
Vector3 PlaygroundItem::CurrentNaturalScale(bool overall) const {
    PlaygroundItemContainer* box = container.get();
    if (overall || !box) return Multiply(naturalOverallScale_, relativeScale_);
    return Multiply(Multiply(naturalInContainerScale_, relativeScale_),
                    box->InverseScaleMultiplierFromInitial());
}

// Ignores relativeScale_ and the container's multiplier, but leaves relativeScale_ itself
// unchanged, so a later scale-in still aims at the relative size.
void PlaygroundItem::RestoreOriginalScale() {
    PlaygroundItemContainer* box = container.get();
    if (box && transform().parent() == &box->transform())
        transform().setLocalScale(naturalInContainerScale_);
    else
        transform().setLocalScale(naturalOverallScale_);
}

void PlaygroundItem::SetRelativeScale(const Vector3& v) {
    PlaygroundItemContainer* box = container.get();
    // Without a container the call has no effect and the old relative scale is kept.
    if (!box) return;
    relativeScale_ = v;
    // The parent decides which natural scale applies: an item that has left its container takes
    // the overall one.
    transform().setLocalScale(CurrentNaturalScale(transform().parent() != &box->transform()));
}

// Only starts the animation, which ScaleStep carries on frame by frame. A call while it is running
// neither restarts it nor plays the sound again. The volume of -1 means full volume.
void PlaygroundItem::BeginScalingOut(bool playAudio) {
    if (scalingOut) return;
    scalingOut = true;
    if (playAudio && scaleOutAudio) PlayAudioClip(scaleOutAudio, -1.0f);
}

// Shrinks the item at once and lets ScaleStep grow it. If the item is still scaling out, the next
// ScaleStep cancels this scale-in.
void PlaygroundItem::BeginScalingIn(bool playAudio) {
    if (scalingIn) return;
    // An item that zooms in all three axes (a spinning coin) starts small in depth too.
    transform().setLocalScale({0.01f, 0.01f, setZScaleToOneWhenScalingInOrOut ? 1.0f : 0.01f});
    scalingIn = true;
    if (playAudio && scaleInAudio) PlayAudioClip(scaleInAudio, -1.0f);
}

void PlaygroundItem::ScaleStep() {
    if (scalingOut) {
        // Scaling out wins when both animations are set.
        scalingIn = false;
        const Vector3 current = transform().localScale();
        const float t = std::clamp(PhysicsStep() * scaleOutSpeed, 0.0f, 1.0f);
        const Vector3 next = current + (Vector3(0.0f) - current) * t;
        // Each step removes a share of what is left (1, 0.9, 0.81 at a share of 0.1), so zero is
        // only approached and this limit has to end it. One axis below the limit is enough.
        if (next.x <= minScaleOutComp || next.y <= minScaleOutComp) {
            // Cleared before the call, so that ScalingOutComplete may start a new animation.
            scalingOut = false;
            ScalingOutComplete();
        } else {
            transform().setLocalScale({next.x, next.y, setZScaleToOneWhenScalingInOrOut ? 1.0f : next.z});
        }
        requiresResizeTouchExpandCollider = true;
    }
    if (scalingIn) {
        PlaygroundItemContainer* box = container.get();
        const bool overall = !box || transform().parent() != &box->transform();
        // Worked out anew each step, so a change of parent or relative scale during the animation
        // is followed.
        Vector3 target = CurrentNaturalScale(overall);
        if (setZScaleToOneWhenScalingInOrOut) target.z = 1.0f;
        const Vector3 current = transform().localScale();
        const float t = std::clamp(PhysicsStep() * scaleInSpeed, 0.0f, 1.0f);
        Vector3 next = current + (target - current) * t;
        // One axis within 0.01 of the target ends the growth, and the exact target is then set on
        // all axes. With a share of 0.2 and a target of 1 the scale runs 0.01, 0.208, 0.366 and so
        // on.
        if (std::fabs(next.x - target.x) <= 0.01f || std::fabs(next.y - target.y) <= 0.01f) {
            scalingIn = false;
            transform().setLocalScale(target);
            ScalingInComplete();
        } else {
            if (setZScaleToOneWhenScalingInOrOut) next.z = 1.0f;
            transform().setLocalScale(next);
        }
        requiresResizeTouchExpandCollider = true;
    }
}

// Keeps the touch area at a fixed world size however the item is scaled. A circle of radius 0.5 at
// world scale 2 measures 2; with a target of 3 and local scale 1, its local scale becomes 1.5 and
// it measures 3.
void PlaygroundItem::ResizeTouchExpandCollider() {
    engine::Collider2D* collider = touchExpandCollider.get();
    if (!collider) return;
    engine::Transform& t = collider->transform();
    float worldSize;
    if (engine::CircleCollider2D* circle = touchExpandColliderAsCircle.get())
        worldSize = circle->radius() * t.lossyScale().x * 2.0f;
    else if (engine::BoxCollider2D* box = touchExpandColliderAsBox.get())
        worldSize = std::max(box->size().x, box->size().y) * t.lossyScale().x;
    else
        return;
    // An item scaled to zero has no size to divide by; the collider keeps its scale until a later
    // call.
    if (worldSize == 0.0f) return;
    const float s = t.localScale().x * touchExpandColliderTargetSize / worldSize;
    t.setLocalScale({s, s, 1.0f});
}

// Brings an angle into -180 to 180 by at most one turn: 270 becomes -90, and exactly 180 stays.
// Input beyond 540 either way remains out of range.
float PlaygroundItem::FixEulerAngle(float angle) {
    if (angle > 180.0f) return angle - 360.0f;
    if (angle < -180.0f) return angle + 360.0f;
    return angle;
}

// ---- Physics parts, modes and bounds

void PlaygroundItem::RepopulateChildObjects() {
    // Dropping the records also drops the remembered startup states. In placement mode the parts
    // would be recorded anew as kinematic and disabled, and playground mode would then restore
    // that.
    childRigidbodies.clear();
    childJoints.clear();
    childColliders.clear();
    UpdateChildObjects();
}

// Forgets destroyed parts and adds new ones in their present state. Known parts keep their first
// record, so the call does not overwrite startup states after a change of mode.
void PlaygroundItem::UpdateChildObjects() {
    std::erase_if(childRigidbodies, [](const ChildRigidbody& r) { return !r.rb; });
    std::erase_if(childJoints, [](const ChildJoint& r) { return !r.joint; });
    std::erase_if(childColliders, [](const ChildCollider& r) { return !r.collider; });
    for (engine::Rigidbody2D* body : gameObject().GetComponentsInChildren<engine::Rigidbody2D>(true))
        if (std::none_of(childRigidbodies.begin(), childRigidbodies.end(),
                         [&](const ChildRigidbody& r) { return r.rb.get() == body; }))
            childRigidbodies.push_back({body, body->bodyType(), body->isKinematic()});
    for (engine::Joint2D* joint : gameObject().GetComponentsInChildren<engine::Joint2D>(true))
        if (std::none_of(childJoints.begin(), childJoints.end(),
                         [&](const ChildJoint& r) { return r.joint.get() == joint; }))
            childJoints.push_back({joint, joint->enabled()});
    for (engine::Collider2D* collider : gameObject().GetComponentsInChildren<engine::Collider2D>(true))
        if (std::none_of(childColliders.begin(), childColliders.end(),
                         [&](const ChildCollider& r) { return r.collider.get() == collider; }))
            childColliders.push_back({collider, collider->enabled()});
}

void PlaygroundItem::ComputeInitialBounds() {
    engine::Collider2D* expand = touchExpandCollider.get();
    bool any = false;
    engine::Bounds box{};
    for (const ChildCollider& record : childColliders) {
        engine::Collider2D* collider = record.collider.get();
        // The touch area is left out because it is sized for fingers, not for the item's shape.
        if (!collider || collider == expand) continue;
        engine::Bounds2D b = collider->bounds();
        engine::Bounds world = engine::Bounds::MinMax({b.min, 0.0f}, {b.max, 0.0f});
        if (!any) {
            box = world;
            any = true;
        } else {
            box.Encapsulate(world.min());
            box.Encapsulate(world.max());
        }
    }
    if (!any) {
        initialContainingRadius_ = 0.0f;
        initialContainingBounds_ = {};
        return;
    }
    // Half the diagonal of the box: colliders spanning 6 by 8 give a radius of 5.
    initialContainingRadius_ = glm::length(box.extents);
    // Stored relative to the item's position, so the bounds stay usable after the item moves.
    Vector3 center = box.center - transform().position();
    center.z = 0.0f;
    box.center = center;
    initialContainingBounds_ = box;
}

// Unlike the initial bounds these are in world space and include the touch area. Without any
// collider the result is a default box.
engine::Bounds PlaygroundItem::CurrentBounds() const {
    engine::Bounds box{};
    int count = 0;
    for (const ChildCollider& record : childColliders) {
        engine::Collider2D* collider = record.collider.get();
        if (!collider) continue;
        engine::Bounds2D b = collider->bounds();
        engine::Bounds world = engine::Bounds::MinMax({b.min, 0.0f}, {b.max, 0.0f});
        if (count++ == 0) {
            box = world;
        } else {
            box.Encapsulate(world.min());
            box.Encapsulate(world.max());
        }
    }
    if (count > 1) box.center.z = 0.0f;
    return box;
}

// Only objects with a recorded rigidbody count; a child that has just a collider is not
// recognized.
bool PlaygroundItem::OwnsObject(const engine::GameObject& object) const {
    return std::any_of(childRigidbodies.begin(), childRigidbodies.end(), [&](const ChildRigidbody& r) {
        engine::Rigidbody2D* body = r.rb.get();
        return body && &body->gameObject() == &object;
    });
}

void PlaygroundItem::SetupForPlacement() {
    playgroundMode = false;
    for (ChildRigidbody& r : childRigidbodies) r.SetupForPlacement();
    for (ChildCollider& r : childColliders) r.SetupForPlacement();
    for (ChildJoint& r : childJoints) r.SetupForPlacement();
    if (engine::GameObject* object = placementModeObject.get()) object->SetActive(true);
    // Placement mode starts silent, with no position left to resume from.
    for (ResumableAudioSource& source : resumableAudioSources) source.ClearState();
}

void PlaygroundItem::SetupForPlayground() {
    playgroundMode = true;
    for (ChildRigidbody& r : childRigidbodies) r.SetupForPlayground();
    for (ChildCollider& r : childColliders) r.SetupForPlayground();
    for (ChildJoint& r : childJoints) r.SetupForPlayground();
    for (ResumableAudioSource& source : resumableAudioSources) source.ClearState();
    // Comes after the colliders are back in their startup state, since the bounds are read from
    // them.
    ComputeInitialBounds();
    ResizeTouchExpandCollider();
    if (engine::GameObject* object = placementModeObject.get()) object->SetActive(false);
}

void PlaygroundItem::SetPlaygroundPosition(const Vector3& position, bool) {
    transform().setPosition(position);
}

// ---- Audio

int64_t PlaygroundItem::PlayAudioClip(const Clip& clip, float volume) {
    // Returns the playground's play id, 0 when a mini game played the clip, and -1 when nothing
    // did. A negative volume means 1.
    if (!clip) return -1;
    if (AmoebaPlayground* playground = amoebaPlayground())
        return playground->PlayGeneralAudio(clip, volume < 0 ? 1.0f : volume, false);
    if (!retrievedMiniGameController) {
        miniGameController = GetComponentInParent<MiniGameAudio>(true);
        // Remembers that the search was made, so an item without a mini game above it does not
        // repeat it for each sound.
        retrievedMiniGameController = true;
    }
    if (MiniGameAudio* game = miniGameController.get()) {
        game->PlaySoundEffect(clip, volume < 0 ? 1.0f : volume);
        return 0;
    }
    return -1;
}

// Only sounds played through the playground can be stopped; the 0 from a mini game is no handle.
void PlaygroundItem::StopAudioClip(int64_t playId) {
    if (AmoebaPlayground* playground = amoebaPlayground()) playground->StopGeneralAudio(playId);
}

void PlaygroundItem::AddResumableAudioSource(engine::AudioSource& source) {
    // A source listed twice would be saved and restored twice, so repeats are ignored.
    for (const ResumableAudioSource& record : resumableAudioSources)
        if (record.audioSource.get() == &source) return;
    resumableAudioSources.push_back({&source, -1});
}

void PlaygroundItem::LeavingPlayground() {
    // Only notes the positions; the sources themselves are not stopped here. EnteringPlayground
    // uses the notes.
    for (ResumableAudioSource& source : resumableAudioSources) source.SaveState();
}

void PlaygroundItem::EnteringPlayground() {
    AmoebaPlayground* playground = amoebaPlayground();
    // Sounds resume only for an item in play mode in a playground that needs no placement;
    // otherwise the saved positions are thrown away.
    const bool clear = !playgroundMode || (playground && playground->RequiresPlacement());
    for (ResumableAudioSource& source : resumableAudioSources) {
        if (clear)
            source.ClearState();
        else
            source.RestoreState();
    }
}
