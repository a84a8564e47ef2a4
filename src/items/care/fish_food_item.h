#pragma once
// The aquarium's fish food, kept in the pools under "item_fishfood" and never saved.
//
// Minimal form: the type only; the aquarium work builds it in full.

#include "playground/playground_item.h"

class FishFoodItem : public PlaygroundItem {
public:
    FishFoodItem() = default;
    FishFoodItem(const FishFoodItem&) = default;
};
