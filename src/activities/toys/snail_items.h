#pragma once
// The snails that come once in an enclosure's life as daily events, and that the store sells:
// Habiba the mega snail ("item_habibasnail"), a master snail that the others follow, and the mini
// snail ("item_snail"). Both are snails of aquarium/snail; the zork's template is made here too.

#include <string_view>

#include "activities/toys/aquarium/snail/snail_item.h"
#include "engine/core/game_object.h"

namespace SnailItems {

inline constexpr std::string_view HabibaSnailTemplate = "item_habibasnail";
inline constexpr std::string_view SnailTemplate = "item_snail";
// The shells a snail may wear.
inline constexpr int shellCount = 4;

// A snail's foot, tail, chain of neck segments to the head with its antennae, and its shells, on
// `child` (the snail's own object), bound to `snail`.
void BuildSnailParts(engine::GameObject& child, SnailItem& snail);

// The templates "item_habibasnail", "item_snail" and "item_zork" (the zork of aquarium/zork; each
// only when its name is free), and the snail behaviour in the catalogue row "Snail".
void RegisterTemplates();

}  // namespace SnailItems
