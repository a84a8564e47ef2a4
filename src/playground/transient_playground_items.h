#pragma once
// The pool of temporary playground items. This is the minimal form the amoeba body needs: coins
// made on request at a random place of the enclosure; the playground subsystem replaces it in
// place.

#include <vector>

#include "amoeba/body/amoeba_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "playground/playground_item.h"

class TransientPlaygroundItems : public AmoebaObject {
public:
    // Random places lie within this half-size around the pool's object.
    engine::Vector2 randomAreaHalfSize{8.0f, 5.0f};
    std::vector<engine::Ref<PlaygroundItemContainer>> items;

    // A new coin item; with randomPosition at a random place, else at worldPos.
    PlaygroundItemContainer* NewCoinItem(engine::Vector3 worldPos, bool randomPosition, bool addToEnclosure);
};

// The items held by an amoeba.
class PickedUpItems : public AmoebaObject {};

// The flying visitors of the playground.
class FlyingPlaygroundItemManager : public AmoebaObject {};
