#pragma once
// Start-up of the microscope: its item template under its store identifier and its behaviour in
// the catalogue row "Microscope".

#include <string_view>

namespace MicroscopeTemplates {

inline constexpr std::string_view MicroscopeTemplate = "item_microscope";

void Register();

}  // namespace MicroscopeTemplates
