#pragma once
// Start-up of the eggs, nests and sleep: the behaviour rows of the catalogue and the item
// templates (a container named after the store identifier, the item as its child).

#include <string_view>

namespace CareItems {

// The behaviour rows and every template below; safe to call more than once.
void Register();
void RegisterBehaviors();
void RegisterTemplates();
// The soap, the spray bottle and the bottle play.
void RegisterCleaningItems();

// Template names: the store identifiers, and the unit kinds of nest material.
inline constexpr std::string_view BedTemplate = "item_amoebabed";
inline constexpr std::string_view AmoebaNestTemplate = "item_amoebanest";
inline constexpr std::string_view NestMaterialTemplate = "item_nestmaterial";
inline constexpr std::string_view BirdNestTemplate = "item_birdnest";
inline constexpr std::string_view EggTemplate = "item_egg";
inline constexpr std::string_view EggNestTemplate = "item_eggnest";
inline constexpr std::string_view EggCrackedTemplate = "item_eggcracked";
inline constexpr std::string_view SoapTemplate = "item_soap";
inline constexpr std::string_view SprayBottleTemplate = "item_spraybottle";
inline constexpr std::string_view UnitTwig = "twig", UnitLeaf = "leaf", UnitPebble = "pebble";

}  // namespace CareItems
