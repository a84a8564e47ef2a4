#pragma once
// Food placed in the enclosure: the base of every food item (the food tracker tests items against
// it) and the food pellet that food makers drop, kept in the pools under "item_foodcapsule".
//
// Minimal form: the types only; the food and hygiene work builds eating in full.

#include "playground/playground_item.h"

class FoodItem : public PlaygroundItem {
public:
    FoodItem() = default;
    FoodItem(const FoodItem&) = default;
};

class FoodCapsuleItem : public FoodItem {
public:
    FoodCapsuleItem() = default;
    FoodCapsuleItem(const FoodCapsuleItem&) = default;
};
