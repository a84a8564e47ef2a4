#pragma once
// A zork, the little creature that amoebas explore; three of them come once in an enclosure's
// life as a daily event.
//
// Minimal form: a small crawler, so that the zork explorer can tell zorks from other items and
// the daily event has something to place. The zork toys replace it in place (they derive from it
// from above the world).

#include "world/playground/crawling_playground_item.h"

class ZorkItem : public CrawlingPlaygroundItem {
public:
    ZorkItem() {
        crawlSpeed = 6.0f;
        turnInterval = {1.5f, 4.0f};
    }
    ZorkItem(const ZorkItem&) = default;
};
