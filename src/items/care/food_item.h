#pragma once
// Food placed in the enclosure: the base of every food item (the food tracker tests items against
// it) and the food pellet that food makers drop, kept in the pools under "item_foodcapsule".
//
// Minimal form: the types only; the food and hygiene work builds eating in full.

#include <typeindex>
#include <vector>

#include "playground/playground_item.h"

class FoodItem : public PlaygroundItem {
public:
    FoodItem() = default;
    FoodItem(const FoodItem&) = default;

    // The food item classes known to the inventory (the food tracker listens for each); food
    // kinds of other subsystems add themselves.
    static std::vector<std::type_index>& FoodItemTypes();
};

class FoodCapsuleItem : public FoodItem {
public:
    FoodCapsuleItem() = default;
    FoodCapsuleItem(const FoodCapsuleItem&) = default;
};

inline std::vector<std::type_index>& FoodItem::FoodItemTypes() {
    static std::vector<std::type_index> types{std::type_index(typeid(FoodCapsuleItem))};
    return types;
}
