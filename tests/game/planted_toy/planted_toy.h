#pragma once
// A toy only the tests plant, made as a new toy of the game is made: its folder holds its store
// row (store_rows.txt, gathered with the game's rows into the tests' copy of the item table) and
// its one entry, which adds its template, its behaviour's row of the amoebas' catalogue at its
// place and its exposure row. Its behaviour is never chosen, so a run that follows is unchanged.

#include "world/amoeba/behaviour/base_behavior.h"

namespace PlantedToy {

inline constexpr const char* sku = "item_plantedtoy";
inline constexpr const char* behaviourName = "Planted Toy";

class PlantedToyBehavior : public BaseBehavior {
public:
    explicit PlantedToyBehavior(BehaviorManager& manager) : BaseBehavior(manager) {
        SetBehaviorName(behaviourName);
    }
    float GetSelectionWeight() override { return 0; }
};

// The toy's one entry.
void Register();

}  // namespace PlantedToy
