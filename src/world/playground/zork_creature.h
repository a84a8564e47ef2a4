#pragma once
// What the zork explorer looks for: the little creature that amoebas explore. The zork toy itself
// (ZorkItem, with its swimming, sleeping and chases) is built above the world on this base, so
// that the explorer can tell zorks from other items; three zorks come once in an enclosure's life
// as a daily event.

#include "world/playground/playground_item.h"

class ZorkCreature : public PlaygroundItem {
public:
    ZorkCreature() = default;
    ZorkCreature(const ZorkCreature&) = default;
};
