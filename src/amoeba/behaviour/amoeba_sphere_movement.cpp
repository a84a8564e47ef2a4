/*
 * Runs a movement's clock and its automatic end, and the petting states built on it. A negative
 * autoEndRemain means no end is set; petting moves its end about by setting a new duration.
 */
#include "amoeba/behaviour/amoeba_sphere_movement.h"

#include "amoeba/body/amoeba_controller.h"
#include "amoeba/body/amoeba_sphere.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

bool AmoebaSphereMovement::ShouldContinueUpdate() {
    AmoebaController* controller = amoebaController();
    return enabled() && !(controller && controller->paused);
}

void AmoebaSphereMovement::Awake() {
    amoebaSphere = GetComponent<AmoebaSphere>();
}

void AmoebaSphereMovement::Update() {
    elapsed += engine::Time::deltaTime();
    // Once the countdown has gone below zero this returns early, so the sphere is asked to end the
    // movement once per duration set.
    if (autoEndRemain < 0) return;
    autoEndRemain -= engine::Time::deltaTime();
    if (autoEndRemain >= 0) return;
    if (AmoebaSphere* sphere = amoebaSphere.get()) sphere->EndLocalMovement(*this);
}

void PetMovement::StartMovement(engine::Component* script, engine::GameObject* object) {
    AmoebaSphereMovement::StartMovement(script, object);
    waitingToEnd = false;
    SetAutoEndDuration(engine::Random::Shared().Range(minDuration, maxDuration));
}

void PetMovement::EndMovement() {
    waitingToEnd = false;
    AmoebaSphereMovement::EndMovement();
}

void PetMovement::ExtendDuration(bool longDuration) {
    waitingToEnd = false;
    SetAutoEndDuration(longDuration ? engine::Random::Shared().Range(minDuration, maxDuration)
                                    : shortDuration);
}

// Repeated calls keep the first countdown; restarting it each time could put the end off for ever.
void PetMovement::BeginWaitToEndState() {
    if (waitingToEnd) return;
    waitingToEnd = true;
    SetAutoEndDuration(engine::Random::Shared().Range(minWaitToEnd, maxWaitToEnd));
}
