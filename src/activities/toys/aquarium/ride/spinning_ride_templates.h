#pragma once
// Start-up of the spinning ride: its item template under its store identifier and its behaviour in
// the catalogue row "Spinning Ride".

#include <string_view>

namespace SpinningRideTemplates {

inline constexpr std::string_view SpinningRideTemplate = "item_spinningride";

void Register();

}  // namespace SpinningRideTemplates
