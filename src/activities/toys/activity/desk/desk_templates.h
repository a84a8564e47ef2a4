#pragma once
// Start-up of the office desk: its item template under its store identifier and the amoebas' work
// at it in the catalogue row "Desk".

namespace DeskTemplates {

inline constexpr const char* DeskTemplate = "item_officedesk";

// Registers the desk's template (once) and its behaviour.
void Register();

}  // namespace DeskTemplates
