#pragma once
// A poo in the enclosure, kept in the pools under "item_poo". While the toilet bowl holds or drags
// it, or a desk behaviour has taken it as its target, it is ignored: seekers of poo pass it over.
//
// Minimal form: the type and its flag; the food and hygiene work builds it in full.

#include "playground/playground_item.h"

class PooItem : public PlaygroundItem {
public:
    PooItem() = default;
    PooItem(const PooItem&) = default;

    bool isIgnored = false;
};
