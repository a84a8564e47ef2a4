#pragma once
// Small pieces the egg, nest and sleep behaviours share: their tables, the eyes and the effort
// sound of the amoeba, the head's ordinary moves, and the items of a kind in the enclosure.

#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "world/amoeba/behaviour/base_behavior.h"
#include "world/amoeba/life/amoeba_state_dynamics.h"
#include "world/enclosure/enclosure.h"
#include "world/playground/playground_item.h"

class AmoebaMaker;
class AmoebaSphere;

namespace CareBehavior {

// A selection table of Linear entries with weightMulWithoutSum 1, in the order
// "int", "cur", "phy", "fri", "cre", "moo", "hun", "str", "bor".
AmoebaStateDynamics::SelectionWeights LinearWeights(const std::array<float, 9>& weights);

void ForceEyesClosed(AmoebaMaker* amoeba, bool closed);
void PlayShortEffortSound(AmoebaMaker* amoeba);

// The head's moves as the care behaviours make them: angle constrained, default force, inch-worm,
// current movement ended.
void HeadToObject(AmoebaSphere* head, engine::GameObject* target);
void HeadToPosition(AmoebaSphere* head, engine::Vector3 position);
void HeadInDirection(AmoebaSphere* head, engine::Vector3 direction);

// Items of kind T standing under the enclosure, in scene order (switched-off ones included).
template <class T>
std::vector<T*> ItemsInEnclosure(Enclosure* enclosure) {
    std::vector<T*> found;
    if (!enclosure) return found;
    for (PlaygroundItem* item : enclosure->gameObject().GetComponentsInChildren<PlaygroundItem>(true))
        if (T* typed = dynamic_cast<T*>(item)) found.push_back(typed);
    return found;
}

// Drops the entries whose item is gone.
template <class T>
void DropDead(std::vector<engine::Ref<T>>& list) {
    std::erase_if(list, [](const engine::Ref<T>& r) { return !r.get(); });
}

}  // namespace CareBehavior
