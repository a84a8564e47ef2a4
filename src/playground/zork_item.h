#pragma once
// A zork toy, the little creature that amoebas explore.
//
// Minimal form: only the type, so that the zork explorer can tell zorks from other items. The
// zork toys replace it in place (they derive from it from above the world).

#include "playground/playground_item.h"

class ZorkItem : public PlaygroundItem {
public:
    ZorkItem() = default;
    ZorkItem(const ZorkItem&) = default;
};
