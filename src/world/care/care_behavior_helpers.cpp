/*
 * Null-tolerant wrappers that give the care behaviours one common way to build weight tables,
 * close eyes, play the effort sound and steer the head.
 */
#include "world/care/care_behavior_helpers.h"

#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/body/amoeba_sphere.h"
#include "world/amoeba/body/eye_script.h"
#include "world/amoeba/life/scene/amoeba_sounds.h"

namespace CareBehavior {

AmoebaStateDynamics::SelectionWeights LinearWeights(const std::array<float, 9>& weights) {
    static constexpr std::array<const char*, 9> keys{"int", "cur", "phy", "fri", "cre",
                                                     "moo", "hun", "str", "bor"};
    AmoebaStateDynamics::SelectionWeights table;
    // Weights and keys are paired by position, so the order of keys is part of the contract:
    // weights[3] always lands under "fri". A weight of 0 still gets an entry.
    for (size_t i = 0; i < keys.size(); ++i)
        table.emplace(keys[i], AmoebaStateDynamics::SelectionWeightEntry(
                                   weights[i], AmoebaStateDynamics::GraphType::Linear, 1.0f));
    return table;
}

void ForceEyesClosed(AmoebaMaker* amoeba, bool closed) {
    if (!amoeba) return;
    // Eyes whose reference has gone empty are skipped.
    for (const auto& ref : amoeba->amoebaEyes)
        if (EyeScript* eye = ref.get()) eye->ForceClose(closed);
}

void PlayShortEffortSound(AmoebaMaker* amoeba) {
    if (!amoeba) return;
    if (AmoebaSounds* sounds = amoeba->amoebaSounds.get()) sounds->PlayShortEffortSound();
}

// Takes the object itself, where HeadToPosition takes a fixed point that callers must pass again
// when the target moves.
void HeadToObject(AmoebaSphere* head, engine::GameObject* target) {
    if (!head || !target) return;
    head->MoveToTargetObject(target, engine::Vector3(0.0f), true, -1, AmoebaSphere::LocomotionStyle::InchWorm,
                             true);
}

void HeadToPosition(AmoebaSphere* head, engine::Vector3 position) {
    if (!head) return;
    head->MoveToTargetPosition(position, true, -1, AmoebaSphere::LocomotionStyle::InchWorm, true);
}

void HeadInDirection(AmoebaSphere* head, engine::Vector3 direction) {
    if (!head) return;
    head->MoveToTargetDirection(direction, true, -1, AmoebaSphere::LocomotionStyle::InchWorm, true);
}

}  // namespace CareBehavior
