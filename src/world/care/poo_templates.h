#pragma once
// Start-up of poo, the toilet and the poo robot: the "Poo" behaviour row and the item templates
// (a container named after the store identifier, the item as its child) with the robot's remote
// control.

#include <string_view>

namespace PooTemplates {

// The behaviour row and every template below; safe to call more than once.
void Register();

inline constexpr std::string_view PooTemplate = "item_poo";
inline constexpr std::string_view ToiletTemplate = "item_toilet";
inline constexpr std::string_view PooRobotTemplate = "item_poorobot";
inline constexpr std::string_view PooRobotControllerTemplate = "PooRobotController";
inline constexpr std::string_view PooSprite = "items/poo";

}  // namespace PooTemplates
