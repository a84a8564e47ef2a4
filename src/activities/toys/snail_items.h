#pragma once
// The snails that come once in an enclosure's life as daily events: Habiba the mega snail
// ("item_habibasnail") and the mini snail ("item_snail"), which likes to follow Habiba.
//
// Minimal form, until the wildlife lands: two slow crawlers; the mini snail heads for the nearest
// Habiba in its enclosure when there is one. The wildlife work replaces them in place.

#include "world/playground/crawling_playground_item.h"

class HabibaSnailItem : public CrawlingPlaygroundItem {
public:
    HabibaSnailItem() {
        crawlSpeed = 1.5f;
        turnInterval = {6.0f, 12.0f};
    }
    HabibaSnailItem(const HabibaSnailItem&) = default;
};

class SnailItem : public CrawlingPlaygroundItem {
public:
    SnailItem() {
        crawlSpeed = 2.5f;
        turnInterval = {2.0f, 4.0f};
    }
    SnailItem(const SnailItem&) = default;

protected:
    engine::Vector2 ChooseHeading() override;
};

namespace SnailItems {
// The templates "item_habibasnail", "item_snail" and "item_zork" (each only when its name is free).
void RegisterTemplates();
}  // namespace SnailItems
