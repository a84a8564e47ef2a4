#pragma once
// Start-up of the food: the eating and pellet behaviour rows and the templates of the five foods,
// the food pellet and the fish food.

#include <string_view>

namespace FoodTemplates {

// The behaviour rows and every template below; safe to call more than once.
void Register();

inline constexpr std::string_view AppleTemplate = "item_foodapple";
inline constexpr std::string_view CookieTemplate = "item_foodcookie";
inline constexpr std::string_view HotdogTemplate = "item_foodhotdog";
inline constexpr std::string_view NuggetTemplate = "item_foodnugget";
inline constexpr std::string_view PizzaTemplate = "item_foodpizza";
inline constexpr std::string_view PelletTemplate = "item_foodcapsule";
inline constexpr std::string_view FishFoodTemplate = "item_fishfood";
inline constexpr std::string_view FishFoodGrainSprite = "items/fishfood_grain";

}  // namespace FoodTemplates
