/*
 * Runs a ride with a left and a right seat and a spinning section, along with its doors, lights
 * and music. Riders come in through the seat calls, which set flags on their seat. Update then
 * frees the seats of departed riders, moves the doors and advances the ride's state, while
 * FixedUpdate turns the section and holds riders in their seats. Stationary is the only state in
 * which CanRegisterAmoebaForRiding says yes. A caller has to register an amoeba before asking for
 * positions, report arrival and then readiness, and take the amoeba as out once its seat has been
 * cleared.
 */
#include "activities/toys/aquarium/ride/spinning_ride_item.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "activities/toys/aquarium/ride/spinning_ride_behavior.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "world/amoeba/behaviour/behavior_manager.h"
#include "world/amoeba/body/amoeba_controller.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/life/scene/amoeba_master.h"

using engine::Vector2;
using engine::Vector3;
using State = SpinningRideItem::RideState;

namespace {

// The clamp keeps a long frame from overshooting: Lerp(10, 0, 1.5) gives 0, not -5.
float Lerp(float from, float to, float t) {
    return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
}

// The sign of the result matters: the stop test in UpdateCurrentState uses it to tell which half
// of the turn the section is in.
float LocalZ(const engine::Transform& t) {
    return PlaygroundItem::FixEulerAngle(t.localEulerAngles().z);
}

void SetLocalZ(engine::Transform& t, float z) {
    const Vector3 e = t.localEulerAngles();
    t.setLocalEulerAngles(Vector3(e.x, e.y, z));
}

// Called every frame by UpdateDoor, so it touches the object only when its state really changes. A
// dead reference is ignored.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get(); o && o->activeSelf() != active) o->SetActive(active);
}

// Takes the centre in world space and drops z, so seat positions and distances are worked out in
// the plane.
Vector3 MarkerCenter(const engine::CircleCollider2D& marker) {
    const Vector2 c = marker.bounds().center();
    return Vector3(c.x, c.y, 0);
}

// Converts the local radius to world size by the x scale alone, which presumes a uniformly scaled
// marker: radius 2 at scale 1.5 gives 3.
float MarkerRadius(const engine::CircleCollider2D& marker) {
    return marker.radius() * marker.transform().lossyScale().x;
}

Vector3 Flat(Vector3 v) {
    return Vector3(v.x, v.y, 0);
}

// Without a head the radius is 0, and the seat positions built on it fall back to points measured
// from the marker's edge alone.
float HeadRadius(AmoebaMaker& amoeba) {
    AmoebaController* controller = amoeba.amoebaController();
    AmoebaSphere* head = controller ? controller->head.get() : nullptr;
    return head ? head->CurrentRadius() : 0.0f;
}

unsigned LayersOf(AmoebaMaker& amoeba) {
    AmoebaController* controller = amoeba.amoebaController();
    return controller ? unsigned(controller->AllLayers()) : 0u;
}

}  // namespace

// ---- One seat

SpinningRideItem::RidingAmoeba::RidingAmoeba(SpinningRideItem& owning, engine::Collider2D* fullRideCollider,
                                             engine::CircleCollider2D* marker,
                                             engine::Transform* doorTransform, float openDoorAngle,
                                             engine::GameObject* closedWall, engine::GameObject* openWall)
    : door(doorTransform),
      seatClosed(closedWall),
      seatOpen(openWall),
      seatMarker(marker),
      fullRide(fullRideCollider),
      owningItem(&owning) {
    // An empty layer mask until setAmoeba puts in the layers of a rider.
    contactFilter.SetLayerMask(0);
    if (doorTransform) {
        // Exact comparison works for a door that UpdateDoor or CloseDoorImmediately has set, since
        // both write the end angle itself. A door that starts in between is neither open nor
        // closed.
        const float angle = LocalZ(*doorTransform);
        doorClosed = angle == 0;
        doorOpen = angle == PlaygroundItem::FixEulerAngle(openDoorAngle);
    }
}

// hasRider_ records that a rider was set, apart from the reference itself. Setting null leaves the
// old layers in the filter, but RiderOverlapsRide does not use them while the seat is empty.
void SpinningRideItem::RidingAmoeba::setAmoeba(AmoebaMaker* rider) {
    amoeba_ = rider;
    hasRider_ = rider != nullptr;
    if (rider) contactFilter.SetLayerMask(LayersOf(*rider));
}

// Flags and rider go together, so the next rider does not inherit a state. The colliders are not
// updated here; the callers do that once after all their changes.
void SpinningRideItem::RidingAmoeba::Clear() {
    enteringRide = readyToRide = exitingRide = leavingRide = false;
    setAmoeba(nullptr);
}

// Tests against the collider of the whole ride, not the seat, so a rider counts as inside until
// its body has left the ride entirely. An empty seat or a missing collider gives false, which lets
// a held seat be freed.
bool SpinningRideItem::RidingAmoeba::RiderOverlapsRide() {
    engine::Collider2D* ride = fullRide.get();
    if (!ride || !HoldsAmoeba()) return false;
    return ride->OverlapCollider(contactFilter, overlapAmoebaResults) > 0;
}

void SpinningRideItem::RidingAmoeba::UpdateDoor() {
    engine::Transform* d = door.get();
    const bool shouldOpen = DoorShouldBeOpen();
    // Each sound plays once per change of direction. The two flags release each other, so a door
    // that takes many frames to move does not start its sound again in each of them.
    if (shouldOpen && !doorOpen && !playedOpenDoorAudio) {
        playedOpenDoorAudio = true;
        playedClosedDoorAudio = false;
        if (owningItem->openDoorAudio) owningItem->PlayAudioClip(owningItem->openDoorAudio, 1);
    } else if (!shouldOpen && !doorClosed && !playedClosedDoorAudio) {
        playedClosedDoorAudio = true;
        playedOpenDoorAudio = false;
        if (owningItem->closeDoorAudio) owningItem->PlayAudioClip(owningItem->closeDoorAudio, 1);
    }
    if (d) {
        const float target = shouldOpen ? openAngle : 0.0f;
        float angle =
            Lerp(LocalZ(*d), target, (shouldOpen ? openSpeed : closeSpeed) * engine::Time::fixedDeltaTime());
        doorOpen = doorClosed = false;
        // Each step covers a fraction of what is left, so the angle would only creep towards its
        // target: at a tenth per step, 20 degrees become 18, then 16.2. The last degree is
        // therefore jumped, which is also what sets doorOpen or doorClosed.
        if (std::abs(angle - target) < 1) {
            angle = target;
            (shouldOpen ? doorOpen : doorClosed) = true;
        }
        SetLocalZ(*d, angle);
    } else {
        doorOpen = shouldOpen;
        doorClosed = !shouldOpen;
    }
    // The open wall stays active for as long as the door is moving. The closed wall takes over
    // only when the door is fully shut.
    SetActive(seatOpen, !doorClosed);
    SetActive(seatClosed, doorClosed);
}

// Skips both the movement and the sound. Resetting the two sound flags lets the next opening be
// heard again.
void SpinningRideItem::RidingAmoeba::CloseDoorImmediately() {
    doorOpen = false;
    doorClosed = true;
    SetActive(seatOpen, false);
    SetActive(seatClosed, true);
    if (engine::Transform* d = door.get()) SetLocalZ(*d, 0);
    playedOpenDoorAudio = playedClosedDoorAudio = false;
}

// Holds the body of a ready rider within the seat circle while the door is meant to be shut. While
// a rider is entering or leaving it must do nothing, or it would pull the amoeba back from the
// door.
void SpinningRideItem::RidingAmoeba::KeepInside() {
    AmoebaMaker* rider = amoeba();
    engine::CircleCollider2D* marker = seatMarker.get();
    if (!rider || !readyToRide || DoorShouldBeOpen() || !marker) return;
    AmoebaController* controller = rider->amoebaController();
    AmoebaSphere* head = controller ? controller->head.get() : nullptr;
    if (!head) return;
    const Vector3 c3 = marker->transform().position();
    const Vector2 c(c3.x, c3.y);
    const float R = MarkerRadius(*marker);
    AmoebaSphere* sphere = head;
    do {
        const float r = sphere->CurrentRadius();
        const Vector3 p = sphere->transform().position();
        const Vector2 d = Vector2(p.x, p.y) - c;
        const float length = glm::length(d);
        // A sphere of radius r may be at most R - r from the centre. With R = 10 and r = 2, a
        // sphere at distance 9 is moved along the same direction to 8. The test for a length above
        // 0 avoids a division by zero at the exact centre.
        if (length >= R - r && length > 0)
            if (engine::Rigidbody2D* body = sphere->rb.get()) body->MovePosition(c + d / length * (R - r));
        // The body spheres may form a ring, so the walk stops on returning to the head as well as
        // at the end of an open chain.
        sphere = sphere->nextBodySphere.get();
    } while (sphere && sphere != head);
}

// ---- Lights

void SpinningRideItem::Light::Advance(float x, float deltaTime) {
    // elapsed counts cycles: its whole part is the cycle number and its fraction the place within
    // the cycle. With litTime 0.25, the light goes on when elapsed passes 2.25 and not again
    // before 3.25, because lastLitCycleNum remembers cycle 2.
    elapsed += x;
    const int n = int(elapsed);
    if (n != lastLitCycleNum && elapsed - float(n) >= litTime) {
        lastLitCycleNum = n;
        litRemain = litDuration;
    }
    Show(deltaTime);
}

// Shows the unlit colour but keeps elapsed and the cycle number, so the light does not lose its
// place in the cycle.
void SpinningRideItem::Light::SwitchOffForFrame(float deltaTime) {
    litRemain = -1;
    Show(deltaTime);
}

void SpinningRideItem::Light::Show(float deltaTime) {
    // Fades from lit to unlit: with half of litDuration left, the colour is midway. The maximum
    // keeps a run-out timer from going past the unlit colour.
    const float f = std::max(0.0f, litRemain / litDuration);
    if (engine::SpriteRenderer* r = renderer.get())
        r->color = engine::Color(
            unlitColor.r + (litColor.r - unlitColor.r) * f, unlitColor.g + (litColor.g - unlitColor.g) * f,
            unlitColor.b + (litColor.b - unlitColor.b) * f, unlitColor.a + (litColor.a - unlitColor.a) * f);
    // Counted down after drawing, so a light that has just gone on is shown once at full strength.
    litRemain -= deltaTime;
}

// Rewinds the light to the start of its cycle, unlike SwitchOffForFrame. The cycle number becomes
// -1 so that cycle 0 can light up again.
void SpinningRideItem::Light::TurnOff() {
    elapsed = 0;
    lastLitCycleNum = -1;
    if (engine::SpriteRenderer* r = renderer.get()) r->color = unlitColor;
}

// ---- Creation and steps

void SpinningRideItem::Awake() {
    PlaygroundItem::Awake();
    mainCollider = gameObject().GetComponent<engine::CircleCollider2D>();
    audioSource = gameObject().GetComponent<engine::AudioSource>();
    if (engine::AudioSource* source = audioSource.get()) AddResumableAudioSource(*source);
    // The seats take the main collider as a pointer, so it has to be looked up before this point.
    // The left seat goes in first, which decides ties in RegisterAmoebaForRiding.
    ridingAmoebas.clear();
    ridingAmoebas.emplace_back(*this, mainCollider.get(), leftSeatMarker.get(), leftDoor.get(), openAngle,
                               leftSeatClosed.get(), leftSeatOpen.get());
    ridingAmoebas.emplace_back(*this, mainCollider.get(), rightSeatMarker.get(), rightDoor.get(), -openAngle,
                               rightSeatClosed.get(), rightSeatOpen.get());
    if (!lightsParent.get()) lightsParent = &transform();
    lights.clear();
    engine::CircleCollider2D* main = mainCollider.get();
    if (engine::GameObject* look = lightTemplate.get(); look && numLights > 0 && main) {
        for (int i = 0; i < numLights; ++i) {
            // Spreads the lights evenly, starting at the top and going clockwise because sine
            // gives x and cosine gives y. With 4 lights, number 1 gets 90 degrees, sits on the
            // right and is turned by -90.
            const float a = float(i) / float(numLights) * 360.0f;
            engine::GameObject& light = engine::Instantiate(*look, lightsParent.get());
            light.SetActive(true);
            const float radians = glm::radians(a);
            light.transform().setLocalPosition(Vector3(std::sin(radians), std::cos(radians), 0) *
                                               main->radius() * lightPosRadiusFrac);
            light.transform().setLocalEulerAngles(Vector3(0, 0, -a));
            Light entry;
            entry.renderer = light.GetComponentInChildren<engine::SpriteRenderer>(true);
            // The place on the circle is also the moment in the cycle, so the lights go on one
            // after another around the ride: with 4 lights at 0, 0.25, 0.5 and 0.75.
            entry.positionInCycleFrac = entry.litTime = float(i) / float(numLights);
            lights.push_back(entry);
        }
    }
    TurnLightsOff();
}

float SpinningRideItem::SectionLocalAngle() const {
    engine::Rigidbody2D* section = spinningSection.get();
    return section ? LocalZ(section->transform()) : 0.0f;
}

void SpinningRideItem::Update() {
    PlaygroundItem::Update();
    // Turns the sign against the section: at a section angle of 30 degrees it gets -30. This comes
    // before the mode check, so it also happens outside playground mode.
    if (engine::SpriteRenderer* sign = textRenderer.get()) SetLocalZ(sign->transform(), -SectionLocalAngle());
    if (!IsInPlaygroundMode()) return;
    // Departed riders go first, so that the doors and the state machine below work only with
    // riders that still count.
    ClearDepartedSeats();
    UpdateLights();
    for (RidingAmoeba& seat : ridingAmoebas) seat.UpdateDoor();
    UpdateCurrentState();
    LevelFloors();
}

void SpinningRideItem::FixedUpdate() {
    PlaygroundItem::FixedUpdate();
    if (!IsInPlaygroundMode()) return;
    for (RidingAmoeba& seat : ridingAmoebas) seat.KeepInside();
    if (IsTurning())
        if (engine::Rigidbody2D* section = spinningSection.get())
            section->MoveRotation(section->rotation() + rotateSpeed * engine::Time::deltaTime());
}

// Runs in every state of the ride, so an amoeba that gives up while the ride stands still also
// frees its seat. The colliders are updated once after the loop, and only if a seat was cleared.
void SpinningRideItem::ClearDepartedSeats() {
    bool changed = false;
    for (RidingAmoeba& seat : ridingAmoebas) {
        // A rider that is no longer there frees its seat at once; one that gave up frees it once
        // its body is out of the ride.
        if (seat.RiderIsGone() || (seat.leavingRide && !seat.RiderOverlapsRide())) {
            seat.Clear();
            changed = true;
        }
    }
    if (changed) UpdateColliders();
}

// Sets the world rotation, not the local one, so the floors stay level however far their parent
// has turned.
void SpinningRideItem::LevelFloors() {
    for (const auto& floor : floors)
        if (engine::Transform* f = floor.get()) f->setRotation(engine::Quaternion(1, 0, 0, 0));
}

void SpinningRideItem::TurnLightsOff() {
    for (Light& light : lights) light.TurnOff();
}

void SpinningRideItem::UpdateLights() {
    const float dt = engine::Time::deltaTime();
    if (IsTurning()) {
        // The lights' clock runs with the speed but never below a minimum share. With a share of
        // 0.2, half speed gives 0.5 * 0.8 + 0.2 = 0.6 of the frame time, and full speed gives all
        // of it.
        const float x =
            dt * (rotateSpeed / maxRotateSpeed * (1 - minLightsDeltaTimeFrac) + minLightsDeltaTimeFrac);
        for (Light& light : lights) light.Advance(x, dt);
    } else {
        for (Light& light : lights) light.SwitchOffForFrame(dt);
    }
}

// ---- State machine

void SpinningRideItem::StartState(RideState state) {
    currentState = state;
    switch (state) {
        case State::WaitBeforeAccelerate:
            currentRemain = waitBeforeAccelerateDuration;
            break;
        case State::SpinAccelerate: {
            rotateSpeed = 0;
            engine::AudioSource* source = audioSource.get();
            // Braking begins before the music ends: a 30 s clip with 5 s subtracted gives 25 s of
            // spinning. Without a clip a fixed duration applies.
            currentRemain = source && source->clip()
                                ? source->clip()->length() - rotateDurationSubtractWithMusic
                                : rotateDurationWithoutMusic;
            if (source) {
                source->setTimeSamples(0);
                source->Play();
            }
            break;
        }
        case State::SpinDecelerate:
            // Infinity means that no angle has been noted yet. UpdateCurrentState notes one when
            // the section first reaches its lowest speed.
            minRotateSpeedAngle = std::numeric_limits<float>::infinity();
            break;
        case State::DecelerateEnded:
            if (stopRideAudio) PlayAudioClip(stopRideAudio, 1);
            currentRemain = rideEndedDuration;
            break;
        case State::OpeningWhenEnded:
            // ReadyToExit needs this flag together with an open door, so riders are not told to
            // leave before this state.
            for (RidingAmoeba& seat : ridingAmoebas)
                if (seat.HoldsAmoeba()) seat.exitingRide = true;
            break;
        case State::ExitRide:
            // Takes away any velocity the physics has left in the section, so that it stands still
            // while the riders climb out.
            if (engine::Rigidbody2D* section = spinningSection.get()) {
                section->setVelocity(Vector2(0.0f));
                section->setAngularVelocity(0);
            }
            break;
        case State::Stationary:
            break;
    }
}

void SpinningRideItem::UpdateCurrentState() {
    const float dt = engine::Time::deltaTime();
    switch (currentState) {
        case State::Stationary: {
            // Starts with a single rider, but waits for every held seat. If the left rider is
            // ready and the right one is still on its way, the ride does not start until the right
            // one is ready or gives up its seat.
            bool any = false, allReady = true;
            for (const RidingAmoeba& seat : ridingAmoebas)
                if (seat.HoldsAmoeba()) {
                    any = true;
                    allReady = allReady && seat.readyToRide;
                }
            if (any && allReady) StartState(State::WaitBeforeAccelerate);
            break;
        }
        case State::WaitBeforeAccelerate:
            currentRemain -= dt;
            if (currentRemain <= 0) StartState(State::SpinAccelerate);
            break;
        case State::SpinAccelerate: {
            // Closes a fraction of the gap each frame, so the speed rises quickly and then levels
            // off: at a tenth per frame towards 100 it goes 10, 19, 27.1.
            rotateSpeed = Lerp(rotateSpeed, maxRotateSpeed, rotateAccel * dt);
            currentRemain -= dt;
            engine::AudioSource* source = audioSource.get();
            // Music that has stopped ends the spin; a source without a clip has no music to stop.
            const bool musicStopped = source && source->clip() && !source->isPlaying();
            if (currentRemain <= 0 || musicStopped) StartState(State::SpinDecelerate);
            break;
        }
        case State::SpinDecelerate:
            rotateSpeed = Lerp(rotateSpeed, 0, rotateDecel * dt);
            if (std::abs(rotateSpeed) < minRotateSpeedWhenStopping) {
                // Holds the lowest speed instead of fading to 0, so the section keeps turning
                // until it reaches an upright position.
                rotateSpeed = minRotateSpeedWhenStopping;
                const float angle = SectionLocalAngle();
                // Remembers the side on which the slow turning began; a change of sign then means
                // that 0 or 180 degrees has been passed. From 150 the angle runs up to 180 and
                // jumps to about -179, which ends the turn; from -30 it ends just after 0.
                // Starting at exactly 0 ends at once.
                if (std::isinf(minRotateSpeedAngle)) minRotateSpeedAngle = angle;
                // The section has just crossed 0° or 180°.
                if ((angle < 0) != (minRotateSpeedAngle <= 0)) StartState(State::DecelerateEnded);
            }
            break;
        case State::DecelerateEnded:
            currentRemain -= dt;
            if (currentRemain <= 0) StartState(State::OpeningWhenEnded);
            break;
        case State::OpeningWhenEnded: {
            // With no riders left this stays true, so an empty ride passes straight through.
            bool allOpen = true;
            for (const RidingAmoeba& seat : ridingAmoebas)
                if (seat.HoldsAmoeba()) allOpen = allOpen && seat.doorOpen;
            if (allOpen) StartState(State::ExitRide);
            break;
        }
        case State::ExitRide: {
            bool changed = false, any = false;
            for (RidingAmoeba& seat : ridingAmoebas) {
                // Clearing the seat is what tells the behaviour, through HasAmoebaExited, that its
                // amoeba is out. The ride takes new riders only after the last seat has been
                // cleared.
                if (seat.HoldsAmoeba() && !seat.RiderOverlapsRide()) {
                    seat.Clear();
                    changed = true;
                }
                any = any || seat.HoldsAmoeba();
            }
            if (changed) UpdateColliders();
            if (!any) StartState(State::Stationary);
            break;
        }
    }
}

// ---- Seat protocol

SpinningRideItem::RidingAmoeba* SpinningRideItem::SeatOf(const AmoebaMaker* amoeba) {
    // Empty seats hold null, so without this check a null argument would match a free seat.
    if (!amoeba) return nullptr;
    for (RidingAmoeba& seat : ridingAmoebas)
        if (seat.amoeba() == amoeba) return &seat;
    return nullptr;
}

// Null asks whether any seat is free at all, as HandleSingleTap does. An amoeba that already has a
// seat gets true even when both are taken, because registering again keeps that seat.
bool SpinningRideItem::CanRegisterAmoebaForRiding(AmoebaMaker* amoeba) {
    if (currentState != State::Stationary) return false;
    for (const RidingAmoeba& seat : ridingAmoebas)
        if (!seat.HoldsAmoeba() || (amoeba && seat.amoeba() == amoeba)) return true;
    return false;
}

bool SpinningRideItem::RegisterAmoebaForRiding(AmoebaMaker& amoeba) {
    // Registering twice keeps the seat but resets its flags, so the amoeba starts over from the
    // approach.
    if (RidingAmoeba* own = SeatOf(&amoeba)) {
        own->enteringRide = own->readyToRide = own->exitingRide = own->leavingRide = false;
        return true;
    }
    const engine::Bounds bounds = amoeba.GetAmoebaBounds();
    RidingAmoeba* best = nullptr;
    float bestSq = std::numeric_limits<float>::infinity();
    for (RidingAmoeba& seat : ridingAmoebas) {
        engine::CircleCollider2D* marker = seat.seatMarker.get();
        // A seat without a marker has no position to measure or steer to, so it is never given
        // away.
        if (seat.HoldsAmoeba() || !marker) continue;
        const Vector3 d = MarkerCenter(*marker) - Flat(bounds.center);
        const float sq = d.x * d.x + d.y * d.y;
        // On a tie the left seat, which comes first.
        if (sq < bestSq) {
            bestSq = sq;
            best = &seat;
        }
    }
    if (!best) return false;
    best->Clear();
    best->setAmoeba(&amoeba);
    UpdateColliders();
    return true;
}

// Harmless to call for an amoeba whose seat has already been cleared, as happens after a normal
// exit.
void SpinningRideItem::UnregisterAmoeba(AmoebaMaker& amoeba) {
    if (RidingAmoeba* seat = SeatOf(&amoeba)) seat->Clear();
    UpdateColliders();
}

Vector3 SpinningRideItem::GetApproachPosition(AmoebaMaker& amoeba) {
    RidingAmoeba* seat = SeatOf(&amoeba);
    engine::CircleCollider2D* marker = seat ? seat->seatMarker.get() : nullptr;
    if (!marker) {
        engine::Log::Error(
            "Amoeba in GetApproachPosition was not properly registered with RegisterAmoebaForRiding");
        return Vector3(0.0f);
    }
    // The door lies on the side opposite to the marker's up direction. With the centre at (0, 0),
    // up (0, 1), radius 10, head radius 2 and a distance factor of 2, the point is (0, -14),
    // outside the seat.
    return MarkerCenter(*marker) -
           Flat(marker->transform().up()) *
               (MarkerRadius(*marker) + approachHeadRadiusDistance * HeadRadius(amoeba));
}

void SpinningRideItem::AmoebaReachedApproachPosition(AmoebaMaker& amoeba) {
    RidingAmoeba* seat = SeatOf(&amoeba);
    if (!seat) {
        engine::Log::Error(
            "Amoeba in AmoebaReachedApproachPosition was not properly registered with "
            "RegisterAmoebaForRiding");
        return;
    }
    seat->enteringRide = true;
    UpdateColliders();
}

Vector3 SpinningRideItem::GetEnterPosition(AmoebaMaker& amoeba) {
    RidingAmoeba* seat = SeatOf(&amoeba);
    engine::CircleCollider2D* marker = seat ? seat->seatMarker.get() : nullptr;
    if (!marker) {
        engine::Log::Error(
            "Amoeba in GetEnterPosition was not properly registered with RegisterAmoebaForRiding");
        return Vector3(0.0f);
    }
    // Just inside the door: with radius 10 and head radius 2 the offset is 10 - 4 = 6, giving (0,
    // -6) for a marker at the origin that points up.
    return MarkerCenter(*marker) -
           Flat(marker->transform().up()) * (MarkerRadius(*marker) - 2 * HeadRadius(amoeba));
}

Vector3 SpinningRideItem::GetPrepareToRidePosition(AmoebaMaker& amoeba) {
    RidingAmoeba* seat = SeatOf(&amoeba);
    engine::CircleCollider2D* marker = seat ? seat->seatMarker.get() : nullptr;
    if (!marker) {
        engine::Log::Error(
            "Amoeba in GetPrepareToRidePosition was not properly registered with RegisterAmoebaForRiding");
        return Vector3(0.0f);
    }
    // On the far side of the seat, to make room for the body behind the head. With the same sizes
    // the offset is 10 - 2.2 = 7.8, so the edge of the head ends at 9.8, just short of the rim.
    return MarkerCenter(*marker) +
           Flat(marker->transform().up()) * (MarkerRadius(*marker) - 1.1f * HeadRadius(amoeba));
}

Vector3 SpinningRideItem::GetInwardDirection(AmoebaMaker& amoeba) {
    RidingAmoeba* seat = SeatOf(&amoeba);
    engine::CircleCollider2D* marker = seat ? seat->seatMarker.get() : nullptr;
    if (!marker) {
        engine::Log::Error(
            "Amoeba in GetInwardDirection was not properly registered with RegisterAmoebaForRiding");
        return Vector3(1, 0, 0);
    }
    return Flat(marker->transform().up());
}

void SpinningRideItem::AmoebaReadyToRide(AmoebaMaker& amoeba) {
    RidingAmoeba* seat = SeatOf(&amoeba);
    if (!seat) {
        engine::Log::Error(
            "Amoeba in AmoebaReadyToRide was not properly registered with RegisterAmoebaForRiding");
        return;
    }
    // Swapping the flags counts this seat as ready for the start and lets KeepInside begin its
    // work once the door is meant to be shut.
    seat->enteringRide = false;
    seat->readyToRide = true;
    UpdateColliders();
}

// Gathers the layers of all other amoebas into one mask and asks whether any of them touches the
// seat. With no marker or no other amoeba the answer is true, so the rider is not kept waiting for
// nothing.
bool SpinningRideItem::NoSeatOverlapWithOtherAmoebas(AmoebaMaker& amoeba) {
    RidingAmoeba* seat = SeatOf(&amoeba);
    engine::CircleCollider2D* marker = seat ? seat->seatMarker.get() : nullptr;
    if (!marker) return true;
    unsigned mask = 0;
    if (AmoebaMaster* master = amoebaMaster())
        for (const AmoebaMaster::AmoebaControllerInfo* info : master->allControllers)
            if (auto* other = info ? dynamic_cast<AmoebaMaker*>(info->amoebaMaker) : nullptr;
                other && other != &amoeba)
                mask |= LayersOf(*other);
    if (mask == 0) return true;
    contactFilter = engine::ContactFilter2D();
    contactFilter.SetLayerMask(mask);
    return marker->OverlapCollider(contactFilter, overlapAmoebaResults) == 0;
}

Vector3 SpinningRideItem::GetCenterOfSeatPosition(AmoebaMaker& amoeba) {
    RidingAmoeba* seat = SeatOf(&amoeba);
    engine::CircleCollider2D* marker = seat ? seat->seatMarker.get() : nullptr;
    if (!marker) {
        engine::Log::Error(
            "Amoeba in GetCenterOfSeatPosition was not properly registered with RegisterAmoebaForRiding");
        return Vector3(0.0f);
    }
    return MarkerCenter(*marker);
}

bool SpinningRideItem::ReadyToExit(AmoebaMaker& amoeba) {
    RidingAmoeba* seat = SeatOf(&amoeba);
    // An amoeba without a seat gets true, so its behaviour can go on to Exit instead of riding
    // forever.
    return !seat || (seat->exitingRide && seat->doorOpen);
}

Vector3 SpinningRideItem::GetExitDirection(AmoebaMaker& amoeba) {
    RidingAmoeba* seat = SeatOf(&amoeba);
    engine::CircleCollider2D* marker = seat ? seat->seatMarker.get() : nullptr;
    // No error is logged here, because the behaviour also enters Exit after its seat has been
    // cleared.
    if (!marker) return Vector3(-1, 0, 0);
    return -Flat(marker->transform().up());
}

bool SpinningRideItem::HasAmoebaExited(AmoebaMaker& amoeba) {
    return SeatOf(&amoeba) == nullptr;
}

void SpinningRideItem::AmoebaLeavingRide(AmoebaMaker& amoeba) {
    RidingAmoeba* seat = SeatOf(&amoeba);
    if (!seat) return;
    // The seat stays held until the body is out. Since it is no longer ready, it also keeps a
    // stationary ride from starting in the meantime.
    seat->enteringRide = seat->readyToRide = false;
    seat->leavingRide = true;
    UpdateColliders();
}

void SpinningRideItem::ReleaseWedgedAmoeba(AmoebaMaker& amoeba) {
    RidingAmoeba* seat = SeatOf(&amoeba);
    if (!seat) return;
    // Frees the seat although the body may still be inside. The amoeba thereby drops out of the
    // rider list, so it is put on the list of those ignored until out before the colliders are
    // updated.
    seat->Clear();
    AddIgnoreAmoebaCollisionsUntilExited(amoeba, false);
    UpdateColliders();
}

// Riders are listed from registration on, so the ride already ignores them during the approach,
// not only once they are seated.
void SpinningRideItem::PopulateIgnoreAmoebaCollisions(std::vector<engine::Ref<AmoebaMaker>>& list) {
    for (const RidingAmoeba& seat : ridingAmoebas)
        if (AmoebaMaker* rider = seat.amoeba()) list.emplace_back(rider);
}

// Has to be called after a seat gains or loses its rider, or the set of ignored amoebas would be
// out of date.
void SpinningRideItem::UpdateColliders() {
    SetLayerToIgnoreAmoebaCollisions();
}

// ---- Tap and edit mode

void SpinningRideItem::SortByDistance(std::vector<AmoebaMaker*>& amoebas, Vector3 from) {
    // Works out each distance once before sorting, so the bounds are not read again for every
    // comparison. Equal distances keep their order.
    std::vector<std::pair<float, AmoebaMaker*>> keyed;
    keyed.reserve(amoebas.size());
    for (AmoebaMaker* amoeba : amoebas) {
        const Vector3 c = amoeba->GetAmoebaBounds().center;
        const float dx = c.x - from.x, dy = c.y - from.y;
        keyed.emplace_back(dx * dx + dy * dy, amoeba);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) amoebas[i] = keyed[i].second;
}

void SpinningRideItem::HandleSingleTap(TouchInfo& info) {
    PlaygroundItem::HandleSingleTap(info);
    if (!CanRegisterAmoebaForRiding(nullptr)) return;
    allAmoebas.clear();
    if (AmoebaMaster* master = amoebaMaster())
        for (const AmoebaMaster::AmoebaControllerInfo* info2 : master->allControllers)
            if (auto* amoeba = info2 ? dynamic_cast<AmoebaMaker*>(info2->amoebaMaker) : nullptr)
                allAmoebas.push_back(amoeba);
    SortByDistance(allAmoebas, transform().position());
    // Sends one amoeba per tap, the nearest that is not already busy with a ride. BeginBehavior
    // then tries the ride passed here before any other.
    for (AmoebaMaker* amoeba : allAmoebas) {
        BehaviorManager* manager = amoeba->behaviorManager();
        if (!manager || !CanRegisterAmoebaForRiding(amoeba) ||
            manager->IsActiveBehaviorOfType<SpinningRideBehavior>())
            continue;
        manager->ReplaceActiveBehaviors<SpinningRideBehavior>(true, this, true);
        return;
    }
}

void SpinningRideItem::SetupForPlacement() {
    // Set directly rather than through StartState, since everything that a run may have changed is
    // put back below.
    currentState = State::Stationary;
    for (RidingAmoeba& seat : ridingAmoebas) {
        seat.Clear();
        seat.CloseDoorImmediately();
    }
    UpdateColliders();
    if (engine::Rigidbody2D* section = spinningSection.get())
        section->transform().setLocalRotation(engine::Quaternion(1, 0, 0, 0));
    if (engine::AudioSource* source = audioSource.get()) source->Stop();
    TurnLightsOff();
    // Comes after the section was turned back, because that rotation can carry the floors with it.
    LevelFloors();
    PlaygroundItem::SetupForPlacement();
}
