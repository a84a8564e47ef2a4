#pragma once
// An item that crawls about on its own in play mode: it heads one way at a slow speed and picks
// a new heading every few seconds; while dragged, in edit mode or without a body it stays put.

#include "base/geometry/float_range.h"
#include "world/playground/playground_item.h"

class CrawlingPlaygroundItem : public PlaygroundItem {
public:
    CrawlingPlaygroundItem() = default;
    CrawlingPlaygroundItem(const CrawlingPlaygroundItem&) = default;

    // Template settings: world units per second and seconds between turns.
    float crawlSpeed = 4.0f;
    Range::FloatRange turnInterval{3.0f, 7.0f};

    engine::Vector2 heading{1.0f, 0.0f};
    float nextTurnRemain = 0;

    void Update() override;

protected:
    // The heading to take next; the base turns to a random direction.
    virtual engine::Vector2 ChooseHeading();
};
