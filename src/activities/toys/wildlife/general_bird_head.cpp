/*
 * Runs a bird's head as a small hunter: each frame it makes sure there is a target, lets the chirp
 * timer run, tests the beak during a dive, carries a caught insect and moves the head. The target
 * ties these steps together, and setTargetInsect resets eating and jerking whenever it changes.
 * StartDiving and StopDiving open and close the time in which a grab can happen. Once an insect is
 * caught, the jerk cycle drives the eating until ContinueEating returns true and the target is
 * dropped.
 */
#include "activities/toys/wildlife/general_bird_head.h"

#include <algorithm>

#include "activities/toys/wildlife/general_bird_item.h"
#include "activities/toys/wildlife/insect_item.h"
#include "activities/toys/wildlife/wildlife_random.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/physics2d.h"
#include "world/playground/amoeba_playground.h"
#include "world/playground/playground_item_container.h"
#include "world/playground/transient_playground_items.h"

using engine::Vector3;

namespace {

// The insect kinds the bird hunts, as the playground's pools keep them: one active insect of the
// kind, drawn on the wildlife's stream, or none.
template <class T>
InsectItem* RandomInsect(TransientPlaygroundItems& pools) {
    // Yields null when the pool is missing or empty, when the chosen container is gone, or when
    // its item is not an InsectItem.
    auto* active = pools.GetAllActiveItems<T>();
    if (!active || active->empty()) return nullptr;
    const int index = WildlifeRandom::Range(0, int(active->size()));
    PlaygroundItemContainer* container = (*active)[size_t(index)].get();
    return container ? dynamic_cast<InsectItem*>(container->playgroundItem.get()) : nullptr;
}

using InsectPick = InsectItem* (*)(TransientPlaygroundItems&);
// One picker per kind. NewInsectIfRequired takes its count from this array, so a further kind
// needs just another entry.
constexpr InsectPick insectItemTypes[] = {RandomInsect<MpomopoplInsectItem>,
                                          RandomInsect<ImpapopoplInsectItem>};

}  // namespace

void GeneralBirdHead::Awake() {
    AmoebaObject::Awake();
    birdItem = gameObject().GetComponentInParent<GeneralBirdItem>(true);
}

void GeneralBirdHead::Start() {
    AmoebaObject::Start();
    // Draws the first wait; with the timer still at 0 the bird would chirp on its first free
    // frame.
    CalculateNextAudioClip();
}

InsectItem* GeneralBirdHead::targetInsect() const {
    return target.get();
}

// Setting the same insect again changes nothing, so a meal under way goes on. A different insect
// or null ends the meal and the jerks, and during a dive it also lifts the hold that StartDiving
// may have put on the old insect.
void GeneralBirdHead::setTargetInsect(InsectItem* insect) {
    if (insect != target.get() || !insect) {
        isEatingInsect = false;
        StartHeadJerkState(HeadJerkState::None);
        // The dropped insect may move again.
        if (InsectItem* old = target.get(); old && isDiving) old->doNotStartMoving = false;
        target = {};
    }
    target = insect;
}

Vector3 GeneralBirdHead::BeakCentre() const {
    engine::Transform* point = beak.get();
    return point ? point->position() : transform().position();
}

// Keeps a target that is still active unless forceNew is set. Update calls this every frame, so a
// search that finds nothing is simply repeated.
void GeneralBirdHead::NewInsectIfRequired(bool forceNew) {
    if (forceNew) ClearTargetInsect();
    if (InsectItem* current = target.get(); current && current->gameObject().activeInHierarchy()) return;
    if (target.get()) ClearTargetInsect();
    TransientPlaygroundItems* pools = transientItems();
    if (!pools) return;
    const int n = int(std::size(insectItemTypes));
    const int k = WildlifeRandom::Range(0, n);
    // Starts at a random kind and wraps round, so each kind is tried once before giving up. With n
    // = 2 and k = 1 the order is 1, then 0.
    for (int i = 1; i <= n; ++i) {
        InsectItem* found = insectItemTypes[size_t((k + i - 1) % n)](*pools);
        if (found) {
            setTargetInsect(found);
            return;
        }
    }
}

// Other insects inside the circle are ignored; a collider counts when the InsectItem above it is
// the target itself.
bool GeneralBirdHead::TargetTouchesBeak() const {
    InsectItem* insect = target.get();
    if (!insect) return false;
    const Vector3 centre = BeakCentre();
    for (engine::Collider2D* collider :
         engine::Physics2D::OverlapCircleAll(engine::Vector2(centre.x, centre.y), beakRadius))
        if (collider && collider->GetComponentInParent<InsectItem>(true) == insect) return true;
    return false;
}

void GeneralBirdHead::GrabInsect() {
    InsectItem* insect = target.get();
    if (!insect || isEatingInsect) return;
    // While this flag is set, Update keeps a dead insect as the target instead of dropping it, and
    // a second grab does nothing.
    isEatingInsect = true;
    insect->SquashInsect(false);
    insect->StartEating();
    StartHeadJerkState(HeadJerkState::JerkStill);
}

void GeneralBirdHead::StartDiving() {
    isDiving = true;
    // With a probability of 1 this test passes on every dive; a lower value would leave some
    // insects free to start moving.
    if (WildlifeRandom::Range(0.0f, 1.0f) <= stopMovingInsectProbability)
        if (InsectItem* insect = target.get()) insect->doNotStartMoving = true;
}

void GeneralBirdHead::StopDiving() {
    isDiving = false;
    if (InsectItem* insect = target.get()) insect->doNotStartMoving = false;
}

// The order matters: a target that has become unusable is dropped before the beak test, and an
// insect grabbed in this frame is moved to the beak in the same frame.
void GeneralBirdHead::Update() {
    NewInsectIfRequired(false);
    UpdateAudio();
    if (currentJerkState != HeadJerkState::None || isEatingInsect) {
        InsectItem* insect = target.get();
        if (!insect || !insect->gameObject().activeInHierarchy() || (insect->IsDead() && !isEatingInsect))
            ClearTargetInsect();
    }
    // The beak holds what it eats.
    if (isDiving && !isEatingInsect && TargetTouchesBeak()) GrabInsect();
    if (isEatingInsect)
        if (InsectItem* insect = target.get()) {
            const Vector3 at = BeakCentre();
            insect->transform().setPosition(Vector3(at.x, at.y, at.z + 1));
        }
    UpdateHeadJerk();
}

// Sets the angle the head eases towards and how long the state lasts. JerkUp is the one state with
// a tilt, -45 to -55 degrees. None leaves headJerkSpeed as it was, so the head glides back to
// level instead of snapping.
void GeneralBirdHead::StartHeadJerkState(HeadJerkState state) {
    currentJerkState = state;
    switch (state) {
        case HeadJerkState::None:
            headJerkRemain = -1;
            headJerkTargetAngle = 0;
            break;
        case HeadJerkState::JerkUp:
            headJerkSpeed = WildlifeRandom::InRange(headJerkSpeedRange);
            headJerkRemain = WildlifeRandom::InRange(headJerkUpDuration);
            headJerkTargetAngle = WildlifeRandom::InRange(headJerkAngleRange);
            break;
        case HeadJerkState::JerkDown:
            headJerkSpeed = WildlifeRandom::InRange(headJerkSpeedRange);
            headJerkRemain = WildlifeRandom::InRange(headJerkDownDuration);
            headJerkTargetAngle = 0;
            break;
        case HeadJerkState::JerkStill:
            headJerkSpeed = WildlifeRandom::InRange(headJerkSpeedRange);
            headJerkRemain = WildlifeRandom::InRange(headJerkStillDuration);
            headJerkTargetAngle = 0;
            break;
    }
}

void GeneralBirdHead::UpdateHeadJerk() {
    const float dt = engine::Time::deltaTime();
    // Covers a share of the remaining angle each frame. With dt 0.02 and speed 25 the share is
    // 0.5, so a target of -50 gives -25, then -37.5. The clamp keeps a long frame from
    // overshooting.
    headJerkAngle += (headJerkTargetAngle - headJerkAngle) * std::clamp(dt * headJerkSpeed, 0.0f, 1.0f);
    // Level against the body's pitch and roll, with the jerk on top.
    engine::Quaternion body(1, 0, 0, 0);
    // Multiplying by the inverse cancels the parent's own local rotation, so just the jerk
    // remains; rotations further up still reach the head.
    if (engine::Transform* picture = transform().parent()) body = picture->localRotation();
    transform().setLocalRotation(glm::inverse(body) *
                                 engine::QuaternionAngleAxis(headJerkAngle, Vector3(1, 0, 0)));
    // Eating advances during the upward jerk alone, so the insect goes down in gulps.
    if (currentJerkState == HeadJerkState::JerkUp)
        if (InsectItem* insect = target.get())
            if (insect->ContinueEating(BeakCentre())) {
                ClearTargetInsect();
                return;
            }
    if (currentJerkState == HeadJerkState::None) return;
    headJerkRemain -= dt;
    if (headJerkRemain > 0) return;
    // The cycle runs still, up, down and back to still, about 0.45 to 0.65 seconds a round with
    // the default durations, until the target is cleared.
    switch (currentJerkState) {
        case HeadJerkState::JerkStill:
            StartHeadJerkState(HeadJerkState::JerkUp);
            break;
        case HeadJerkState::JerkUp:
            StartHeadJerkState(HeadJerkState::JerkDown);
            break;
        case HeadJerkState::JerkDown:
            StartHeadJerkState(HeadJerkState::JerkStill);
            break;
        case HeadJerkState::None:
            break;
    }
}

void GeneralBirdHead::UpdateAudio() {
    GeneralBirdItem* owner = Bird();
    // The countdown stands still while the bird dives, eats or may not play audio, and resumes
    // where it stopped. Without an owning bird that last condition does not apply.
    if (isEatingInsect || isDiving || (owner && !owner->CanPlayAudio())) return;
    // Unscaled time keeps the pace of the chirps independent of the game's time scale.
    timeUntilNextAudio -= engine::Time::unscaledDeltaTime();
    if (timeUntilNextAudio > 0) return;
    PlayRandomAudioClip();
    CalculateNextAudioClip();
}

void GeneralBirdHead::PlayRandomAudioClip() {
    AmoebaPlayground* playground = amoebaPlayground();
    if (!playground) return;
    // Counted before the clip check, so silent chirps are included.
    chirpsPlayed += 1;
    if (birdClips.empty()) {
        engine::Log::Warning("GeneralBirdHead has no chirp clips; the bird chirps silently");
        return;
    }
    const int pick = WildlifeRandom::Range(0, int(birdClips.size()));
    playground->PlayGeneralAudio(birdClips[size_t(pick)], 1, false);
}

// Chooses the wait before the next chirp. Outside a group the wait is long, and with a 30% chance
// a group is prepared: Range(1, 3) gives 1 or 2 extra chirps. With 2, the chirp after the long
// wait is followed by two more at short intervals, three in all, and then a long wait is drawn
// again.
void GeneralBirdHead::CalculateNextAudioClip() {
    if (rapidAudioCount <= 0) {
        timeUntilNextAudio = WildlifeRandom::InRange(audioSeparation);
        if (WildlifeRandom::Range(0.0f, 1.0f) < rapidAudioProbability)
            rapidAudioCount = WildlifeRandom::Range(1, maxRapidAudio);
    } else {
        rapidAudioCount -= 1;
        timeUntilNextAudio = WildlifeRandom::InRange(rapidAudioSeparation);
    }
}
