#pragma once
// The office desk as the store sells it today: a plain desk that stands in the playground and can
// be moved and stored like any item. This is its minimal form; the desk's slots, drawer, paper,
// bell and the amoebas' work at it replace it in place.

#include "world/playground/playground_item.h"

class DeskItem : public PlaygroundItem {};

namespace DeskTemplates {

inline constexpr const char* DeskTemplate = "item_officedesk";

// Registers the desk's template (once).
void Register();

}  // namespace DeskTemplates
