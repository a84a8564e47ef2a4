/*
 * Runs a sucker through growing, pulling and shrinking. Regenerate places it and starts the
 * growth, and a touch or StartScaleOut starts the shrinking. The frame update refreshes the list
 * of microbes in reach, while the physics step either moves the disc's scale or, once that has
 * settled, pulls the listed microbes. The screen hears of the end of a shrink and can then reuse
 * the sucker.
 */
#include "activities/microscope/microbe_sucker.h"

#include <algorithm>

#include "activities/microscope/microbe.h"
#include "activities/microscope/microbe_marker.h"
#include "activities/microscope/microscope_screen.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

void MicrobeSucker::Regenerate(engine::Vector2 position, float radius) {
    transform().setPosition({position.x, position.y, 0});
    targetWorldRadius = radius;
    if (engine::CircleCollider2D* circle = circleCollider.get()) {
        engine::Transform& discTransform = circle->transform();
        const float s = discTransform.localScale().x;
        const float worldRadius = circle->radius() * discTransform.lossyScale().x;
        // Dividing by the present world radius cancels whatever scale the last shrink left behind.
        // With local scale 0.01 and world radius 0.01, a wanted radius of 12.5 gives a local scale
        // of 12.5. A zero world radius keeps the old scale.
        const float scale = worldRadius > 0 ? s * radius / worldRadius : s;
        scaleInTarget = {scale, scale, scale};
        discTransform.setLocalScale(scaleOutTarget);
    }
    scaleType = ScaleType::In;
    gameObject().SetActive(true);
}

void MicrobeSucker::ShowMicrobeSuckerTutorial() {
    // While a marker is still held, a second one is not created.
    if (microbeMarker) return;
    MicroscopeScreen* screen = microscopeScreen();
    engine::CircleCollider2D* circle = circleCollider.get();
    if (!screen || !circle) return;
    if (MicrobeMarker* marker = screen->CreateMicrobeMarker(*circle)) {
        marker->desiredTutorial = MicrobeMarker::TutorialId::MicrobeSuckerTutorial;
        microbeMarker = marker;
    }
}

void MicrobeSucker::FindMicrobesInRange() {
    microbesInRange.clear();
    if (MicroscopeScreen* screen = microscopeScreen())
        screen->GetMicrobesInRange(microbesInRange, engine::Vector2(transform().position()),
                                   targetWorldRadius * (1 + inRangeDistanceFrac));
}

void MicrobeSucker::StepPhysics(float deltaTime) {
    if (scaleType != ScaleType::None) {
        const bool growing = scaleType == ScaleType::In;
        const engine::Vector3 target = growing ? scaleInTarget : scaleOutTarget;
        // Each step covers a share of the remaining distance, fast at first and then slower; the
        // cap at 1 keeps a long step from overshooting.
        const float t = std::min(1.0f, deltaTime * (growing ? scaleInSpeed : scaleOutSpeed));
        engine::Transform* disc = circleCollider ? &circleCollider->transform() : &transform();
        const engine::Vector3 scale = disc->localScale() + (target - disc->localScale()) * t;
        const engine::Vector3 left = target - scale;
        // The approach alone would never quite arrive, so the disc snaps to its target once the
        // squared distance is below 0.01, about 0.058 per axis when all three are equal.
        if (glm::dot(left, left) < 0.01f) {
            disc->setLocalScale(target);
            scaleType = ScaleType::None;
            MicroscopeScreen* screen = microscopeScreen();
            if (growing) {
                if (screen && screen->canShowMicrobeSuckerTutorial()) ShowMicrobeSuckerTutorial();
            } else if (screen) {
                screen->MicrobeSuckerInactivated(*this);
            }
        } else {
            disc->setLocalScale(scale);
        }
        // No pull acts during a scaling step, including the one that finishes it.
        return;
    }
    const engine::Vector2 at(transform().position());
    // The list dates from the last frame update, so several physics steps may share it and an
    // entry can have lost its microbe.
    for (const auto& ref : microbesInRange)
        if (Microbe* microbe = ref.get()) {
            const engine::Vector2 d = at - microbe->HeadPosition();
            const float length = glm::length(d);
            // A head exactly at the middle has no direction to be pulled in, and dividing by its
            // zero length would give NaN.
            if (length <= 0) continue;
            microbe->ApplyForceToSegments(d / length * pullForce, suckMainBodySegmentsOnly);
        }
}

void MicrobeSucker::StartScaleOut() {
    // This also cuts a growth short: the next step shrinks from whatever scale the disc has
    // reached.
    scaleType = ScaleType::Out;
    if (MicroscopeScreen* screen = microscopeScreen()) screen->PlayAudioClip(scaleOutAudio, 1);
    if (MicrobeMarker* marker = microbeMarker.get()) marker->HideText();
}

bool MicrobeSucker::HandleTouchDown(TouchHandler::TouchInfo&) {
    StartScaleOut();
    return false;
}

void MicrobeSucker::Awake() {
    screen_ = GetComponentInParent<MicroscopeScreen>(true);
    if (TouchHandler* handler = GetComponent<TouchHandler>()) handler->AddListener(*this);
}

void MicrobeSucker::Update() {
    FindMicrobesInRange();
}

void MicrobeSucker::FixedUpdate() {
    StepPhysics(engine::Time::fixedDeltaTime());
}

void MicrobeSucker::OnDestroy() {
    if (TouchHandler* handler = GetComponent<TouchHandler>()) handler->RemoveListener(*this);
}
