#pragma once
// The two insect kinds' item templates ("item_mpomopoplinsect", "item_impapopoplinsect"), their
// pool kinds and the pools' insect test; the insect-avoid behaviour in the behaviour catalogue.

#include <string_view>

namespace InsectTemplates {

inline constexpr std::string_view MpomopoplSKU = "item_mpomopoplinsect";
inline constexpr std::string_view ImpapopoplSKU = "item_impapopoplinsect";

void Register();

}  // namespace InsectTemplates
