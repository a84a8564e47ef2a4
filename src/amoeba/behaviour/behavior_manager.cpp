/*
 * Keeps the list of an amoeba's running behaviours, begins and ends them, and passes the spheres'
 * contacts on to them. The blank behaviour is one reused component whose countdown runs in
 * Update(). The list holds references that may have gone dead, so loops go through LiveActive().
 */
#include "amoeba/behaviour/behavior_manager.h"

#include <algorithm>

#include "amoeba/body/amoeba_controller.h"
#include "amoeba/body/amoeba_maker.h"
#include "engine/core/time.h"

// Returns a separate list, so a behaviour that changes activeBehaviors during a call does not
// upset the loop.
std::vector<BaseBehavior*> BehaviorManager::LiveActive() const {
    std::vector<BaseBehavior*> live;
    for (const auto& ref : activeBehaviors)
        if (BaseBehavior* b = ref.get()) live.push_back(b);
    return live;
}

bool BehaviorManager::HasActiveSelfEndedBehavior() const {
    for (BaseBehavior* b : LiveActive())
        if (b->IsSelfEnded()) return true;
    return false;
}

void BehaviorManager::AddActiveBehavior(BaseBehavior& behavior) {
    behavior.BeginBehavior();
    activeBehaviors.emplace_back(&behavior);
}

// Behaviours that refuse to end stay listed, and each one has the maker straighten the appendages;
// dead references drop out here.
void BehaviorManager::EndActiveBehaviors() {
    std::vector<engine::Ref<BaseBehavior>> stillRunning;
    for (BaseBehavior* b : LiveActive()) {
        if (b->EndBehavior()) continue;
        stillRunning.emplace_back(b);
        if (AmoebaMaker* maker = amoebaMaker()) maker->straightenAppendages = true;
    }
    activeBehaviors = std::move(stillRunning);
}

void BehaviorManager::StartBlankBehavior(bool userInitiated, double duration) {
    if (!blank) blank = &gameObject().AddComponent<BlankBehavior>();
    blank->userInitiated = userInitiated;
    blank->duration = duration;
    blank->remaining = duration;
    // A blank already running only has its time reset; adding it again would list it twice.
    if (std::find(activeBehaviors.begin(), activeBehaviors.end(), engine::Ref<BaseBehavior>(blank.get())) ==
        activeBehaviors.end())
        AddActiveBehavior(*blank);
}

void BehaviorManager::Update() {
    BlankBehavior* b = blank.get();
    if (!b || !b->isActive) return;
    b->remaining -= double(engine::Time::deltaTime());
    // A duration of 0 therefore ends at the next update.
    if (b->remaining > 0) return;
    b->EndBehavior();
    std::erase(activeBehaviors, engine::Ref<BaseBehavior>(b));
}

void BehaviorManager::HandleSphereCollision(AmoebaSphere& originatingSphere,
                                            const engine::Collision2D& collision, bool onMainBody,
                                            bool collisionEnter) {
    for (BaseBehavior* b : LiveActive())
        b->HandleSphereCollision(originatingSphere, collision, onMainBody, collisionEnter);
    // The controller hears of a collision after the behaviours; triggers go to the behaviours
    // alone.
    if (AmoebaController* controller = amoebaController())
        controller->HandleSphereCollision(originatingSphere, collision, onMainBody, collisionEnter);
}

void BehaviorManager::HandleSphereTrigger(AmoebaSphere& originatingSphere, engine::Collider2D& collider,
                                          bool onMainBody) {
    for (BaseBehavior* b : LiveActive()) b->HandleSphereTrigger(originatingSphere, collider, onMainBody);
}
