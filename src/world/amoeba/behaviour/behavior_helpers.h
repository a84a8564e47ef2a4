#pragma once
// Small helpers the generic behaviours and the item behaviours share: a selection table of
// linear rows, plane geometry and the short effort sound.

#include <cmath>
#include <initializer_list>
#include <utility>

#include "world/amoeba/behaviour/base_behavior.h"
#include "world/amoeba/body/amoeba_maker.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"
#include "world/amoeba/life/scene/amoeba_sounds.h"

namespace BehaviorHelpers {

inline BaseBehavior::SelectionWeights LinearTable(std::initializer_list<std::pair<const char*, float>> rows) {
    BaseBehavior::SelectionWeights table;
    for (const auto& [key, weight] : rows)
        table.emplace(key, AmoebaStateDynamics::SelectionWeightEntry(
                               weight, AmoebaStateDynamics::GraphType::Linear, 1));
    return table;
}

// The vector in the x-y plane, made unit length; zero for a zero or not finite one.
inline engine::Vector3 PlaneUnit(engine::Vector3 v) {
    v.z = 0;
    const float m = std::sqrt(v.x * v.x + v.y * v.y);
    if (!(m > 0) || !std::isfinite(m)) return engine::Vector3(0.0f);
    return v / m;
}
inline float PlaneDistSqr(engine::Vector3 a, engine::Vector3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}
inline engine::Vector3 PositionOf(const engine::Component& c) {
    return c.transform().position();
}

inline AmoebaSounds* SoundsOf(AmoebaMaker* maker) {
    return maker ? maker->Sounds() : nullptr;
}
inline void PlayShortEffort(AmoebaMaker* maker) {
    if (AmoebaSounds* sounds = SoundsOf(maker)) sounds->PlayShortEffortSound();
}

}  // namespace BehaviorHelpers
